#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/palette.h"

namespace velna::testsupport {

// Builds BMP files byte by byte for reader tests.
struct BmpBuilder {
  int32_t width = 4;
  int32_t height = 2;         // negative: top-down
  uint16_t bits = 8;
  uint32_t compression = 0;
  uint32_t colors_used = 0;   // 0: the full table for the depth
  uint32_t size_field = 0;    // the pixel data size field as written
  int32_t offset_adjust = 0;  // added to the pixel data offset (a gap before the data)
  bool os2 = false;           // the 12-byte header of the oldest kind, 3-byte colour entries
  std::vector<uint32_t> masks;  // written after a 40-byte header (red, green, blue bit fields)
  gfx::PaletteEntries colors{};
  std::vector<uint8_t> rows;  // stored rows exactly as in the file (padding included), or
                              // the compressed stream

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> f(os2 ? 26 : 54, 0);
    auto put16 = [&](size_t at, uint32_t v) {
      f[at] = static_cast<uint8_t>(v);
      f[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) f[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    if (os2) {
      put32(14, 12);
      put16(18, static_cast<uint32_t>(width));
      put16(20, static_cast<uint32_t>(height));
      put16(22, 1);
      put16(24, bits);
    } else {
      put32(14, 40);
      put32(18, static_cast<uint32_t>(width));
      put32(22, static_cast<uint32_t>(height));
      put16(26, 1);
      put16(28, bits);
      put32(30, compression);
      put32(34, size_field);
      put32(46, colors_used);
      for (uint32_t m : masks)
        for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(m >> (8 * i)));
    }
    if (bits <= 8) {
      uint32_t n = colors_used ? colors_used : (1u << bits);
      for (uint32_t i = 0; i < n; ++i) {
        const gfx::PaletteEntry c = i < 256 ? colors[i] : gfx::PaletteEntry{};
        f.push_back(c.blue);
        f.push_back(c.green);
        f.push_back(c.red);
        if (!os2) f.push_back(0);
      }
    }
    f.resize(f.size() + static_cast<size_t>(offset_adjust), 0xEE);
    put32(10, static_cast<uint32_t>(f.size()));
    f.insert(f.end(), rows.begin(), rows.end());
    put32(2, static_cast<uint32_t>(f.size()));
    return f;
  }
};

}  // namespace velna::testsupport
