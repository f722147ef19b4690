/*
 * Answers whether a library offers a named function by parsing its headers and symbol tables
 * straight from disk. The PE reader gets the first try; a file it rejects is opened afresh and
 * read as ELF. Both routes end in the same bounded name comparison. Damage that stops a reader
 * counts as not exported, so a 0 does not tell a missing name from an unreadable file.
 */
#include "install/common/library_exports.h"

#include <string.h>

#include "install/common/binary_file.h"
#include "install/common/pe_image.h"

namespace velna::install {
namespace {

constexpr uint32_t kElfDynamicSymbols = 11;  // SHT_DYNSYM
constexpr unsigned kElfFunction = 2;         // STT_FUNC
constexpr unsigned kElfGlobal = 1, kElfWeak = 2;
constexpr size_t kMaxName = 256;

// 1 when the text at `offset` in the file, within `limit`, is `name` with its terminator.
int NameAt(const BinaryFile* file, uint64_t offset, uint64_t limit, const char* name) {
  const uint32_t length = static_cast<uint32_t>(strlen(name)) + 1;
  char text[kMaxName + 1];
  // The terminator counts too, so "Init" does not match a stored "InitEx". The room left is found
  // by subtraction, which cannot wrap once offset is known not to pass limit.
  if (length > kMaxName || offset > limit || limit - offset < length) return 0;
  if (!BinaryReadAt(file, offset, text, length)) return 0;
  return memcmp(text, name, length) == 0 ? 1 : 0;
}

struct ElfSection {
  uint32_t type;
  uint64_t offset, size, entry_size;
  uint32_t link;
};

int ReadElfSection(const BinaryFile* file, bool wide, uint64_t table, uint16_t entry_size,
                   uint32_t index, ElfSection* s) {
  unsigned char h[64];
  // A section header takes 64 bytes in the 64-bit layout and 40 in the 32-bit one. The file's own
  // entry_size sets the stride and may be larger, but not smaller.
  const uint32_t want = wide ? 64 : 40;
  if (entry_size < want ||
      !BinaryReadAt(file, table + static_cast<uint64_t>(entry_size) * index, h, want))
    return 0;
  s->type = Le32(h + 4);
  if (wide) {
    s->offset = Le64(h + 24);
    s->size = Le64(h + 32);
    s->link = Le32(h + 40);
    s->entry_size = Le64(h + 56);
  } else {
    s->offset = Le32(h + 16);
    s->size = Le32(h + 20);
    s->link = Le32(h + 24);
    s->entry_size = Le32(h + 36);
  }
  // The size is held against what remains behind offset, as offset + size could wrap: in a
  // 1000-byte file, offset 900 allows a size up to 100.
  return s->offset <= file->size && s->size <= file->size - s->offset ? 1 : 0;
}

int ElfExports(const BinaryFile* file, const char* name) {
  unsigned char h[64];
  // 52 bytes cover the shorter 32-bit header; the 64-bit one is read again in full once the class
  // byte has shown it.
  if (!BinaryReadAt(file, 0, h, 52)) return 0;
  if (h[0] != 0x7F || h[1] != 'E' || h[2] != 'L' || h[3] != 'F' || h[5] != 1) return 0;
  const bool wide = h[4] == 2;
  if (!wide && h[4] != 1) return 0;
  if (wide && !BinaryReadAt(file, 0, h, 64)) return 0;
  const uint64_t table = wide ? Le64(h + 0x28) : Le32(h + 0x20);
  const uint16_t entry_size = Le16(h + (wide ? 0x3A : 0x2E));
  const uint16_t count = Le16(h + (wide ? 0x3C : 0x30));
  const uint32_t symbol_size = wide ? 24 : 16;
  for (uint16_t i = 0; i < count; ++i) {
    ElfSection symbols, strings;
    if (!ReadElfSection(file, wide, table, entry_size, i, &symbols)) return 0;
    if (symbols.type != kElfDynamicSymbols || symbols.entry_size < symbol_size) continue;
    // The link is the number of the string table section holding these symbols' names, so it must
    // be below count.
    if (symbols.link >= count ||
        !ReadElfSection(file, wide, table, entry_size, symbols.link, &strings))
      return 0;
    const uint64_t n = symbols.size / symbols.entry_size;
    for (uint64_t k = 0; k < n; ++k) {
      unsigned char sym[24];
      if (!BinaryReadAt(file, symbols.offset + k * symbols.entry_size, sym, symbol_size)) return 0;
      const uint32_t name_at = Le32(sym);
      const unsigned info = wide ? sym[4] : sym[12];
      const unsigned other = wide ? sym[5] : sym[13];
      const uint16_t section = Le16(sym + (wide ? 6 : 14));
      const unsigned binding = info >> 4;
      // Defined here, a function, visible to others.
      if (section == 0 || (info & 0xF) != kElfFunction) continue;
      if (binding != kElfGlobal && binding != kElfWeak) continue;
      // Visibility 1 is internal and 2 hidden: neither can be reached from another library, even
      // with a global or weak binding.
      if ((other & 3) == 1 || (other & 3) == 2) continue;
      if (name_at >= strings.size) continue;
      if (NameAt(file, strings.offset + name_at, strings.offset + strings.size, name)) return 1;
    }
  }
  return 0;
}

int PeExports(const PeImage* image, const char* name) {
  uint32_t rva = 0, size = 0;
  uint64_t dir = 0;
  unsigned char d[40];
  if (!PeDirectory(image, kPeExportDirectory, &rva, &size)) return 0;
  if (!PeRvaToOffset(image, rva, sizeof d, &dir) || !BinaryReadAt(&image->file, dir, d, sizeof d))
    return 0;
  const uint32_t count = Le32(d + 24);
  const uint32_t names = Le32(d + 32);
  uint64_t names_at = 0;
  // Each name takes a 4-byte address, so a count above a quarter of the file size cannot be real;
  // it is refused before count * 4 is formed.
  if (count > image->file.size / 4 || !PeRvaToOffset(image, names, count * 4, &names_at)) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    unsigned char p[4];
    if (!BinaryReadAt(&image->file, names_at + 4ull * i, p, 4)) return 0;
    uint64_t text = 0;
    const uint32_t length = static_cast<uint32_t>(strlen(name)) + 1;
    // A name address that maps to no file data skips that entry only. The search is linear and
    // needs no sorted table.
    if (PeRvaToOffset(image, Le32(p), length, &text) &&
        NameAt(&image->file, text, image->file.size, name))
      return 1;
  }
  return 0;
}

}  // namespace

int LibraryExportsFunction(const char* path, const char* name) {
  PeImage image;
  // A failed PeOpen has closed its file already, so only this branch calls PeClose.
  if (PeOpen(path, &image)) {
    const int found = PeExports(&image, name);
    PeClose(&image);
    return found;
  }
  BinaryFile file;
  if (!BinaryOpen(path, &file)) return 0;
  const int found = ElfExports(&file, name);
  BinaryClose(&file);
  return found;
}

}  // namespace velna::install
