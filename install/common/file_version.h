#pragma once
#include <stdint.h>

namespace velna::install {

// A file version as a Windows version resource holds it; both halves 0xFFFFFFFF for a file
// without one.
struct FileVersion {
  uint32_t ms;
  uint32_t ls;
};
constexpr uint32_t kNoVersion = 0xFFFFFFFF;

// Reads the fixed file information of a PE image's version resource, every offset checked
// against the file. Other files (ELF programs and libraries among them) have none: the pair
// is then 0xFFFFFFFF, 0xFFFFFFFF and the result 0.
int ReadFileVersion(const char* path, FileVersion* version);
// The same for a regular file open already (`fd`, of `size` bytes), read where it lies without
// moving its offset; the file stays open.
int ReadOpenFileVersion(int fd, uint64_t size, FileVersion* version);

}  // namespace velna::install
