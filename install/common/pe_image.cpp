/*
 * Reads the few header fields needed to find data inside a Windows image without loading it.
 * PeReadHeaders has to succeed first, as the lookups work from the PeImage it fills. A directory
 * entry gives an address as it would be in memory, and the section table turns that into a
 * position in the file.
 */
#include "install/common/pe_image.h"

namespace velna::install {
namespace {

constexpr uint16_t kMaxSections = 96;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;

}  // namespace

int PeOpen(const char* path, PeImage* image) {
  if (!BinaryOpen(path, &image->file)) return 0;
  if (PeReadHeaders(image)) return 1;
  // The file is closed here on failure, so PeClose is owed only after a 1.
  BinaryClose(&image->file);
  return 0;
}

int PeReadHeaders(PeImage* image) {
  unsigned char dos[64];
  unsigned char pe[24];
  unsigned char optional[2];
  if (BinaryReadAt(&image->file, 0, dos, sizeof dos) && dos[0] == 'M' && dos[1] == 'Z') {
    const uint32_t pe_at = Le32(dos + 0x3C);
    if (BinaryReadAt(&image->file, pe_at, pe, sizeof pe) && pe[0] == 'P' && pe[1] == 'E' &&
        pe[2] == 0 && pe[3] == 0 &&
        BinaryReadAt(&image->file, pe_at + 24ull, optional, sizeof optional)) {
      const uint16_t count = Le16(pe + 6);
      const uint16_t optional_size = Le16(pe + 20);
      const uint16_t magic = Le16(optional);
      const uint64_t optional_at = pe_at + 24ull;
      uint64_t count_at = 0;
      // The directory count sits at 92 in the 32-bit optional header and at 108 in the 64-bit one.
      // With another magic count_at stays 0 and the image is refused.
      if (magic == kPe32Magic) count_at = optional_at + 92;
      if (magic == kPe32PlusMagic) count_at = optional_at + 108;
      unsigned char n[4];
      if (count_at != 0 && count <= kMaxSections && BinaryReadAt(&image->file, count_at, n, 4)) {
        image->sections = optional_at + optional_size;
        image->section_count = count;
        image->directories = count_at + 4;
        const uint32_t directories = Le32(n);
        // The directories must lie inside the optional header.
        const uint64_t room = optional_at + optional_size;
        // A 64-bit optional header of 240 bytes leaves 240 - 112 = 128 bytes, room for 16 entries
        // of 8; a larger stored count is cut to that.
        image->directory_count =
            image->directories > room ? 0 : static_cast<uint32_t>((room - image->directories) / 8);
        if (directories < image->directory_count) image->directory_count = directories;
        return 1;
      }
    }
  }
  return 0;
}

void PeClose(PeImage* image) { BinaryClose(&image->file); }

int PeDirectory(const PeImage* image, int index, uint32_t* rva, uint32_t* size) {
  unsigned char entry[8];
  if (index < 0 || static_cast<uint32_t>(index) >= image->directory_count) return 0;
  if (!BinaryReadAt(&image->file, image->directories + 8ull * index, entry, 8)) return 0;
  *rva = Le32(entry);
  *size = Le32(entry + 4);
  return *rva != 0 && *size != 0 ? 1 : 0;
}

int PeRvaToOffset(const PeImage* image, uint32_t rva, uint32_t length, uint64_t* offset) {
  for (uint16_t i = 0; i < image->section_count; ++i) {
    unsigned char s[40];
    if (!BinaryReadAt(&image->file, image->sections + 40ull * i, s, sizeof s)) return 0;
    const uint32_t address = Le32(s + 12);
    const uint32_t raw_size = Le32(s + 16);
    const uint32_t raw_at = Le32(s + 20);
    // Compared by subtraction, so address + raw_size cannot wrap. With address 0x1000, raw_size
    // 0x200 and raw_at 0x400, rva 0x1010 gives offset 0x410, while 0x1200 lies outside.
    if (rva < address || rva - address >= raw_size) continue;
    const uint32_t inside = rva - address;
    if (length > raw_size - inside) return 0;
    *offset = static_cast<uint64_t>(raw_at) + inside;
    return *offset + length <= image->file.size ? 1 : 0;
  }
  return 0;
}

}  // namespace velna::install
