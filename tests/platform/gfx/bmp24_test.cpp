/*
 * Checks the 24-bit BMP writer, first against bytes worked out by hand and then by reading its
 * output back. The byte tests fix the headers, the row order, the padding and the use of the
 * palette for 8-bit surfaces. The last test passes the file to the general decoder and compares
 * each pixel, so writer and reader must agree.
 */
#include "platform/gfx/bmp24.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/bmp.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

// A 3 x 2 32-bit surface: top row red, green, blue; bottom row white, black, grey.
gfx::Surface& Rgb3x2(std::shared_ptr<gfx::Surface>& held) {
  // The caller's pointer owns the surface, so the returned reference is good just as long as
  // `held` keeps it.
  held = testsupport::TestSurface(3, 2, gfx::PixelFormat::Rgb32);
  gfx::Surface& s = *held;
  const uint32_t px[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) s.SetPixel(x, y, px[y][x]);
  return s;
}

TEST(WriteBmp24, HeadersAndPaddedRowsBottomFirstInBlueGreenRedOrder) {
  std::shared_ptr<gfx::Surface> held;
  const std::vector<uint8_t> file = gfx::WriteBmp24(Rgb3x2(held), {});
  // 54 header bytes, two rows of 9 bytes padded to 12.
  ASSERT_EQ(file.size(), 54u + 24u);
  const std::vector<uint8_t> header(file.begin(), file.begin() + 54);
  // Numbers are stored lowest byte first. 78 is the whole file, 54 + 24, the 54 after it is where
  // the pixels start, and the later 24 is the size of the padded rows.
  const std::vector<uint8_t> expected_header = {
      'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,          // file header
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,        // size, width, height, planes, bits
      0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,          // no compression, data size
      0, 0, 0, 0, 0, 0, 0, 0};                                  // colours used and important
  EXPECT_EQ(header, expected_header);
  // Red, 0xFF0000, is stored as 0, 0, 0xFF. The three zeros that end each row are the padding from
  // 9 to 12 bytes.
  const std::vector<uint8_t> rows(file.begin() + 54, file.end());
  const std::vector<uint8_t> expected_rows = {
      0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x80, 0x80, 0, 0, 0,   // bottom row
      0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0};           // top row
  EXPECT_EQ(rows, expected_rows);
}

TEST(WriteBmp24, An8BitSurfaceIsWrittenInItsPalettesColours) {
  const auto held = testsupport::TestSurface(2, 1, gfx::PixelFormat::Indexed8);
  gfx::Surface& s = *held;
  s.SetPixel(0, 0, 7);
  s.SetPixel(1, 0, 200);
  gfx::PaletteEntries palette{};
  // Entries are given red first, so {10, 20, 30} must come out as 30, 20, 10. All three parts
  // differ, which would show a swapped channel.
  palette[7] = {10, 20, 30, 0};
  palette[200] = {200, 100, 50, 0};
  const std::vector<uint8_t> file = gfx::WriteBmp24(s, palette);
  // Two pixels take 6 bytes, padded to 8.
  ASSERT_EQ(file.size(), 54u + 8u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()),
            (std::vector<uint8_t>{30, 20, 10, 50, 100, 200, 0, 0}));
}

TEST(WriteBmp24, TheFileReadsBackAsTheSurface) {
  std::shared_ptr<gfx::Surface> held;
  const gfx::Surface& s = Rgb3x2(held);
  const std::vector<uint8_t> file = gfx::WriteBmp24(s, {});
  gfx::BmpError error = gfx::BmpError::None;
  gfx::PictureBudget budget;
  const auto back = gfx::DecodeBmpSurface(file, gfx::PixelFormat::Rgb32, {}, budget, &error);
  // The test must stop here on failure, since the loop below reads through `back`; the error
  // number is printed as the reason.
  ASSERT_TRUE(back) << static_cast<int>(error);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(back->GetPixel(x, y), s.GetPixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace velna
