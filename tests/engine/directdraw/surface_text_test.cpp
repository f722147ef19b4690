/*
 * Checks text and simple drawing on a surface by scanning the pixels left behind. Ink turns one
 * pixel value into a count and a bounding box, and the tests compare that with the size the font
 * system measures or with a window's offset. Every test starts from a blank surface made by the
 * fixture, so no earlier drawing can be counted.
 */
#include "tests/engine/directdraw/surface_fixture.h"

namespace velna {
namespace {

using testsupport::SurfaceTest;

// Starts inverted, so the first match sets all four edges; with no match, count stays 0. The right
// and bottom edges are inclusive.
struct Box {
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  int count = 0;
};

Box Ink(const gfx::Surface& s, uint32_t v) {
  Box b;
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x)
      if (s.GetPixel(x, y) == v) {
        ++b.count;
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

TEST_F(SurfaceTest, KoreanTextInGulimHasAnExtentAndVisiblePixels) {
  for (int bits : {32, 8}) {
    dd.SetDisplayMode(640, 480, bits);
    auto s = Blank(200, 40);
    s->SettingFont({"굴림", 12});
    s->SettingForeColor(gfx::MakeRgb(255, 255, 255));
    s->SettingFontTransparent(true);
    const gfx::Size ext = dd.Fonts().MeasureText(s->Font(), "안녕하세요 세계");
    EXPECT_GT(ext.cx, 60);
    EXPECT_GT(ext.cy, 12);
    s->DrawText(10, 5, "안녕하세요 세계");
    // The stored value depends on the depth: a packed colour at 32 bits, a palette index at 8.
    // Asking the surface lets one scan serve both.
    const uint32_t white = s->GetMatchColor(gfx::MakeRgb(255, 255, 255));
    const Box ink = Ink(*s->Surface(), white);
    EXPECT_GT(ink.count, 100) << bits;
    EXPECT_GE(ink.left, 10);
    EXPECT_LT(ink.right, 10 + ext.cx);
    EXPECT_GE(ink.top, 5);
    EXPECT_LT(ink.bottom, 5 + ext.cy);
  }
}

TEST_F(SurfaceTest, OpaqueTextFillsItsCellWithTheBackColour) {
  auto s = Blank(100, 30);
  s->SettingFont({"돋움", 9});
  s->SettingForeColor(gfx::MakeRgb(0, 0, 255));
  s->SettingFontBackColor(gfx::MakeRgb(255, 255, 0));
  s->DrawText(0, 0, "가");
  const gfx::Size ext = dd.Fonts().MeasureText(s->Font(), "가");
  const Box back = Ink(*s->Surface(), 0xFFFF00);
  const Box fore = Ink(*s->Surface(), 0x0000FF);
  EXPECT_GT(fore.count, 0);
  // Each pixel of the measured cell must hold one of the two colours exactly, so a blended edge
  // pixel would make the sum fall short.
  EXPECT_EQ(back.count + fore.count, ext.cx * ext.cy);
}

TEST_F(SurfaceTest, TextAndBoxesAreOffsetByTheWindowButLinesAreNot) {
  windows.rects[9] = {20, 10, 200, 100};
  auto s = Blank(100, 60);
  s->ClippingHwnd(9);
  s->SettingForeColor(gfx::MakeRgb(255, 0, 0));
  s->DrawBox(0, 0, 10, 10);
  EXPECT_EQ(s->Surface()->GetPixel(20, 10), 0xFF0000u);
  EXPECT_EQ(s->Surface()->GetPixel(0, 0), 0u);
  s->SettingForeColor(gfx::MakeRgb(0, 255, 0));
  s->SettingDrawWidth(3);
  s->DrawLine(0, 50, 10, 50);
  // Width 3 around y = 50 covers rows 49 to 51. Shifted by the window's top of 10, the line would
  // lie at y = 60, below the last row, 59.
  EXPECT_EQ(s->Surface()->GetPixel(5, 49), 0x00FF00u);
  EXPECT_EQ(s->Surface()->GetPixel(5, 51), 0x00FF00u);
  s->SettingForeColor(gfx::MakeRgb(0, 0, 255));
  s->SettingFontTransparent(true);
  s->DrawText(0, 0, "나");
  const Box ink = Ink(*s->Surface(), 0x0000FF);
  EXPECT_GE(ink.left, 20);
  EXPECT_GE(ink.top, 10);
}

TEST_F(SurfaceTest, DeviceContextIsTheSurface) {
  auto s = Blank(4, 4);
  EXPECT_EQ(s->GetDC(), s->Surface().get());
  s->ReleaseDC();
}

}  // namespace
}  // namespace velna
