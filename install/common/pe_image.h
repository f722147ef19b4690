#pragma once
#include <stdint.h>

#include "install/common/binary_file.h"

namespace velna::install {

// The headers of a Windows program image that the export and version readers need.
struct PeImage {
  BinaryFile file;
  uint64_t sections;  // file offset of the section table
  uint16_t section_count;
  uint64_t directories;  // file offset of the data directories
  uint32_t directory_count;
};

constexpr int kPeExportDirectory = 0;
constexpr int kPeResourceDirectory = 2;

// 1 when the file is a PE image with sane headers; the file stays open until PeClose.
int PeOpen(const char* path, PeImage* image);
// The same for `image->file`, open already and left open.
int PeReadHeaders(PeImage* image);
void PeClose(PeImage* image);
// The data directory's address and size; 0 when the image has none there.
int PeDirectory(const PeImage* image, int index, uint32_t* rva, uint32_t* size);
// The file offset of `length` bytes at `rva`; 0 unless they lie in one section's file data.
int PeRvaToOffset(const PeImage* image, uint32_t rva, uint32_t length, uint64_t* offset);

}  // namespace velna::install
