#include <gtest/gtest.h>

#include "tests/engine/compose/compose_fixture.h"

namespace velna {
namespace {

using testsupport::Scene;

// The palette index of the fixture's background picture at (x, y).
uint8_t BackIndex(int32_t x, int32_t y) { return static_cast<uint8_t>(((x / 40) * 5 + (y / 60) * 64 + 1) & 0xFF); }

// The background scrolls by HScroll or VScroll per Refresh and wraps: horizontally once the
// offset passes 639, vertically once it passes 480.
TEST(Background, ScrollsAndWrapsWithItsPeriod) {
  struct Case {
    int16_t h, v;
    int refreshes;
    int32_t ox, oy;  // the offset the picture then shows
  } cases[] = {
      {10, 0, 63, 630, 0},   {10, 0, 64, 0, 0},      {10, 0, 65, 10, 0},  // 640 is past 639
      {-10, 0, 63, -630, 0}, {-10, 0, 64, 0, 0},                          //
      {0, 10, 48, 0, 480},   {0, 10, 49, 0, 0},      {0, 10, 50, 0, 10},  // 480 itself is kept
      {0, -10, 47, 0, -470}, {5, 7, 3, 15, 0},                            // HScroll wins
  };
  for (const Case& c : cases) {
    Scene s(true);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 30; ++x) s.view->SetLayer1(x, y, 0);  // the floor is all holes
    s.view->MapBackImage(s.WriteBackground());
    s.view->HScroll(c.h);
    s.view->VScroll(c.v);
    for (int i = 0; i < c.refreshes; ++i) s.Compose();
    for (int32_t y : {0, 59, 61, 250, 470})
      for (int32_t x : {0, 35, 45, 390, 395, 639}) {
        const int32_t sx = ((x - c.ox) % 640 + 640) % 640, sy = ((y - c.oy) % 480 + 480) % 480;
        ASSERT_EQ(s.DestPixel(x, y), s.PaletteRaw(BackIndex(sx, sy)))
            << "scroll " << c.h << "/" << c.v << " after " << c.refreshes << " at " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace velna
