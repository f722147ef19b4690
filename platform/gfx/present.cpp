/*
 * Writes surface rows into a caller's 32-bit buffer; the whole-surface call is the row-range call
 * with every row, so clipping and format handling live in one place.
 */
#include "platform/gfx/present.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/color.h"

namespace velna::gfx {

void PresentTo32(const Surface& src, const PaletteEntries& palette, uint32_t* dst, size_t dst_pitch) {
  PresentRowsTo32(src, palette, 0, src.Height(), dst, dst_pitch);
}

void PresentRowsTo32(const Surface& src, const PaletteEntries& palette, int32_t first, int32_t count, uint32_t* dst,
                     size_t dst_pitch) {
  const int32_t w = src.Width();
  const int32_t from = std::clamp(first, 0, src.Height());
  const int32_t to = std::clamp(first + std::max(count, 0), from, src.Height());
  // Rows clipped off the top still have their place in dst: with first -2, from is 0 and writing
  // starts two rows down.
  dst += static_cast<size_t>(from - first) * dst_pitch;
  if (src.Format() == PixelFormat::Rgb32) {
    for (int32_t y = from; y < to; ++y, dst += dst_pitch) std::memcpy(dst, src.Row(y), static_cast<size_t>(w) * 4);
    return;
  }
  uint32_t table[256];
  // Packing the palette once leaves one lookup a pixel, and a byte index cannot pass 255.
  for (size_t i = 0; i < 256; ++i) table[i] = Pack32(palette[i].red, palette[i].green, palette[i].blue);
  for (int32_t y = from; y < to; ++y, dst += dst_pitch) {
    const uint8_t* s = src.Row(y);
    for (int32_t x = 0; x < w; ++x) dst[x] = table[s[x]];
  }
}

}  // namespace velna::gfx
