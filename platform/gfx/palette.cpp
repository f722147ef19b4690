/*
 * Matches colours against 256-entry tables, builds the default table, and copies clipped ranges in
 * and out of a palette whose version rises with each write.
 */
#include "platform/gfx/palette.h"

#include <algorithm>

namespace velna::gfx {

uint8_t NearestIndex(const PaletteEntries& entries, uint8_t r, uint8_t g, uint8_t b) {
  int best = 0;
  int best_d = INT32_MAX;
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = entries[static_cast<size_t>(i)];
    int dr = int{e.red} - r, dg = int{e.green} - g, db = int{e.blue} - b;
    int d = dr * dr + dg * dg + db * db;
    // Strictly less keeps the earlier index on a tie, so stopping at an exact match changes
    // nothing.
    if (d < best_d) {
      best_d = d;
      best = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

PaletteEntries DefaultPaletteEntries() {
  PaletteEntries p{};
  for (int i = 0; i < 256; ++i) {
    // Index 182 splits into 5, 5, 2 and scales to red 182, green 182, blue 170.
    int r = (i >> 5) & 7, g = (i >> 2) & 7, b = i & 3;
    p[static_cast<size_t>(i)] = {static_cast<uint8_t>(r * 255 / 7), static_cast<uint8_t>(g * 255 / 7),
                                 static_cast<uint8_t>(b * 255 / 3), 0};
  }
  return p;
}

void Palette::GetEntries(int first, int count, PaletteEntry* out) const {
  // With first -2 and count 4, only out[2] and out[3] are written, from entries 0 and 1.
  int lo = std::max(first, 0), hi = std::min(first + count, 256);
  for (int i = lo; i < hi; ++i) out[i - first] = entries_[static_cast<size_t>(i)];
}

void Palette::SetEntries(int first, int count, const PaletteEntry* in) {
  int lo = std::max(first, 0), hi = std::min(first + count, 256);
  for (int i = lo; i < hi; ++i) entries_[static_cast<size_t>(i)] = in[i - first];
  // Rises even when the range was empty or the colours were the same.
  ++version_;
}

}  // namespace velna::gfx
