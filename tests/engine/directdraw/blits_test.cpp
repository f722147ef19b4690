#include <climits>

#include "tests/engine/directdraw/surface_fixture.h"

namespace velna {
namespace {

using testsupport::SurfaceTest;
constexpr uint32_t kBlank = 0xABCDEF;

class BltFastTest : public SurfaceTest {
 protected:
  void SetUp() override {
    dest = Blank(640, 480);
    dest->BltColorFill(0, 0, 0, 0, kBlank);
    src = Blank(64, 64, 0x777777);
    Number(*src);
  }
  // Destination columns of row y that hold a copy of source row sy, as (first dest x,
  // first source x, count); -1 when untouched.
  struct Span {
    int32_t dest_x = -1, src_x = -1, count = 0;
  };
  Span RowSpan(int32_t y, int32_t sy) {
    Span s;
    for (int32_t x = 0; x < 640; ++x) {
      uint32_t v = dest->Surface()->GetPixel(x, y);
      if (v == kBlank) continue;
      if (s.count == 0) {
        s.dest_x = x;
        s.src_x = static_cast<int32_t>(v & 0xFF);
        EXPECT_EQ(static_cast<int32_t>(v >> 8), sy);
      }
      ++s.count;
    }
    return s;
  }
  std::unique_ptr<clsDirectDraw> dest, src;
};

TEST_F(BltFastTest, ClippingArithmetic) {
  struct Case {
    const char* what;
    int32_t dx, dy, w, h;
    bool skip_top, skip_bottom;
    int32_t row, src_row;  // destination row checked and the source row expected there
    int32_t dest_x, src_x, count;
  };
  const Case cases[] = {
      {"left of the surface", -10, 5, 0, 0, false, false, 5, 0, 0, 10, 54},
      {"past the right edge", 600, 0, 0, 0, false, false, 0, 0, 600, 0, 40},
      {"wider than the source", 0, 0, 100, 64, false, false, 0, 0, 0, 0, 64},
      {"wider and past the edge, overhang by W", 590, 0, 100, 64, false, false, 0, 0, 590, 0, 50},
      {"above the surface", 0, -20, 0, 0, false, false, 0, 20, 0, 0, 64},
      {"both skips, inside", 10, 10, 0, 0, true, true, 10, 0, 10, 0, 64},
      {"both skips, rectangle leaves the destination", -10, 470, 0, 0, true, true, 470, 0, 0, 10, 54},
      // The source rectangle reaches past the source: the platform refuses the blit.
      {"skip bottom, wider than the source", 0, 0, 100, 64, false, true, 0, 0, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    dest->BLTFast(*src, c.dx, c.dy, c.w, c.h, 0, 0, false, c.skip_top, c.skip_bottom);
    Span s = RowSpan(c.row, c.src_row);
    EXPECT_EQ(s.dest_x, c.dest_x) << c.what;
    EXPECT_EQ(s.src_x, c.src_x) << c.what;
    EXPECT_EQ(s.count, c.count) << c.what;
  }
}

TEST_F(BltFastTest, BottomClipCutsRows) {
  dest->BLTFast(*src, 0, 450);
  EXPECT_NE(dest->Surface()->GetPixel(0, 479), kBlank);
  EXPECT_EQ(dest->Surface()->GetPixel(0, 479) >> 8, 29u);
}

TEST_F(BltFastTest, ZeroSizeAndFarAwayBlitsDrawNothing) {
  dest->BLTFast(*src, 0, 0, 5, 0);
  dest->BLTFast(*src, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, false, true, true);
  dest->BLTFast(*src, INT32_MIN, INT32_MIN, 10, 10, INT32_MIN, INT32_MIN, false, true, true);
  dest->BLTFast(*src, 0, 0, 10, 10, 1000, 1000);
  // Clipped down to the rectangle (0, 0, 0, 0): still nothing, not the whole source.
  dest->BLTFast(*src, -5, -5, 5, 5, -5, -5);
  // Image number 0 sits at (-1, -1) in a sheet: the platform refuses it, nothing shows.
  dest->BLTFast(*src, 0, 0, 32, 32, -1, -1, true);
  dest->BLT(*src, 0, 0, 32, 32, -1, -1, true);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) EXPECT_EQ(dest->Surface()->GetPixel(x, y), kBlank);
}

TEST_F(BltFastTest, TransparentSkipsTheSourceKey) {
  src->Surface()->SetPixel(3, 0, 0x777777);
  dest->BLTFast(*src, 0, 0, 0, 0, 0, 0, true);
  EXPECT_EQ(dest->Surface()->GetPixel(3, 0), kBlank);
  EXPECT_EQ(dest->Surface()->GetPixel(4, 0), 4u);
}

TEST_F(BltFastTest, WindowOffsetStaysAfterTheHandleIsCleared) {
  windows.rects[42] = {100, 50, 300, 250};
  dest->ClippingHwnd(42);
  dest->ClippingHwnd(0);
  EXPECT_EQ(dest->ClippingHwnd(), 42);
  dest->BLTFast(*src, 0, 0);
  EXPECT_EQ(RowSpan(50, 0).dest_x, 100);
  dest->BltColorFill(0, 0, 1, 1, 5);
  EXPECT_EQ(dest->Surface()->GetPixel(100, 50), 5u);
}

TEST_F(SurfaceTest, BltStretchesAndKeepsItsOwnSizeRules) {
  auto src = Blank(64, 64);
  Number(*src);
  auto dest = Blank(640, 480);
  dest->BltColorFill(0, 0, 0, 0, kBlank);
  // W = H = 0 draws the whole source at its own size, DestWidth notwithstanding.
  dest->BLT(*src, 10, 10, 0, 0, 0, 0, false, 320, 0);
  EXPECT_EQ(dest->Surface()->GetPixel(73, 73), src->Surface()->GetPixel(63, 63));
  EXPECT_EQ(dest->Surface()->GetPixel(74, 10), kBlank);
  // Doubling.
  dest->BLT(*src, 200, 0, 64, 64, 0, 0, false, 128, 128);
  EXPECT_EQ(dest->Surface()->GetPixel(200 + 2 * 5 + 1, 2 * 7), src->Surface()->GetPixel(5, 7));
  EXPECT_EQ(dest->Surface()->GetPixel(327, 127), src->Surface()->GetPixel(63, 63));
  // W beyond the source is cut to the source.
  dest->BltColorFill(0, 0, 0, 0, kBlank);
  dest->BLT(*src, 0, 100, 100, 10);
  EXPECT_NE(dest->Surface()->GetPixel(63, 100), kBlank);
  EXPECT_EQ(dest->Surface()->GetPixel(64, 100), kBlank);
  // Nothing outside the destination.
  dest->BLT(*src, 600, 460, 64, 64, 0, 0, false, 500, 500);
  dest->BLT(*src, INT32_MAX, INT32_MIN, 64, 64, 0, 0, false, INT32_MAX, INT32_MAX);
}

TEST_F(SurfaceTest, BltOnAPrimaryIsClippedToItsWindow) {
  windows.rects[7] = {4, 4, 8, 8};
  auto primary = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs a;
  a.PrimarySurface = true;
  a.ClippingHwnd = 7;
  ASSERT_TRUE(primary->InitializeSurface(&dd, a));
  EXPECT_EQ(primary->Width(), 0);  // described by its capabilities alone
  primary->BltColorFill();
  auto src = Blank(16, 16);
  src->BltColorFill(0, 0, 0, 0, 9);
  primary->BLT(*src, 0, 0);  // offset by (4, 4), clipped to the window
  int painted = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) painted += primary->Surface()->GetPixel(x, y) == 9;
  EXPECT_EQ(painted, 16);
  EXPECT_EQ(primary->Surface()->GetPixel(4, 4), 9u);
  // The fast blit detaches the clipper from the screen; the offset stays.
  primary->BLTFast(*src, 0, 0, 16, 16, 0, 0, false, true, true);
  EXPECT_EQ(primary->Surface()->GetPixel(19, 19), 9u);
  EXPECT_EQ(primary->Surface()->GetPixel(20, 20), 0u);
}

TEST_F(SurfaceTest, BltColorFill) {
  auto s = Blank(32, 16);
  s->BltColorFill(0, 0, 0, 0, 0x123456);
  s->BltColorFill();
  EXPECT_EQ(s->Surface()->GetPixel(31, 15), 0u);
  s->BltColorFill(30, 14, 0, 0, 3);  // width 0 is the surface's width: runs off the edge
  EXPECT_EQ(s->Surface()->GetPixel(31, 15), 3u);
  EXPECT_EQ(s->Surface()->GetPixel(29, 15), 0u);
  s->BltColorFill(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 4);
  s->BltColorFill(-5, -5, 6, 6, 5);
  EXPECT_EQ(s->Surface()->GetPixel(0, 0), 5u);
  EXPECT_EQ(s->Surface()->GetPixel(1, 1), 0u);
}

}  // namespace
}  // namespace velna
