/*
 * Checks colour matching, palette entry ranges and the conversion of surfaces to 32-bit pixels.
 * Palettes and small surfaces are filled by hand, so each expected value can be worked out from
 * the few entries set.
 */
#include <gtest/gtest.h>

#include "platform/gfx/color.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/present.h"
#include "platform/gfx/surface.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

TEST(NearestIndex, LeastSquaredDistanceFirstIndexWins) {
  gfx::PaletteEntries p{};
  for (auto& e : p) e = {255, 255, 255, 0};
  p[10] = {100, 0, 0, 0};
  p[20] = {100, 0, 0, 0};
  p[30] = {0, 0, 90, 0};
  EXPECT_EQ(gfx::NearestIndex(p, 100, 0, 0), 10);
  // Squared distance to entry 10 is 10² + 5² + 5² = 150. Entries 10 and 20 tie, and the lower
  // index is returned.
  EXPECT_EQ(gfx::NearestIndex(p, 90, 5, 5), 10);
  EXPECT_EQ(gfx::NearestIndex(p, 0, 0, 70), 30);
  EXPECT_EQ(gfx::NearestIndex(p, 250, 250, 250), 0);
}

TEST(Palette, EntryTransfersStayInRange) {
  gfx::Palette pal;
  gfx::PaletteEntry in[4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
  // Entry 254 takes in[0] and entry 255 takes in[1]; the other two have no slot.
  pal.SetEntries(254, 4, in);  // only 254 and 255 exist
  EXPECT_EQ(pal.Entries()[255], in[1]);
  gfx::PaletteEntry out[3]{};
  // Starting at -1 shifts the output: out[0] matches no entry, so entry 0 lands in out[1].
  pal.GetEntries(-1, 3, out);
  EXPECT_EQ(out[1], pal.Entries()[0]);
}

TEST(Present, IndexedThroughThePaletteAndTrueColourCopied) {
  auto s = testsupport::TestSurface(3, 2, gfx::PixelFormat::Indexed8);
  s->SetPixel(0, 0, 1);
  s->SetPixel(2, 1, 2);
  gfx::PaletteEntries p{};
  p[1] = {0x12, 0x34, 0x56, 0};
  // The fourth member, 9, must not show up in the presented pixel.
  p[2] = {0xFF, 0, 0x01, 9};
  std::vector<uint32_t> out(4 * 2, 0xDEAD);
  gfx::PresentTo32(*s, p, out.data(), 4);
  EXPECT_EQ(out[0], 0x123456u);
  EXPECT_EQ(out[1], 0u);
  // The last argument is the row stride in pixels, 4 here against a width of 3, so pixel (2, 1)
  // lands at 4 + 2.
  EXPECT_EQ(out[4 + 2], 0xFF0001u);
  EXPECT_EQ(out[3], 0xDEADu);  // beyond the width stays

  auto t = testsupport::TestSurface(2, 1, gfx::PixelFormat::Rgb32);
  t->SetPixel(1, 0, 0xABCDEF);
  std::vector<uint32_t> out2(2);
  gfx::PresentTo32(*t, p, out2.data(), 2);
  EXPECT_EQ(out2[1], 0xABCDEFu);
}

TEST(Colour, RgbLongsAndPixels) {
  EXPECT_EQ(gfx::RgbToPixel32(gfx::MakeRgb(1, 2, 3)), 0x010203u);
  // The colour long keeps red in its low byte and the pixel keeps blue there, so 0x010203 becomes
  // 0x030201.
  EXPECT_EQ(gfx::Pixel32ToRgb(0x010203u), 1u + 256u * 2u + 65536u * 3u);
  gfx::PaletteEntries p{};
  p[9] = {0, 255, 0, 0};
  EXPECT_EQ(gfx::RgbToRaw(gfx::PixelFormat::Indexed8, p, gfx::MakeRgb(0, 250, 0)), 9u);
  EXPECT_EQ(gfx::RawToRgb(gfx::PixelFormat::Indexed8, p, 9), gfx::MakeRgb(0, 255, 0));
}

}  // namespace
}  // namespace velna
