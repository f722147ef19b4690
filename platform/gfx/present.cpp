#include "platform/gfx/present.h"

#include <cstring>

#include "platform/gfx/color.h"

namespace velna::gfx {

void PresentTo32(const Surface& src, const PaletteEntries& palette, uint32_t* dst, size_t dst_pitch) {
  const int32_t w = src.Width(), h = src.Height();
  if (src.Format() == PixelFormat::Rgb32) {
    for (int32_t y = 0; y < h; ++y)
      std::memcpy(dst + static_cast<size_t>(y) * dst_pitch, src.Row(y), static_cast<size_t>(w) * 4);
    return;
  }
  uint32_t table[256];
  for (size_t i = 0; i < 256; ++i) table[i] = Pack32(palette[i].red, palette[i].green, palette[i].blue);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = src.Row(y);
    uint32_t* d = dst + static_cast<size_t>(y) * dst_pitch;
    for (int32_t x = 0; x < w; ++x) d[x] = table[s[x]];
  }
}

}  // namespace velna::gfx
