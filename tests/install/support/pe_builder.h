#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velna::install::testing {

// Builds small Windows program images: one section at RVA 0x1000 whose bytes the caller lays
// out, and the data directories pointing into it.
class PeBuilder {
 public:
  static constexpr uint32_t kSectionRva = 0x1000;
  static constexpr uint32_t kSectionFileAt = 0x200;

  // Appends bytes to the section; returns their RVA.
  uint32_t Add(const std::vector<uint8_t>& bytes);
  uint32_t AddText(const std::string& text);  // with its terminator
  void SetDirectory(int index, uint32_t rva, uint32_t size);
  // The export directory with these names.
  void AddExports(const std::vector<std::string>& names);
  // A version resource holding the file version ms.ls.
  void AddVersion(uint32_t ms, uint32_t ls);
  std::vector<uint8_t> Image() const;

 private:
  std::vector<uint8_t> section_;
  uint32_t directories_[16][2] = {};
};

void PutLe16(std::vector<uint8_t>& b, size_t at, uint16_t v);
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v);

}  // namespace velna::install::testing
