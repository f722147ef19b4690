/*
 * Draws lines and box outlines on small surfaces and checks single pixels and counts per colour.
 * Each shape gets its own colour, so later drawing on the same surface can be told from earlier.
 */
#include "platform/gfx/draw.h"

#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/gfx/pixel_count.h"
#include "tests/support/test_surface.h"

namespace velna {
namespace {

using testsupport::CountPixels;

TEST(DrawLine, LeavesOutTheEndPointAndHonoursWidth) {
  auto s = testsupport::TestSurface(10, 10, gfx::PixelFormat::Indexed8);
  gfx::DrawLine(*s, 1, 1, 5, 1, 3, 1);
  // The line covers x 1 to 4 in row 1; x 5 is the end point.
  EXPECT_EQ(CountPixels(*s, 3), 4);
  EXPECT_EQ(s->GetPixel(5, 1), 0u);
  gfx::DrawLine(*s, 0, 0, 4, 4, 4, 1);  // diagonal
  EXPECT_EQ(s->GetPixel(2, 2), 4u);
  EXPECT_EQ(s->GetPixel(4, 4), 0u);
  gfx::DrawLine(*s, 5, 8, 5, 2, 5, 3);  // upwards, 3 wide
  EXPECT_EQ(s->GetPixel(4, 5), 5u);
  EXPECT_EQ(s->GetPixel(6, 5), 5u);
  EXPECT_EQ(s->GetPixel(5, 1), 0u);  // the pen at (5, 3) reaches row 2, not row 1
}

TEST(DrawLine, FarOutsideCoordinatesDrawOnlyWhatIsVisible) {
  auto s = testsupport::TestSurface(8, 8, gfx::PixelFormat::Rgb32);
  // The span is 2^32 - 1, more than an int32_t can hold, yet exactly the 8 visible pixels of row 4
  // must be set.
  gfx::DrawLine(*s, INT32_MIN, 4, INT32_MAX, 4, 7, 1);
  EXPECT_EQ(CountPixels(*s, 7), 8);
  gfx::DrawLine(*s, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 8, INT32_MAX);
  gfx::DrawLine(*s, 100, 100, 200, 300, 9, 1);
  EXPECT_EQ(CountPixels(*s, 9), 0);
}

TEST(DrawBox, OutlinesTheRectangle) {
  auto s = testsupport::TestSurface(10, 10, gfx::PixelFormat::Indexed8);
  gfx::DrawBox(*s, 1, 1, 5, 4, 2, 1);
  // Outline of x 1..4, y 1..3: 4 + 4 + 1 + 1 pixels.
  EXPECT_EQ(CountPixels(*s, 2), 10);
  EXPECT_EQ(s->GetPixel(2, 2), 0u);
  EXPECT_EQ(s->GetPixel(4, 3), 2u);
  auto t = testsupport::TestSurface(10, 10, gfx::PixelFormat::Indexed8);
  gfx::DrawBox(*t, 2, 2, 8, 8, 3, 3);
  // The outline runs along x and y 2, and a pen 3 wide reaches one pixel to either side: 1 to 3
  // are painted, 4 is inside.
  EXPECT_EQ(t->GetPixel(1, 1), 3u);
  EXPECT_EQ(t->GetPixel(3, 3), 3u);
  EXPECT_EQ(t->GetPixel(4, 4), 0u);
  gfx::DrawBox(*t, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 4, 5);
}

}  // namespace
}  // namespace velna
