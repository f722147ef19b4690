// Where the preview puts a group's window: docking sides, sizes taken from the skin, a
// missing skin, and the location label's alignment.
#include <gtest/gtest.h>

#include "editor/distribution/screen_preview_placement.h"

namespace velna::editor {
namespace {

// Checks where a group's window lands on the 640 x 480 preview by calling the placement functions
// on a hand-made record and a state. The group and item info placements may write position and
// size back into the record; centring takes only the skin's size. All leave their origin in the
// state, and the tests compare both objects afterwards.
ScreenComponentRecord Window(int16_t x, int16_t y, int16_t w, int16_t h, int16_t container) {
  ScreenComponentRecord c;
  c.X = x;
  c.Y = y;
  c.Width = w;
  c.Height = h;
  c.Container = container;
  c.IsWindow = -1;
  return c;
}

TEST(ScreenPreviewPlacement, DockingTable) {
  struct Case {
    const char* what;
    ScreenComponentRecord window;
    std::optional<SkinSize> skin;
    float ox, oy;
    // A size of -1 is filled from the skin, while others such as 300 or -100 stay. Docking
    // replaces the 5, 5 position: a 200-high skin at the bottom gives Y 480 - 200 = 280.
    int16_t x, y, w, h;
    // The area is the skin's size even where the record keeps its own. Without a skin it is the
    // record's size without its sign, so -50 docks at 480 - 50 = 430.
    int32_t area_w, area_h;
    bool free;
  } cases[] = {
      {"bottom, 200-pixel skin", Window(5, 5, -1, -1, 1), SkinSize{640, 200}, 0, 280, 0, 280, 640, 200, 640, 200, false},
      {"top", Window(5, 5, 300, 100, 2), SkinSize{640, 120}, 0, 0, 0, 0, 300, 100, 640, 120, false},
      {"left", Window(5, 5, -1, 480, 3), SkinSize{240, 480}, 0, 0, 0, 0, 240, 480, 240, 480, false},
      {"right, 240 x 300", Window(5, 5, -1, -1, 4), SkinSize{240, 300}, 400, 0, 400, 0, 240, 300, 240, 300, false},
      {"floating", Window(50, 60, -1, -1, 0), SkinSize{200, 100}, 50, 60, 50, 60, 200, 100, 200, 100, true},
      {"no skin: own extent", Window(0, 0, -100, -50, 1), std::nullopt, 0, 430, 0, 430, -100, -50, 100, 50, false},
  };
  for (const Case& k : cases) {
    // A copy, because placing the window writes into it.
    ScreenComponentRecord w = k.window;
    ScreenLayoutState s;
    PlaceGroupWindow(w, k.skin, s);
    EXPECT_EQ(s.PreviewOriginX, k.ox) << k.what;
    EXPECT_EQ(s.PreviewOriginY, k.oy) << k.what;
    EXPECT_EQ(w.X, k.x) << k.what;
    EXPECT_EQ(w.Y, k.y) << k.what;
    EXPECT_EQ(w.Width, k.w) << k.what;
    EXPECT_EQ(w.Height, k.h) << k.what;
    EXPECT_EQ(s.PreviewAreaWidth, k.area_w) << k.what;
    EXPECT_EQ(s.PreviewAreaHeight, k.area_h) << k.what;
    EXPECT_EQ(s.FreeWindowArea, k.free) << k.what;
  }
}

TEST(ScreenPreviewPlacement, OtherDockingKeepsThePreviousOrigin) {
  ScreenLayoutState s;
  // Values no docking would give, so a kept origin cannot be mistaken for a computed one.
  s.PreviewOriginX = 17;
  s.PreviewOriginY = 23;
  s.FreeWindowArea = true;
  ScreenComponentRecord w = Window(1, 2, -1, -1, -1);
  PlaceGroupWindow(w, SkinSize{100, 80}, s);
  EXPECT_EQ(s.PreviewOriginX, 17);
  EXPECT_EQ(s.PreviewOriginY, 23);
  EXPECT_FALSE(s.FreeWindowArea);
  EXPECT_EQ(w.X, 1);
  EXPECT_EQ(w.Width, 100);
}

TEST(ScreenPreviewPlacement, CentredAndItemInfo) {
  ScreenLayoutState s;
  PlaceCentredSkin(SkinSize{301, 151}, s);
  EXPECT_EQ(s.PreviewOriginX, 170);  // 320 - 150
  EXPECT_EQ(s.PreviewOriginY, 165);  // 240 - 75
  EXPECT_EQ(s.PreviewAreaWidth, 301);

  s.FreeWindowArea = true;
  ScreenComponentRecord w = Window(127, 130, -1, -1, -1);
  PlaceItemInfoWindow(w, SkinSize{250, 180}, s);
  EXPECT_EQ(s.PreviewOriginX, 127);
  EXPECT_EQ(s.PreviewOriginY, 130);
  EXPECT_EQ(w.Width, 250);
  EXPECT_EQ(w.Height, 180);
  EXPECT_TRUE(s.FreeWindowArea) << "group 6 leaves the flag as it was";
}

}  // namespace
}  // namespace velna::editor
