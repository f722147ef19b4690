// The screen page's editing rules: hit testing (lowest entry wins, edges inclusive),
// dragging inside the area with axis locks and docked windows, and the two kinds of reset.
#include <gtest/gtest.h>

#include "editor/distribution/screen_layout.h"
#include "engine/helpers/screen_layout_defaults.h"

namespace velna::editor {
namespace {

// Checks the screen page's editing functions directly on a component table and a layout state,
// with no window open. The fixture gives each test a fresh pair; a test fills a few entries with
// small records, calls hit testing, dragging or a reset, and reads the outcome from the same two
// objects. The tab groups are checked first, and the ranges passed later, such as 8 to 21 for tab
// 5, follow them.
ScreenComponentRecord Box(int16_t x, int16_t y, int16_t w, int16_t h, int16_t is_window = 0, int16_t container = 0) {
  ScreenComponentRecord c;
  c.X = x;
  c.Y = y;
  c.Width = w;
  c.Height = h;
  c.IsWindow = is_window;
  c.Container = container;
  return c;
}

class ScreenLayoutTest : public ::testing::Test {
 protected:
  ScreenComponentTable table{};
  ScreenLayoutState state;
};

TEST(ScreenGroups, TabsAndTheirEntries) {
  struct Case {
    int16_t tab, from, to;
  } cases[] = {{1, 1, 2}, {2, 3, 3}, {3, 4, 6}, {4, 7, 7}, {5, 8, 21}, {6, 22, 27}, {7, 28, 29}, {8, 30, 50}};
  for (const Case& c : cases) {
    auto g = ScreenGroupOfTab(c.tab);
    // Stops the test on an empty result, because the next lines dereference it.
    ASSERT_TRUE(g) << c.tab;
    EXPECT_EQ(g->From, c.from) << c.tab;
    EXPECT_EQ(g->To, c.to) << c.tab;
  }
  // 0 and 9 lie just outside tabs 1 to 8 and must give an empty result, not the nearest group.
  EXPECT_FALSE(ScreenGroupOfTab(0));
  EXPECT_FALSE(ScreenGroupOfTab(9));
}

TEST_F(ScreenLayoutTest, HitTestTable) {
  // Entry 8 and 9 overlap; 10 has a negative (program-fixed) size; 21 is the window.
  table[8] = Box(10, 10, 50, 20);
  table[9] = Box(30, 15, 50, 20);
  table[10] = Box(100, 100, -40, -30);
  // The window is measured from its own X and Y, without the preview origin: its right edge is 200
  // + 300 = 500, so 501 misses. With the origin added it would reach 700.
  table[21] = Box(200, 50, 300, 300, -1);
  state.PreviewOriginX = 200.5f;  // 10 + 200.5 = 210.5 -> 210 (halves to even)
  state.PreviewOriginY = 50;
  struct Case {
    float x, y;
    int16_t selected;
  } cases[] = {
      {235, 65, 8},     // inside 8 and 9: the lower entry
      {260, 70, 8},     // right edge of 8 (10 + 50 + 200.5 = 260.5 -> 260) inclusive
      {261, 70, 9},     // just past it: 9
      {210, 60, 8},     // left and top edges
      {209, 60, 21},    // left of 8: only the window
      {300, 100, 21},   // inside the window only
      {340, 180, 10},   // 10's bottom-right corner: 100 + 40 + 200.5 -> 340, 100 + 30 + 50
      {500, 350, 21},   // window's own corner (200 + 300, 50 + 300)
      {501, 350, 0},    // off everything
  };
  for (const Case& c : cases) {
    // Each point starts with nothing selected, so the answer depends on the point alone and not on
    // the case before.
    state.SelectedComponent = 0;
    HitTestScreenComponents(table, state, c.x, c.y, 8, 21);
    EXPECT_EQ(state.SelectedComponent, c.selected) << c.x << "," << c.y;
  }
}

TEST_F(ScreenLayoutTest, HitTestSelectsThenGrabsThenClears) {
  table[3] = Box(10, 20, 100, 50);
  state.PreviewOriginX = 5;
  state.PreviewOriginY = 7;
  EXPECT_EQ(HitTestScreenComponents(table, state, 40, 40, 3, 3), ScreenHit::Selected);
  EXPECT_EQ(state.DragOffsetX, 0);  // no grab on the selecting move
  EXPECT_EQ(HitTestScreenComponents(table, state, 40.5f, 41.5f, 3, 3), ScreenHit::Grabbed);
  // The offset is measured from the entry's X alone; the preview origin 5 is not taken off.
  // Dragging subtracts the same offset from the pointer again.
  EXPECT_EQ(state.DragOffsetX, 30);  // 40.5 - 10 -> 30 (even)
  EXPECT_EQ(state.DragOffsetY, 22);  // 41.5 - 20 -> 22 (even)
  EXPECT_EQ(HitTestScreenComponents(table, state, 600, 400, 3, 3), ScreenHit::Cleared);
  EXPECT_EQ(state.SelectedComponent, 0);
  // With the selection already 0 the same miss reports Nothing, so Cleared marks only the change.
  EXPECT_EQ(HitTestScreenComponents(table, state, 600, 400, 3, 3), ScreenHit::Nothing);
  // A range outside the table tests nothing and does not fault.
  EXPECT_EQ(HitTestScreenComponents(table, state, 0, 0, 250, 400), ScreenHit::Nothing);
}

TEST_F(ScreenLayoutTest, DragTable) {
  // The wanted corner is the pointer less the grab offset, then held inside the area: (400, 300)
  // asks for (390, 295) and gets 300 - 50 = 250 and 200 - 20 = 180. The right limit wins over the
  // left one, so a width of 400 in an area of 300 ends at -100. With the free area the 640-pixel
  // screen is the limit: 640 - 100 = 540.
  struct Case {
    const char* what;
    ScreenComponentRecord c;
    bool free_area, hold_x, hold_y;
    int16_t px, py;
    bool moved;
    int16_t x, y;
  } cases[] = {
      {"inside", Box(0, 0, 50, 20), false, false, false, 100, 80, true, 90, 75},
      {"past right and bottom", Box(0, 0, 50, 20), false, false, false, 400, 300, true, 250, 180},
      {"right edge exactly", Box(0, 0, 50, 20), false, false, false, 260, 0, true, 250, 0},
      {"past left and top", Box(0, 0, 50, 20), false, false, false, 3, 1, true, 0, 0},
      {"wider than the area", Box(0, 0, -400, 20), false, false, false, 50, 50, true, -100, 45},
      {"x locked", Box(5, 6, 50, 20), false, true, false, 100, 80, true, 5, 75},
      {"y locked", Box(5, 6, 50, 20), false, false, true, 100, 80, true, 90, 6},
      {"both locked", Box(5, 6, 50, 20), false, true, true, 100, 80, true, 5, 6},
      {"docked window", Box(0, 280, 640, 200, -1, 4), false, false, false, 100, 80, false, 0, 280},
      {"docked window, free area", Box(0, 280, 100, 200, -1, 4), true, false, false, 700, 80, true, 540, 75},
      {"undocked window, area of the group", Box(0, 0, 100, 100, -1, 0), false, false, false, 400, 400, true, 200, 100},
  };
  for (const Case& k : cases) {
    table[5] = k.c;
    // Cleared so that the -1 a drag stores can be seen. A drag with both axes locked still counts
    // as moved and stores it; a refused drag leaves 0.
    table[5].InUse = 0;
    state.PreviewAreaWidth = 300;
    state.PreviewAreaHeight = 200;
    state.DragOffsetX = 10;
    state.DragOffsetY = 5;
    state.FreeWindowArea = k.free_area;
    state.HoldX = k.hold_x;
    state.HoldY = k.hold_y;
    EXPECT_EQ(DragScreenComponent(table, state, k.px, k.py, 5), k.moved) << k.what;
    EXPECT_EQ(table[5].X, k.x) << k.what;
    EXPECT_EQ(table[5].Y, k.y) << k.what;
    EXPECT_EQ(table[5].InUse, k.moved ? -1 : 0) << k.what;
  }
  // Entry numbers outside the table are refused, and so is 0, which stands for no selection.
  EXPECT_FALSE(DragScreenComponent(table, state, 1, 1, 0));
  EXPECT_FALSE(DragScreenComponent(table, state, 1, 1, 256));
}

TEST_F(ScreenLayoutTest, ResetLeavesInUseZeroResetAllStoresMinusOne) {
  for (auto& c : table) {
    c = Box(1, 2, 3, 4);
    c.InUse = -1;
  }
  ResetScreenComponents(table, 8, 21);
  ScreenComponentRecord expected;
  InitScreenLayoutDefaults(8, expected);
  EXPECT_EQ(table[8], expected);
  EXPECT_EQ(table[21].InUse, 0);
  // Entry 7 lies just before the range and must keep everything, including its InUse of -1.
  EXPECT_EQ(table[7], [] {
    auto c = Box(1, 2, 3, 4);
    c.InUse = -1;
    return c;
  }());

  // Marks on both sides of 1 to 50, to show where the storing of -1 stops.
  table[0].InUse = 5;
  table[51].InUse = 0;
  ResetAllScreenComponents(table);
  for (int16_t i = 1; i <= 50; ++i) EXPECT_EQ(table[static_cast<size_t>(i)].InUse, -1) << i;
  EXPECT_EQ(table[0].InUse, 5);
  EXPECT_EQ(table[51].InUse, 0);
  // The fill above gave entry 51 an X of 1, so -1 shows that the full reset rewrites this entry
  // too, though its InUse does not become -1.
  EXPECT_EQ(table[51].X, -1);
  EXPECT_EQ(table[1].Name, "로케이션 레이블");
}

}  // namespace
}  // namespace velna::editor
