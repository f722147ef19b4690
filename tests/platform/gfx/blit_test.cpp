/*
 * Checks copying, stretching, mirroring and filling of pixel rectangles, with most tests run once
 * for 8-bit and once for 32-bit surfaces. Those tests take the format from GetParam, draw on small
 * surfaces, then read single pixels or count those that differ from the background. Sources made
 * by Numbered hold another value at each place, so a pixel taken from the wrong spot shows. A
 * rectangle of all zeros stands for the whole surface. Two plain tests at the end cover mixed
 * formats and the bounds of a surface.
 */
#include "platform/gfx/blit.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/gfx/pixel_count.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

using gfx::PixelFormat;
using gfx::Rect;

// A surface whose pixel (x, y) holds x + 16 * y (8-bit) or that plus 0x100000 (32-bit).
std::shared_ptr<gfx::Surface> Numbered(int32_t w, int32_t h, PixelFormat f) {
  auto s = testsupport::TestSurface(w, h, f);
  // The extra 0x100000 lies above the low byte, so a 32-bit copy that moved just one byte of a
  // pixel would be noticed.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      s->SetPixel(x, y, static_cast<uint32_t>(x + 16 * y) + (f == PixelFormat::Rgb32 ? 0x100000u : 0u));
  return s;
}

using testsupport::CountOtherPixels;

class BlitFormats : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(BlitFormats, FastBlitClipsAgainstBothSurfaces) {
  const PixelFormat f = GetParam();
  // Being clipped by the destination is no refusal: at dx -2 two of four columns remain, 2 * 4 = 8
  // pixels, and at (6, 6) 2 * 2 = 4. INT32_MAX is accepted with nothing drawn, though dx plus the
  // width doesn't fit in 32 bits. {3, 3, 3, 9} has no width, so its bottom beyond the source isn't
  // refused either.
  struct Case {
    int32_t dx, dy;
    Rect src;
    bool accepted;
    int expect_drawn;
  };
  // A source rectangle reaching outside the source is refused and draws nothing.
  const Case cases[] = {
      {0, 0, {0, 0, 4, 4}, true, 16},
      {-2, 0, {0, 0, 4, 4}, true, 8},
      {6, 6, {0, 0, 4, 4}, true, 4},
      {0, 0, {-3, -3, 2, 2}, false, 0},
      {0, 0, {-1, -1, 3, 3}, false, 0},
      {0, 0, {2, 2, 10, 10}, false, 0},
      {INT32_MAX, 0, {0, 0, 4, 4}, true, 0},
      {INT32_MIN, INT32_MIN, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false, 0},
      {0, 0, {3, 3, 3, 9}, true, 0},
      {0, 0, {0, 0, 0, 0}, true, 16},
  };
  for (const Case& c : cases) {
    auto dst = testsupport::TestSurface(8, 8, f);
    // The largest low byte in the 4 x 4 source is 3 + 16 * 3 = 51, so no copied pixel can pass for
    // the background 0xAA.
    gfx::ColorFill(*dst, {}, 0xAA);
    auto src = Numbered(4, 4, f);
    EXPECT_EQ(gfx::BltFast(*dst, c.dx, c.dy, *src, c.src, false), c.accepted) << c.dx << "," << c.dy;
    EXPECT_EQ(CountOtherPixels(*dst, 0xAA), c.expect_drawn) << c.dx << "," << c.dy;
  }
}

TEST_P(BlitFormats, ClippedFastBlitPutsPixelsInPlace) {
  const PixelFormat f = GetParam();
  auto dst = testsupport::TestSurface(8, 8, f);
  auto src = Numbered(4, 4, f);
  gfx::BltFast(*dst, -2, 6, *src, {0, 0, 4, 4}, false);
  // Source (2, 0) lands at (0, 6); source (3, 1) at (1, 7).
  EXPECT_EQ(dst->GetPixel(0, 6), src->GetPixel(2, 0));
  EXPECT_EQ(dst->GetPixel(1, 7), src->GetPixel(3, 1));
  // Two columns fit, so x = 2 is the first pixel right of the copy and still has the zero of a new
  // surface.
  EXPECT_EQ(dst->GetPixel(2, 6), 0u);
}

TEST_P(BlitFormats, KeyedBlitSkipsTheSourceKey) {
  const PixelFormat f = GetParam();
  auto dst = testsupport::TestSurface(4, 1, f);
  gfx::ColorFill(*dst, {}, 9);
  auto src = testsupport::TestSurface(4, 1, f);
  src->SetPixel(0, 0, 5);
  src->SetPixel(1, 0, 7);
  src->SetPixel(2, 0, 5);
  src->SetPixel(3, 0, 1);
  src->SetColorKey(5);
  gfx::BltFast(*dst, 0, 0, *src, {}, true);
  EXPECT_EQ(dst->GetPixel(0, 0), 9u);
  EXPECT_EQ(dst->GetPixel(1, 0), 7u);
  EXPECT_EQ(dst->GetPixel(2, 0), 9u);
  EXPECT_EQ(dst->GetPixel(3, 0), 1u);
  // The key is still set on the source, but the last argument leaves it out of use, so the 5 is
  // now copied.
  gfx::BltFast(*dst, 0, 0, *src, {}, false);
  EXPECT_EQ(dst->GetPixel(0, 0), 5u);
}

// Every width and offset a row's vector steps and its tail can meet: a key pixel keeps what
// lies under it, every other pixel is copied, and nothing beside the row changes.
TEST_P(BlitFormats, KeyedRowsOfEveryWidthCopyAllButTheKey) {
  const PixelFormat f = GetParam();
  // Other 8-bit pixels are drawn from 0 to 199, so they never meet the key 0xF8, which is 248.
  const uint32_t key = f == PixelFormat::Rgb32 ? 0x00FF00FFu : 0xF8u;
  uint32_t seed = 12345;
  // A fixed seed makes a failure repeat. The low 8 bits are dropped because in a generator of this
  // kind they repeat after few steps.
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  // The widest row ends at 3 + 40 = 43 of 48 pixels, so clipping never plays a part and there are
  // always pixels to the right to watch.
  for (int32_t width = 1; width <= 40; ++width)
    for (int32_t dx : {0, 1, 3}) {
      auto src = testsupport::TestSurface(width, 2, f);
      src->SetColorKey(key);
      for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < width; ++x) {
          const uint32_t v = next() % 3 == 0 ? key : (f == PixelFormat::Rgb32 ? next() & 0xFFFFFFu : next() % 200);
          src->SetPixel(x, y, v);
        }
      auto dst = testsupport::TestSurface(48, 2, f);
      gfx::ColorFill(*dst, {}, 7);
      ASSERT_TRUE(gfx::BltFast(*dst, dx, 0, *src, {}, true));
      for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 48; ++x) {
          const bool inside = x >= dx && x < dx + width;
          // A place outside the row is treated as if it had the key, so one comparison covers both
          // the skipped pixels and the untouched surroundings.
          const uint32_t from = inside ? src->GetPixel(x - dx, y) : key;
          const uint32_t want = from == key ? 7u : from;
          if (dst->GetPixel(x, y) != want) {
            ADD_FAILURE() << "width " << width << " at " << dx << ": pixel " << x << "," << y;
            // Stops at the first wrong pixel, since one fault would otherwise be reported for a
            // great many widths and places.
            return;
          }
        }
    }
}

TEST_P(BlitFormats, StretchBlitScalesAndClips) {
  const PixelFormat f = GetParam();
  auto src = Numbered(2, 2, f);
  auto dst = testsupport::TestSurface(4, 4, f);
  EXPECT_TRUE(gfx::Blt(*dst, {0, 0, 4, 4}, *src, {}, false));
  // At double size each source pixel covers a 2 x 2 block: (2, 1) comes from x = 2 * 2 / 4 = 1 and
  // y = 1 * 2 / 4 = 0.
  EXPECT_EQ(dst->GetPixel(1, 1), src->GetPixel(0, 0));
  EXPECT_EQ(dst->GetPixel(2, 1), src->GetPixel(1, 0));
  EXPECT_EQ(dst->GetPixel(3, 3), src->GetPixel(1, 1));

  // Destination partly outside: only what fits is drawn.
  auto dst2 = testsupport::TestSurface(4, 4, f);
  gfx::ColorFill(*dst2, {}, 0xAA);
  // The scale comes from the whole 12-pixel rectangle, not from the visible part. x = 0 is 4
  // pixels in, 4 * 2 / 12 = 0, and x = 3 is 7 in, 7 * 2 / 12 = 1.
  EXPECT_TRUE(gfx::Blt(*dst2, {-4, -4, 8, 8}, *src, {0, 0, 2, 2}, false));
  EXPECT_EQ(dst2->GetPixel(0, 0), src->GetPixel(0, 0));
  EXPECT_EQ(dst2->GetPixel(3, 3), src->GetPixel(1, 1));
  // A source rectangle reaching outside the source is refused and draws nothing.
  auto dst4 = testsupport::TestSurface(4, 4, f);
  gfx::ColorFill(*dst4, {}, 0xAA);
  EXPECT_FALSE(gfx::Blt(*dst4, {0, 0, 4, 4}, *src, {-1, -1, 3, 3}, false));
  // The width of such a rectangle, right minus left, doesn't fit in 32 bits, and it must still be
  // refused.
  EXPECT_FALSE(gfx::Blt(*dst4, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, *src,
                        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false));
  EXPECT_EQ(CountOtherPixels(*dst4, 0xAA), 0);

  // A clip rectangle limits the drawing.
  auto dst3 = testsupport::TestSurface(4, 4, f);
  Rect clip{1, 1, 2, 2};
  // Right and bottom are exclusive, so just pixel (1, 1) is drawn. It holds 17 in its low byte,
  // and so differs from the zero background.
  gfx::Blt(*dst3, {0, 0, 4, 4}, *Numbered(4, 4, f), {0, 0, 4, 4}, false, &clip);
  EXPECT_EQ(CountOtherPixels(*dst3, 0), 1);
}

TEST_P(BlitFormats, OverlappingBlitOnOneSurfaceReadsTheOriginal) {
  const PixelFormat f = GetParam();
  auto s = Numbered(4, 1, f);
  // The values are saved first because the blit overwrites their places. A plain copy from left to
  // right would read pixels it had just written and spread p0 over the row.
  const uint32_t p0 = s->GetPixel(0, 0), p1 = s->GetPixel(1, 0), p2 = s->GetPixel(2, 0);
  gfx::BltFast(*s, 1, 0, *s, {0, 0, 3, 1}, false);
  EXPECT_EQ(s->GetPixel(1, 0), p0);
  EXPECT_EQ(s->GetPixel(2, 0), p1);
  EXPECT_EQ(s->GetPixel(3, 0), p2);
}

TEST_P(BlitFormats, MirrorAndFill) {
  const PixelFormat f = GetParam();
  auto s = Numbered(3, 3, f);
  const uint32_t top = s->GetPixel(1, 0), bottom = s->GetPixel(1, 2);
  gfx::MirrorVertical(*s, {});
  EXPECT_EQ(s->GetPixel(1, 0), bottom);
  EXPECT_EQ(s->GetPixel(1, 2), top);
  gfx::MirrorVertical(*s, {-5, -5, 100, 100});  // clipped to the surface, back again
  EXPECT_EQ(s->GetPixel(1, 0), top);

  // The right side is cut from 99 to 3 and the bottom is exclusive, so this fills (1, 1) and (2,
  // 1) and leaves (0, 1) alone.
  gfx::ColorFill(*s, {1, 1, 99, 2}, 4);
  EXPECT_EQ(s->GetPixel(2, 1), 4u);
  EXPECT_NE(s->GetPixel(0, 1), 4u);
  gfx::ColorFill(*s, {}, 6);
  EXPECT_EQ(CountOtherPixels(*s, 6), 0);
}

// The TEST_P bodies run just for the formats listed here; a new format has to be added to be
// covered.
INSTANTIATE_TEST_SUITE_P(Both, BlitFormats, ::testing::Values(PixelFormat::Indexed8, PixelFormat::Rgb32));

TEST(Blit, DifferentFormatsDoNotBlit) {
  auto a = testsupport::TestSurface(2, 2, PixelFormat::Indexed8);
  auto b = testsupport::TestSurface(2, 2, PixelFormat::Rgb32);
  EXPECT_FALSE(gfx::BltFast(*a, 0, 0, *b, {}, false));
  EXPECT_FALSE(gfx::Blt(*a, {}, *b, {}, false));
}

TEST(Surface, PitchIsPaddedAndPixelsOutsideAreIgnored) {
  auto s = testsupport::TestSurface(3, 2, PixelFormat::Indexed8);
  // Three 8-bit pixels take 3 bytes, rounded up to a multiple of 4.
  EXPECT_EQ(s->Pitch(), 4u);
  // x = 3 would fall in the row's padding byte and x = -1 before the row; both writes are dropped,
  // and a read outside gives 0.
  s->SetPixel(-1, 0, 1);
  s->SetPixel(3, 0, 1);
  EXPECT_EQ(s->GetPixel(5, 5), 0u);
  // A side of zero or one above the limit gives a null surface, so callers must test the pointer.
  EXPECT_EQ(testsupport::TestSurface(0, 5, PixelFormat::Rgb32), nullptr);
  EXPECT_EQ(testsupport::TestSurface(gfx::kMaxSurfaceSide + 1, 1, PixelFormat::Rgb32), nullptr);
}

}  // namespace
}  // namespace velna
