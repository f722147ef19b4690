#pragma once
#include <stdint.h>

namespace velna::install {

// A regular file read at given places, every read checked against its size: the readers of
// program images never look outside the file whatever its headers claim.
struct BinaryFile {
  int fd;
  uint64_t size;
};

// 1 when the path names a regular file that could be opened.
int BinaryOpen(const char* path, BinaryFile* file);
void BinaryClose(BinaryFile* file);
// 1 when all `count` bytes at `offset` lie in the file and were read.
int BinaryReadAt(const BinaryFile* file, uint64_t offset, void* buf, uint32_t count);

inline uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t Le64(const unsigned char* p) {
  return static_cast<uint64_t>(Le32(p)) | static_cast<uint64_t>(Le32(p + 4)) << 32;
}

}  // namespace velna::install
