/*
 * Lays out a small 64-bit PE image in memory, as the headers and one section. Add appends to the
 * section buffer and returns the address those bytes will have, so a piece goes in before whatever
 * points to it: names, then their pointer table, then the directory. SetDirectory records where a
 * finished table lies, and Image writes the headers around a copy of the section.
 */
#include "tests/install/support/pe_builder.h"

namespace velna::install::testing {

// Grows the buffer with zeros when the field ends past it, so a table can be built by writing into
// an empty vector.
void PutLe16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Pads to a multiple of 4 first, so each piece starts aligned: after 5 bytes the next one begins
// at RVA 0x1008.
uint32_t PeBuilder::Add(const std::vector<uint8_t>& bytes) {
  while (section_.size() % 4 != 0) section_.push_back(0);
  const uint32_t rva = kSectionRva + static_cast<uint32_t>(section_.size());
  section_.insert(section_.end(), bytes.begin(), bytes.end());
  return rva;
}

uint32_t PeBuilder::AddText(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return Add(bytes);
}

void PeBuilder::SetDirectory(int index, uint32_t rva, uint32_t size) {
  directories_[index][0] = rva;
  directories_[index][1] = size;
}

// Fills only the two counts and the name pointer table; the address and ordinal table fields stay
// zero. The names keep the caller's order.
void PeBuilder::AddExports(const std::vector<std::string>& names) {
  std::vector<uint32_t> name_rvas;
  for (const std::string& n : names) name_rvas.push_back(AddText(n));
  std::vector<uint8_t> pointers;
  for (size_t i = 0; i < name_rvas.size(); ++i) PutLe32(pointers, i * 4, name_rvas[i]);
  const uint32_t pointers_rva = Add(pointers);
  std::vector<uint8_t> dir(40, 0);
  PutLe32(dir, 20, static_cast<uint32_t>(names.size()));
  PutLe32(dir, 24, static_cast<uint32_t>(names.size()));
  PutLe32(dir, 32, pointers_rva);
  SetDirectory(0, Add(dir), 40);
}

void PeBuilder::AddVersion(uint32_t ms, uint32_t ls) {
  // VS_VERSIONINFO: lengths, type, key, padding, then VS_FIXEDFILEINFO.
  std::vector<uint8_t> info(40 + 52, 0);
  PutLe16(info, 0, static_cast<uint16_t>(info.size()));
  PutLe16(info, 2, 52);
  const std::string key = "VS_VERSION_INFO";
  // The key's 15 UTF-16 characters and terminator take bytes 6 to 37; two bytes of padding bring
  // the fixed block to offset 40.
  for (size_t i = 0; i < key.size(); ++i) PutLe16(info, 6 + 2 * i, static_cast<uint16_t>(key[i]));
  PutLe32(info, 40, 0xFEEF04BD);
  PutLe32(info, 44, 0x00010000);
  PutLe32(info, 48, ms);
  PutLe32(info, 52, ls);
  // The product version repeats the file version.
  PutLe32(info, 56, ms);
  PutLe32(info, 60, ls);
  const uint32_t info_rva = Add(info);
  // Type, name and language directories (one entry each), then the data entry; offsets are
  // from the start of the resource data.
  std::vector<uint8_t> rsrc(3 * 24 + 16, 0);
  auto directory = [&rsrc](size_t at, uint32_t id, uint32_t target) {
    PutLe16(rsrc, at + 14, 1);
    PutLe32(rsrc, at + 16, id);
    PutLe32(rsrc, at + 20, target);
  };
  // The high bit marks a target that is another directory; the last one lacks it, so 72 leads to
  // the data entry.
  directory(0, 16, 0x80000000u | 24);
  directory(24, 1, 0x80000000u | 48);
  directory(48, 0x412, 72);
  // Unlike the directory targets, this is an RVA, not an offset into the resource data.
  PutLe32(rsrc, 72, info_rva);
  PutLe32(rsrc, 76, static_cast<uint32_t>(info.size()));
  SetDirectory(2, Add(rsrc), static_cast<uint32_t>(rsrc.size()));
}

std::vector<uint8_t> PeBuilder::Image() const {
  std::vector<uint8_t> image(kSectionFileAt, 0);
  image[0] = 'M';
  image[1] = 'Z';
  PutLe32(image, 0x3C, 0x40);
  const size_t pe = 0x40;
  image[pe] = 'P';
  image[pe + 1] = 'E';
  PutLe16(image, pe + 4, 0x8664);
  PutLe16(image, pe + 6, 1);
  // The optional header's size: 112 bytes of fixed fields and 16 directories of 8 bytes.
  PutLe16(image, pe + 20, 240);
  const size_t optional = pe + 24;
  PutLe16(image, optional, 0x20B);
  PutLe32(image, optional + 108, 16);
  for (int i = 0; i < 16; ++i) {
    PutLe32(image, optional + 112 + 8 * i, directories_[i][0]);
    PutLe32(image, optional + 116 + 8 * i, directories_[i][1]);
  }
  const size_t section = optional + 240;
  const char name[8] = {'.', 'd', 'a', 't', 'a'};
  for (int i = 0; i < 8; ++i) image[section + i] = static_cast<uint8_t>(name[i]);
  PutLe32(image, section + 8, static_cast<uint32_t>(section_.size()));
  PutLe32(image, section + 12, kSectionRva);
  PutLe32(image, section + 16, static_cast<uint32_t>(section_.size()));
  PutLe32(image, section + 20, kSectionFileAt);
  image.resize(kSectionFileAt);
  image.insert(image.end(), section_.begin(), section_.end());
  return image;
}

}  // namespace velna::install::testing
