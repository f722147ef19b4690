/*
 * Writes a surface into one zero-filled buffer: WriteBmpHeaders fills in the start, then each
 * pixel goes out as blue, green, red, looked up in the palette when the surface holds indexes.
 */
#include "platform/gfx/bmp24.h"

#include <cstddef>
#include <cstring>

#include "platform/gfx/bmp_header_write.h"

namespace velna::gfx {
namespace {

constexpr size_t kHeaderBytes = 54;

}  // namespace

std::vector<uint8_t> WriteBmp24(const Surface& s, const PaletteEntries& palette) {
  const size_t w = static_cast<size_t>(s.Width());
  const size_t h = static_cast<size_t>(s.Height());
  // Rounds a row up to a multiple of 4: width 5 gives 15 + 3 = 18, masked to 16. The spare byte
  // stays 0 from the buffer's fill.
  const size_t stride = (w * 3 + 3) & ~size_t{3};
  const size_t data = stride * h;
  std::vector<uint8_t> out(kHeaderBytes + data, 0);
  WriteBmpHeaders(out, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 24, kHeaderBytes,
                  static_cast<uint32_t>(data));
  const bool indexed = s.Format() == PixelFormat::Indexed8;
  for (size_t row = 0; row < h; ++row) {
    // With h = 10, file row 0 takes surface row 9.
    const uint8_t* in = s.Row(static_cast<int32_t>(h - 1 - row));
    uint8_t* px = out.data() + kHeaderBytes + row * stride;
    for (size_t x = 0; x < w; ++x, px += 3) {
      if (indexed) {
        const PaletteEntry& e = palette[in[x]];
        px[0] = e.blue;
        px[1] = e.green;
        px[2] = e.red;
      } else {
        uint32_t v;  // 0x00RRGGBB
        std::memcpy(&v, in + x * 4, 4);
        px[0] = static_cast<uint8_t>(v);
        px[1] = static_cast<uint8_t>(v >> 8);
        px[2] = static_cast<uint8_t>(v >> 16);
      }
    }
  }
  return out;
}

}  // namespace velna::gfx
