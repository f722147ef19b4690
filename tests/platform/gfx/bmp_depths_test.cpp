// The general reader at every depth it takes, each picture more than one pixel wide so that
// a pixel's place in its row counts.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/bmp.h"
#include "tests/platform/gfx/bmp_builder.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

using gfx::BmpError;
using testsupport::BmpBuilder;

// Indexes given top row first, packed as an indexed picture stores them: the bottom row
// first, the leftmost pixel in the highest bits, rows padded to 4 bytes.
std::vector<uint8_t> PackIndexes(const std::vector<std::vector<uint8_t>>& top_down, int bits) {
  std::vector<uint8_t> out;
  for (auto row = top_down.rbegin(); row != top_down.rend(); ++row) {
    // The 7 rounds a partly used byte up: 10 pixels of 1 bit take 2 bytes, and 5 of 4 bits, 20
    // bits, take 3.
    std::vector<uint8_t> bytes((row->size() * static_cast<size_t>(bits) + 7) / 8, 0);
    for (size_t x = 0; x < row->size(); ++x) {
      const size_t bit = x * static_cast<size_t>(bits);
      // With 4 bits, pixel 0 is shifted by 4 into the high half and pixel 1 by 0 into the low
      // half, so 15, 0 becomes 0xF0. An index has to fit in `bits`, or it would run into the pixel
      // on its left.
      bytes[bit / 8] |= static_cast<uint8_t>((*row)[x] << (8 - bits - static_cast<int>(bit % 8)));
    }
    // Rounds up to the next multiple of 4: 3 bytes become 4, and 4 stay 4.
    bytes.resize((bytes.size() + 3) & ~size_t{3}, 0);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// Little-endian values of `size` bytes, top row first, stored bottom row first and padded.
std::vector<uint8_t> PackValues(const std::vector<std::vector<uint32_t>>& top_down, int size) {
  std::vector<uint8_t> out;
  for (auto row = top_down.rbegin(); row != top_down.rend(); ++row) {
    std::vector<uint8_t> bytes;
    // Just the lowest `size` bytes are kept: with size 3, 0x112233 becomes 0x33, 0x22, 0x11, and a
    // fourth byte would be lost.
    for (uint32_t v : *row)
      for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    bytes.resize((bytes.size() + 3) & ~size_t{3}, 0);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

gfx::PaletteEntries Colours() {
  // Entries not set here stay black, so a picture should use these indexes alone. Red, green and
  // blue differ within each entry, so swapped channels can't go unseen.
  gfx::PaletteEntries c{};
  c[0] = {10, 20, 30, 0};  // colour 0 is a colour like any other
  c[1] = {200, 100, 50, 0};
  c[2] = {1, 2, 3, 0};
  c[9] = {90, 91, 92, 0};
  c[15] = {250, 251, 252, 0};
  c[255] = {7, 77, 177, 0};
  return c;
}

uint32_t Rgb(const gfx::PaletteEntry& e) { return (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue; }

// The file to build and the colours it must give are kept side by side; `what` names the picture
// when a check fails.
struct Picture {
  const char* what;
  BmpBuilder bmp;
  std::vector<std::vector<uint32_t>> want;  // 0x00RRGGBB, top row first
};

// Height stays at the builder's default of 2 in each picture, so a reader that doesn't turn the
// rows round gets them swapped and fails. A new picture needs two rows as well, or a height of its
// own.
std::vector<Picture> Pictures() {
  const gfx::PaletteEntries c = Colours();
  std::vector<Picture> all;
  {
    // 10 pixels a row: two bytes of bits, the second one half used.
    const std::vector<std::vector<uint8_t>> px = {{1, 0, 1, 0, 0, 0, 0, 0, 1, 1}, {0, 1, 0, 1, 1, 1, 1, 1, 0, 0}};
    Picture p{"1 bit", {}, {}};
    p.bmp.bits = 1;
    p.bmp.width = 10;
    p.bmp.colors = c;
    p.bmp.rows = PackIndexes(px, 1);
    // The wanted colours come from the same indexes as the file, but in top-down order, while
    // PackIndexes has reversed the rows.
    for (const auto& row : px) {
      p.want.emplace_back();
      for (uint8_t i : row) p.want.back().push_back(Rgb(c[i]));
    }
    all.push_back(p);
  }
  {
    const std::vector<std::vector<uint8_t>> px = {{15, 0, 9, 1, 2}, {2, 9, 0, 15, 1}};
    Picture p{"4 bits, odd width", {}, {}};
    p.bmp.bits = 4;
    p.bmp.width = 5;
    p.bmp.colors = c;
    // The odd width leaves half a byte unused: 15, 0, 9, 1, 2 is stored as F0 91 20 and one byte
    // of padding.
    p.bmp.rows = PackIndexes(px, 4);
    for (const auto& row : px) {
      p.want.emplace_back();
      for (uint8_t i : row) p.want.back().push_back(Rgb(c[i]));
    }
    all.push_back(p);
  }
  {
    const std::vector<std::vector<uint8_t>> px = {{255, 0, 9}, {1, 2, 0}};
    Picture p{"8 bits", {}, {}};
    p.bmp.width = 3;
    p.bmp.colors = c;
    p.bmp.rows = PackIndexes(px, 8);
    for (const auto& row : px) {
      p.want.emplace_back();
      for (uint8_t i : row) p.want.back().push_back(Rgb(c[i]));
    }
    all.push_back(p);
  }
  {
    Picture p{"16 bits, 5-5-5 without bit fields", {}, {}};
    p.bmp.bits = 16;
    p.bmp.width = 3;
    // Five bits are widened by v * 255 / 31, rounded down. 0x4210 has 16 in each part, 16 * 255 /
    // 31 = 131 = 0x83, and the full value 31 gives 255.
    p.bmp.rows = PackValues({{0x7C00, 0x03E0, 0x001F}, {0x0000, 0x4210, 0x7FFF}}, 2);
    p.want = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x000000, 0x838383, 0xFFFFFF}};
    all.push_back(p);
  }
  {
    Picture p{"16 bits, 5-6-5 bit fields", {}, {}};
    p.bmp.bits = 16;
    p.bmp.width = 3;
    p.bmp.compression = 3;
    p.bmp.masks = {0xF800, 0x07E0, 0x001F};
    // Green has six bits here and its own scale: 0x8410 holds red 16, green 32 and blue 16, and 32
    // * 255 / 63 = 129 = 0x81, beside 0x83 for the other two.
    p.bmp.rows = PackValues({{0xF800, 0x07E0, 0x001F}, {0x8410, 0x0400, 0xFFFF}}, 2);
    p.want = {{0xFF0000, 0x00FF00, 0x0000FF}, {0x838183, 0x008100, 0xFFFFFF}};
    all.push_back(p);
  }
  {
    Picture p{"24 bits, three wide", {}, {}};
    p.bmp.bits = 24;
    p.bmp.width = 3;
    p.bmp.rows = PackValues({{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0x000000, 0xFFFFFF}}, 3);
    p.want = {{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0x000000, 0xFFFFFF}};
    all.push_back(p);
  }
  {
    Picture p{"32 bits, three wide", {}, {}};
    p.bmp.bits = 32;
    p.bmp.width = 3;
    // The 0xEE in the top byte of the first pixel is no part of the colour and must not show in
    // the result.
    p.bmp.rows = PackValues({{0xEE112233, 0x00445566, 0x00778899}, {0x00AABBCC, 0x00000000, 0x00FFFFFF}}, 4);
    p.want = {{0x112233, 0x445566, 0x778899}, {0xAABBCC, 0x000000, 0xFFFFFF}};
    all.push_back(p);
  }
  {
    Picture p{"32 bits, bit fields blue-green-red", {}, {}};
    p.bmp.bits = 32;
    p.bmp.width = 3;
    p.bmp.compression = 3;
    // Red sits in the lowest byte, the reverse of the usual order, so 0x00332211 means 0x112233.
    // No mask covers the top byte, so 0xFF000000 is black.
    p.bmp.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    p.bmp.rows = PackValues({{0x00332211, 0x00000001, 0x00010000}, {0, 0xFF000000, 0x00FFFFFF}}, 4);
    p.want = {{0x112233, 0x010000, 0x000001}, {0, 0, 0xFFFFFF}};
    all.push_back(p);
  }
  {
    const std::vector<std::vector<uint8_t>> px = {{255, 0, 9}, {1, 2, 0}};
    Picture p{"8 bits, oldest header", {}, {}};
    p.bmp.os2 = true;
    p.bmp.width = 3;
    p.bmp.colors = c;
    p.bmp.rows = PackIndexes(px, 8);
    for (const auto& row : px) {
      p.want.emplace_back();
      for (uint8_t i : row) p.want.back().push_back(Rgb(c[i]));
    }
    all.push_back(p);
  }
  {
    const std::vector<std::vector<uint8_t>> px = {{0, 9}, {1, 2}};
    Picture p{"8 bits, oldest header, ten colours", {}, {}};
    p.bmp.os2 = true;
    p.bmp.width = 2;
    // The 12-byte header has no field for this number, and Build uses it just for the length of
    // the table. The pixels start at 26 + 10 * 3 = 56, from which a reader gets (56 - 26) / 3 = 10
    // entries; taking 256 would run into the pixels. Index 9 below is the last entry.
    p.bmp.colors_used = 10;  // the table is as long as the data offset leaves room for
    p.bmp.colors = c;
    p.bmp.rows = PackIndexes(px, 8);
    for (const auto& row : px) {
      p.want.emplace_back();
      for (uint8_t i : row) p.want.back().push_back(Rgb(c[i]));
    }
    all.push_back(p);
  }
  {
    Picture p{"24 bits, oldest header", {}, {}};
    p.bmp.os2 = true;
    p.bmp.bits = 24;
    p.bmp.width = 2;
    // A 24-bit picture has no colour table, so the pixels follow the 26 header bytes directly.
    // Each row is 6 bytes padded to 8.
    p.bmp.rows = PackValues({{0x112233, 0x445566}, {0x778899, 0xAABBCC}}, 3);
    p.want = {{0x112233, 0x445566}, {0x778899, 0xAABBCC}};
    all.push_back(p);
  }
  return all;
}

TEST(DecodeBmpSurface, EveryDepthGivesItsColours) {
  for (const Picture& p : Pictures()) {
    // Starts as an error, so the check for None fails unless the decoder reports success itself.
    gfx::BmpError why = BmpError::NotBitmap;
    auto s = testsupport::TestDecode(p.bmp.Build(), gfx::PixelFormat::Rgb32, gfx::DefaultPaletteEntries(), &why);
    ASSERT_TRUE(s) << p.what;
    EXPECT_EQ(why, BmpError::None) << p.what;
    // The sizes are asserted before the loops because `want` is indexed by the surface's height
    // and width.
    ASSERT_EQ(s->Height(), static_cast<int32_t>(p.want.size())) << p.what;
    ASSERT_EQ(s->Width(), static_cast<int32_t>(p.want[0].size())) << p.what;
    for (int32_t y = 0; y < s->Height(); ++y)
      for (int32_t x = 0; x < s->Width(); ++x)
        EXPECT_EQ(s->GetPixel(x, y), p.want[static_cast<size_t>(y)][static_cast<size_t>(x)])
            << p.what << " at " << x << "," << y;
  }
}

TEST(DecodeBmpSurface, TheOldestHeaderIsReadForItsColoursAndAs8BitPicture) {
  BmpBuilder b;
  b.os2 = true;
  b.width = 3;
  b.colors = Colours();
  b.rows = PackIndexes({{255, 0, 9}, {1, 2, 0}}, 8);
  gfx::BmpInfo info;
  ASSERT_EQ(gfx::ParseBmpColors(b.Build(), info), BmpError::None);
  EXPECT_EQ(info.bit_count, 8);
  // The first and last entries together prove the 3-byte step through the table: entry 255 lies at
  // 26 + 255 * 3 = 791, and a step of 4 would miss it.
  EXPECT_EQ(info.colors[0], Colours()[0]);
  EXPECT_EQ(info.colors[255], Colours()[255]);
  gfx::Bmp8 bmp;
  ASSERT_EQ(gfx::ReadBmp8(b.Build(), bmp), BmpError::None);
  // ReadBmp8 keeps the rows in file order, bottom row first, but drops the padding byte of each,
  // so 6 bytes remain of 8.
  EXPECT_EQ(bmp.bottom_up, (std::vector<uint8_t>{1, 2, 0, 255, 0, 9}));
}

}  // namespace
}  // namespace velna
