#pragma once
#include <array>
#include <cstdint>

namespace velna::gfx {

// One palette colour: red, green, blue, flags (four bytes, in this order).
struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t flags = 0;
  bool operator==(const PaletteEntry&) const = default;
};
static_assert(sizeof(PaletteEntry) == 4);

using PaletteEntries = std::array<PaletteEntry, 256>;

// The index whose colour is nearest to (r, g, b): least squared distance over red, green
// and blue (flags ignored); on a tie the lowest index wins.
uint8_t NearestIndex(const PaletteEntries& entries, uint8_t r, uint8_t g, uint8_t b);

// The palette 8-bit pictures are matched against before the display has one of its own:
// 3 bits red, 3 bits green, 2 bits blue.
PaletteEntries DefaultPaletteEntries();

// A platform palette object of 256 entries. Surfaces hold it shared; changing the entries
// recolours every 8-bit surface it is attached to when that surface is presented.
class Palette {
 public:
  Palette() = default;
  explicit Palette(const PaletteEntries& entries) : entries_(entries) {}

  const PaletteEntries& Entries() const { return entries_; }
  // Copy `count` entries starting at `first`; the part outside 0..255 is left out.
  void GetEntries(int first, int count, PaletteEntry* out) const;
  void SetEntries(int first, int count, const PaletteEntry* in);
  // Counts changes, so a presenter can keep a converted table until the palette changes.
  uint64_t Version() const { return version_; }

 private:
  PaletteEntries entries_{};
  uint64_t version_ = 0;
};

}  // namespace velna::gfx
