#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "tests/platform/gfx/bmp_builder.h"

namespace velna::testsupport {

// Encodes palette indexes (`width` a row, bottom row first) as a run-length stream of `bits`
// 8 or 4 the way common image tools write one: runs of a repeated index, literal stretches
// of three or more indexes padded to an even byte count, a line end after every row and the
// end mark after the last.
inline std::vector<uint8_t> EncodeRle(std::span<const uint8_t> bottom_up, int32_t width, int32_t height, int bits) {
  std::vector<uint8_t> out;
  const auto w = static_cast<size_t>(width);
  const auto repeat = [](uint8_t i, int b) { return b == 8 ? i : static_cast<uint8_t>((i << 4) | (i & 0x0F)); };
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
    const uint8_t* row = bottom_up.data() + y * w;
    const auto run_at = [&](size_t x) {
      size_t n = 1;
      while (x + n < w && n < 255 && row[x + n] == row[x]) ++n;
      return n;
    };
    size_t x = 0;
    while (x < w) {
      if (const size_t n = run_at(x); n >= 3 || w - x < 3) {
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(repeat(row[x], bits));
        x += n;
        continue;
      }
      size_t n = 0;
      while (x + n < w && n < 255 && (n < 3 || run_at(x + n) < 3)) ++n;
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(n));
      const size_t start = out.size();
      for (size_t k = 0; k < n; ++k) {
        if (bits == 8)
          out.push_back(row[x + k]);
        else if (k % 2 == 0)
          out.push_back(static_cast<uint8_t>(row[x + k] << 4));
        else
          out.back() = static_cast<uint8_t>(out.back() | (row[x + k] & 0x0F));
      }
      if ((out.size() - start) % 2 != 0) out.push_back(0);
      x += n;
    }
    out.push_back(0);
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(1);
  return out;
}

// Palette indexes of a w x h tile sheet, bottom row first: each 32 x 32 tile an index of its
// own, flecked with single pixels, so its stream holds both runs and literal stretches. Below
// 16 for 4 bits.
inline std::vector<uint8_t> TileSheetIndexes(int32_t width, int32_t height, int bits) {
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  const uint32_t mask = bits == 8 ? 0xFF : 0x0F;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const auto ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
      const uint32_t tile = ux / 32 + uy / 32 * 7 + 1;
      const uint32_t index = (ux * 7 + uy * 13) % 11 == 0 ? ux * uy + 3 : tile;
      out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(index & mask);
    }
  return out;
}

// Colours told apart by index: red the index, green its complement, blue half of it.
inline gfx::PaletteEntries DistinctColors() {
  gfx::PaletteEntries colors{};
  for (size_t i = 0; i < colors.size(); ++i)
    colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
  return colors;
}

// A whole run-length BMP file of those indexes, its size field giving the stream's length.
inline std::vector<uint8_t> RleBmp(std::span<const uint8_t> bottom_up, int32_t width, int32_t height, int bits,
                                   const gfx::PaletteEntries& colors) {
  BmpBuilder b;
  b.width = width;
  b.height = height;
  b.bits = static_cast<uint16_t>(bits);
  b.compression = bits == 8 ? 1 : 2;
  b.colors = colors;
  b.rows = EncodeRle(bottom_up, width, height, bits);
  b.size_field = static_cast<uint32_t>(b.rows.size());
  return b.Build();
}

// A run-length file of a few hundred bytes whose stream is only its end mark: it claims a
// picture of any size, all colour 0.
inline std::vector<uint8_t> EmptyRleBmp(int32_t width, int32_t height) {
  BmpBuilder b;
  b.width = width;
  b.height = height;
  b.compression = 1;
  b.rows = {0, 1};
  b.size_field = 2;
  return b.Build();
}

// A checkerboard of the key (index 0, pure green) and a colour, 4-bit run-length: every other
// pixel of every row is keyed, the most runs a keyed picture can have.
inline std::vector<uint8_t> KeyedCheckerboard(int32_t w, int32_t h) {
  std::vector<uint8_t> indexes(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      indexes[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = static_cast<uint8_t>((x + y) % 2);
  gfx::PaletteEntries colors{};
  colors[0] = {0, 255, 0, 0};
  colors[1] = {200, 40, 40, 0};
  return RleBmp(indexes, w, h, 4, colors);
}

}  // namespace velna::testsupport
