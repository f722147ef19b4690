/*
 * Exercises the grids that the view keeps for one map. They differ in fineness: a 20 x 15 map has
 * 20 x 15 tiles, 40 x 30 half-tiles for tags and layer five, and 80 x 60 fine cells for
 * characters. Setters write one grid and the tests read the effect back, often through a finer
 * one, while a recording hook collects the reported tile changes. Characters have to be bound
 * before SetCharPos may move them by number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "tests/engine/layer5/view_fixture.h"

namespace velna {
namespace {

using testsupport::StandIn;
using testsupport::ViewFixture;

// Holds the hook's arguments in the order they arrive. The defaulted comparison lets a test check
// a whole list of calls at once, order and count included.
struct HookCall {
  uint8_t layer;
  int16_t x, y;
  bool skip_refresh;
  int32_t reserved;
  bool operator==(const HookCall&) const = default;
};

// The id is taken at construction because it decides whether the view reports changes at all. The
// hook is installed before the map is made, and the exact list in HookFollowsEveryLayerSetter
// shows that making a map reports nothing.
struct GridTest : ::testing::Test {
  explicit GridTest(std::string id = "타일") : f(256, 128, std::move(id)) {
    f.host.OnLayerCellChanged = [this](uint8_t l, int16_t x, int16_t y, bool s, int32_t r) {
      calls.push_back({l, x, y, s, r});
    };
    f.view.MakeEmptyTiles(20, 15);
  }
  ViewFixture f;
  std::vector<HookCall> calls;
};

TEST_F(GridTest, EmptyMapSizesBothGrids) {
  EXPECT_EQ(f.view.WidthNumber(), 20);
  EXPECT_EQ(f.view.HeightNumber(), 15);
  // Each tile is four fine cells wide and high: 20 * 4 = 80 and 15 * 4 = 60. CharPosWidth and
  // CharPosHeight give the last valid index instead of the size, hence 79 and 59.
  EXPECT_EQ(f.view.FineGridWidth(), 80);
  EXPECT_EQ(f.view.FineGridHeight(), 60);
  EXPECT_EQ(f.view.CharPosWidth(), 79);
  EXPECT_EQ(f.view.CharPosHeight(), 59);
  EXPECT_EQ(f.view.GetLayer1(19, 14), 0);
  EXPECT_EQ(f.view.GetLayerPos(79, 59), -1);
  EXPECT_EQ(f.view.BltedCharacters(), std::vector<int16_t>{-1});

  // The third argument fills layer 1 alone; the other layers start at 0.
  f.view.MakeEmptyTiles(4, 3, 7);
  EXPECT_EQ(f.view.GetLayer1(3, 2), 7);
  EXPECT_EQ(f.view.GetLayer2A(3, 2), 0);
}

TEST_F(GridTest, LayerSettersClampIntoTheSheet) {
  // A 256 x 128 sheet of 32-pixel tiles holds 32 tiles.
  const std::tuple<int16_t, int16_t> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {32, 32}, {33, 32}, {999, 32}};
  // Tile numbers count from 1 and 0 means no tile, so the allowed range is 0 to 32, both included.
  // 33 becomes 32 and -5 becomes 0.
  for (auto [value, stored] : cases) {
    f.view.SetLayer1(1, 2, value);
    f.view.SetLayer2(1, 2, value, 0);
    f.view.SetLayer2(1, 2, value, 1);
    f.view.SetLayer2(1, 2, value, 2);
    f.view.SetLayer3(1, 2, value);
    EXPECT_EQ(f.view.GetLayer1(1, 2), stored) << value;
    EXPECT_EQ(f.view.GetLayer2A(1, 2), stored) << value;
    EXPECT_EQ(f.view.GetLayer2B(1, 2), stored) << value;
    EXPECT_EQ(f.view.GetLayer2C(1, 2), stored) << value;
    EXPECT_EQ(f.view.GetLayer3(1, 2), stored) << value;
  }
}

TEST_F(GridTest, HookFollowsEveryLayerSetter) {
  f.view.SetLayer1(3, 4, 5);
  f.view.SetLayer2(5, 6, 7, 1, true);
  f.view.SetLayer3(7, 8, 9);
  f.view.SetLayer2(1, 1, 9, 3);                // sets nothing, still reported
  f.view.SetLayer2(2, 2, 9, 0, false, true);  // SkipTerrain: no report
  // The first number is the layer, and 2 covers all three of its sublayers, so a listener cannot
  // tell from the call which one changed.
  EXPECT_EQ(calls, (std::vector<HookCall>{
                       {1, 3, 4, false, 0}, {2, 5, 6, true, 0}, {3, 7, 8, false, 0}, {2, 1, 1, false, 0}}));
  EXPECT_EQ(f.view.GetLayer2A(1, 1), 0);
  EXPECT_EQ(f.view.GetLayer2B(1, 1), 0);
  EXPECT_EQ(f.view.GetLayer2C(1, 1), 0);
  // SkipTerrain holds back the report only; the value is stored as usual.
  EXPECT_EQ(f.view.GetLayer2A(2, 2), 9);
}

TEST_F(GridTest, HookIsOptional) {
  // With the hook cleared, the setter has to test for it before calling, and the cell must still
  // be written.
  f.host.OnLayerCellChanged = nullptr;
  f.view.SetLayer1(0, 0, 3);
  EXPECT_EQ(f.view.GetLayer1(0, 0), 3);
}

// Same grid and recorder under the other id, passed down at construction.
struct TemplateGridTest : GridTest {
  TemplateGridTest() : GridTest("템플릿") {}
};

TEST_F(TemplateGridTest, TheTemplateViewNeverCallsTheHook) {
  f.view.SetLayer1(0, 0, 1);
  f.view.SetLayer2(0, 0, 1, 0);
  f.view.SetLayer2(0, 0, 1, 5);
  f.view.SetLayer3(0, 0, 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(f.view.GetLayer1(0, 0), 1);
}

TEST_F(GridTest, LayerFiveFillsTheHalfTileCell) {
  f.view.SetLayer5(3, 4, 1);
  // Half-tile (3, 4) covers the fine cells 6 to 7 across and 8 to 9 down. Value 1 makes all four
  // read as -2, and the cells just outside stay at -1, which means free.
  for (auto [x, y] : {std::pair{6, 8}, {7, 8}, {6, 9}, {7, 9}}) EXPECT_EQ(f.view.GetLayerPos(x, y), -2);
  for (auto [x, y] : {std::pair{5, 8}, {8, 8}, {6, 7}, {6, 10}}) EXPECT_EQ(f.view.GetLayerPos(x, y), -1);
  EXPECT_EQ(f.view.GetLayer5(3, 4), 1);
  EXPECT_TRUE(calls.empty());

  // Layer five is not clamped as the tile layers are. Writing 7 over the 1 also has to lift the
  // block that the 1 caused.
  f.view.SetLayer5(3, 4, 7);  // stored, blocks nothing
  EXPECT_EQ(f.view.GetLayer5(3, 4), 7);
  EXPECT_EQ(f.view.GetLayerPos(6, 8), -1);
}

TEST_F(GridTest, OpenWallHidesTheOccupant) {
  StandIn c(10, 10, 2, 2);
  std::vector<GridOccupant*> chars{&c};
  f.view.SetBindingCharacters(1, chars);
  EXPECT_EQ(f.view.GetLayerPos(10, 10), 0);
  f.view.SetLayer5(5, 5, 2);
  // Half-tile (5, 5) lies over the occupant's cells. GetLayerPos puts the wall first and answers
  // -3, while GetChar still finds character 0, so the mark was covered and not erased.
  EXPECT_EQ(f.view.GetLayerPos(10, 10), -3);
  EXPECT_EQ(f.view.GetChar(10, 10), 0);
}

TEST_F(GridTest, TileTagsAndTheirRates) {
  f.view.SetTileTag(0, 0, 9);
  f.view.SetTileTag(4, 6, 3);
  // The last argument tells which grid the position is given in: 2 for half-tiles, 1 for fine
  // cells. Fine cell (9, 13) halves to the tagged (4, 6) with the remainder dropped, and (10, 12)
  // halves to (5, 6), which has no tag.
  EXPECT_EQ(f.view.GetTileTag(4, 6, 2), 3);
  EXPECT_EQ(f.view.GetTileTag(9, 13, 1), 3);
  EXPECT_EQ(f.view.GetTileTag(10, 12, 1), 0);
  EXPECT_EQ(f.view.GetTileTag(4, 6), 9);  // no rate reads cell (0, 0)
  EXPECT_EQ(f.view.GetTileTag(17, 3), 9);
}

TEST_F(GridTest, TagsOutsideTheMapAreIgnored) {
  // Far-off positions come from map files: none may wrap onto the grid.
  const std::pair<int32_t, int32_t> outside[] = {{-1, 0},       {0, -1},     {40, 0},        {0, 30},
                                                 {1 << 20, 1 << 20}, {1 << 30, 0}, {0, INT32_MAX}, {INT32_MIN, 3}};
  // (40, 0) and (0, 30) are the first positions past the edges. The huge ones guard against
  // narrowing: cut to 16 bits, 1 << 20, 1 << 30 and INT32_MIN all become 0 and would land on the
  // grid.
  for (auto [x, y] : outside) f.view.SetTileTag(x, y, 5);
  // The scan covers the whole grid, because a wrapped position could leave its tag anywhere.
  for (int y = 0; y < f.view.FineGridHeight(); ++y)
    for (int x = 0; x < f.view.FineGridWidth(); ++x) ASSERT_EQ(f.view.GetTileTag(x, y, 1), 0);
  // The last half-tile covers the fine cells 78 to 79 and 58 to 59, so the far corner must show
  // its tag.
  f.view.SetTileTag(39, 29, 5);
  EXPECT_EQ(f.view.GetTileTag(79, 59, 1), 5);
}

TEST_F(GridTest, CharPosMovesOccupancy) {
  StandIn a(0, 0, 2, 2), b(0, 0, 2, 2);
  std::vector<GridOccupant*> chars{&a, &b};
  f.view.SetBindingCharacters(2, chars);  // both at (0, 0): b marked last
  EXPECT_EQ(f.view.GetChar(0, 0), 1);

  // The arguments run from the old position to the new one, and the last two flags are clear only
  // and preserve. Character 0 leaves (0, 0), but those cells carry number 1 by now and are not its
  // own to clear.
  f.view.SetCharPos(0, 0, 0, 4, 4, 0, 0, false, true);  // preserve: b's cells stay
  EXPECT_EQ(f.view.GetChar(0, 0), 1);
  EXPECT_EQ(f.view.GetChar(4, 4), 0);
  EXPECT_EQ(f.view.GetChar(5, 5), 0);

  // The box at (5, 5) reaches to (6, 6). Character 0 already holds (5, 5), so number 1 gets only
  // the cells around it.
  f.view.SetCharPos(1, 0, 0, 5, 5, 0, 0, false, true);  // marks only free cells
  EXPECT_EQ(f.view.GetChar(0, 0), -1);
  EXPECT_EQ(f.view.GetChar(5, 5), 0);
  EXPECT_EQ(f.view.GetChar(6, 6), 1);

  f.view.SetCharPos(1, 5, 5, 5, 5, 0, 0);  // without preserve it overwrites
  EXPECT_EQ(f.view.GetChar(5, 5), 1);
  EXPECT_EQ(f.view.GetChar(4, 4), 0);

  // With clear only the old cells are freed and the new position is ignored, which is why (20, 20)
  // stays empty.
  f.view.SetCharPos(1, 5, 5, 20, 20, 0, 0, true);  // clear only
  EXPECT_EQ(f.view.GetChar(5, 5), -1);
  EXPECT_EQ(f.view.GetChar(20, 20), -1);
}

// Crowded maps bind hundreds of characters: numbers past a byte's range mark, read, move
// and clear like any other, next to low ones.
TEST_F(GridTest, HighCharacterNumbersKeepTheirCells) {
  std::vector<StandIn> crowd(600, StandIn(0, 0, 2, 2, false));
  std::vector<GridOccupant*> chars;
  for (StandIn& c : crowd) chars.push_back(&c);
  f.view.SetBindingCharacters(600, chars);
  const size_t bytes = f.view.MapBytes();
  // 253 to 255 lie at the upper end of a byte; 0 and 599 are the ends of the bound range.
  for (int16_t i : {0, 253, 254, 255, 599}) {
    SCOPED_TRACE(i);
    f.view.SetCharPos(i, 0, 0, 10, 10, 0, 0);
    EXPECT_EQ(f.view.GetChar(11, 11), i);
    EXPECT_EQ(f.view.GetLayerPos(10, 10), i);
    // The old and the new box share column 11, so the old cells must be cleared before the new
    // ones are marked.
    f.view.SetCharPos(i, 10, 10, 11, 10, 0, 0);  // one cell east over its own marks
    EXPECT_EQ(f.view.GetChar(10, 10), -1);
    EXPECT_EQ(f.view.GetChar(12, 11), i);
    // The partner 599 - i pairs low numbers with high ones, such as 0 with 599. Its box at (12,
    // 11) meets the first one in that single cell, which it must leave alone, and it takes (13,
    // 12).
    f.view.SetCharPos(599 - i, 0, 0, 12, 11, 0, 0, false, true);  // another keeps out
    EXPECT_EQ(f.view.GetChar(12, 11), i);
    EXPECT_EQ(f.view.GetChar(13, 12), 599 - i);
    // The partner is removed with preserve, so it frees its own cells and not the shared one. The
    // first character then clears its box, and nothing may be left.
    f.view.SetCharPos(599 - i, 12, 11, 0, 0, 0, 0, true, true);
    f.view.SetCharPos(i, 11, 10, 0, 0, 0, 0, true);
    for (int32_t y = 9; y < 14; ++y)
      for (int32_t x = 9; x < 15; ++x) ASSERT_EQ(f.view.GetChar(x, y), -1) << x << "," << y;
    EXPECT_EQ(f.view.MapBytes(), bytes) << "cells left hold nothing in the side table";
  }
}

TEST_F(GridTest, CharBoxesAtTheEdgeStayOnTheGrid) {
  // The box is far larger than the 80 x 60 grid, so marking and clearing both have to be cut at
  // the edges.
  StandIn big(0, 0, 255, 255);
  std::vector<GridOccupant*> chars{&big};
  f.view.SetBindingCharacters(1, chars);
  EXPECT_EQ(f.view.GetChar(79, 59), 0);
  f.view.SetCharPos(0, 0, 0, 78, 58, 0, 0);
  EXPECT_EQ(f.view.GetChar(77, 57), -1);
  EXPECT_EQ(f.view.GetChar(79, 59), 0);
  // From -3 a box of 255 cells reaches to 251, so it covers the grid again from corner to corner.
  f.view.SetCharPos(0, 78, 58, -3, -3, 0, 0);
  EXPECT_EQ(f.view.GetChar(0, 0), 0);
  EXPECT_EQ(f.view.GetChar(79, 59), 0);
  f.view.SetCharPos(0, -3, -3, 5000, -5000, 0, 0);  // wholly outside: marks nothing
  EXPECT_EQ(f.view.GetChar(0, 0), -1);
}

TEST_F(GridTest, BindingMarksVisibleCharactersOnly) {
  auto a = std::make_unique<StandIn>(8, 8, 4, 2);
  auto hidden = std::make_unique<StandIn>(20, 20, 4, 2, false);
  std::vector<std::unique_ptr<StandIn>> chars;
  chars.push_back(std::move(a));
  // The empty slot is skipped but keeps its number, so the count stays 3 and later characters are
  // not renumbered.
  chars.push_back(nullptr);  // an empty slot of the host's array
  chars.push_back(std::move(hidden));
  f.view.SetBindingCharacters(3, chars);
  EXPECT_EQ(f.view.BoundCharacterCount(), 3);
  // The box starts at (8, 8) and is 4 x 2, so (11, 9) is its last cell and (12, 9) the first one
  // outside.
  EXPECT_EQ(f.view.GetChar(11, 9), 0);
  EXPECT_EQ(f.view.GetChar(12, 9), -1);
  EXPECT_EQ(f.view.GetChar(20, 20), -1);

  // Count 0: the old binding stays, the grid is untouched, none of it counts.
  f.view.SetBindingCharacters(0, chars);
  EXPECT_EQ(f.view.BoundCharacterCount(), 0);
  EXPECT_EQ(f.view.GetChar(11, 9), 0);
  EXPECT_EQ(f.view.BoundCharacter(0), chars[0].get());
}

TEST_F(GridTest, CentringKeepsTheViewInsideTheMap) {
  f.view.ClipWidth(160);
  f.view.ClipHeight(96);
  f.view.MakeEmptyTiles(100, 100);
  struct Case {
    int32_t x, y, w, h;
    int32_t print_x, print_y;
  } cases[] = {
      {1000, 1000, 64, 64, 1000 - 80 + 32, 1000 - 48 + 32},
      {0, 0, 8, 8, 0, 0},              // clamped at the top-left
      {3199, 3199, 8, 8, 3040, 3104},  // clamped at the bottom-right
      {101, 0, 0, 0, 21, 0},
  };
  // The map is 3200 pixels wide and high, so the limits are 3200 - 160 = 3040 and 3200 - 96 =
  // 3104. The centre read back is the position asked for, even when the view was clamped.
  for (const Case& c : cases) {
    f.view.SetCenterTo(c.x, c.y, c.w, c.h);
    EXPECT_EQ(f.view.GetPrintX(), c.print_x) << c.x;
    EXPECT_EQ(f.view.GetPrintY(), c.print_y) << c.y;
    int32_t cx = 0, cy = 0;
    f.view.GetCurrentCenterXY(cx, cy);
    EXPECT_EQ(cx, c.x);
    EXPECT_EQ(cy, c.y);
  }
  // Halves round to even: 101 - 80 + 0.5 = 21.5 -> 22; 100 - 80 + 0.5 = 20.5 -> 20.
  f.view.SetCenterTo(101, 0, 1, 0);
  EXPECT_EQ(f.view.GetPrintX(), 22);
  f.view.SetCenterTo(100, 0, 1, 0);
  EXPECT_EQ(f.view.GetPrintX(), 20);
  EXPECT_EQ(f.view.GetDrawX(), 0);
}

TEST_F(GridTest, CentringASmallMapShowsItFromTheCorner) {
  f.view.MakeEmptyTiles(5, 5);
  // The map is 160 pixels wide, less than the view, so the right-hand limit is negative. The clamp
  // at 0 has to win over it.
  f.view.SetCenterTo(100, 100, 32, 32);
  EXPECT_EQ(f.view.GetPrintX(), 0);
  EXPECT_EQ(f.view.GetPrintY(), 0);
}

TEST_F(GridTest, SelectedIndexCountsRowByRow) {
  EXPECT_EQ(f.view.SelectedIndex(), 1);
  EXPECT_EQ(f.view.SelectedIndex(true), 0);
  f.view.SelectedX(3);
  f.view.SelectedY(2);
  // Row 2 of a 20-wide map gives 2 * 20 + 3 + 1 = 44. The flag drops the final 1, and the numbers
  // after it replace the selected column and row: 2 * 20 + 0 + 1 = 41, and 1 * 20 + 1 = 21.
  EXPECT_EQ(f.view.SelectedIndex(), 44);
  EXPECT_EQ(f.view.SelectedIndex(false, 0), 41);
  EXPECT_EQ(f.view.SelectedIndex(true, 1, 1), 21);
}

TEST(MapchipTest, PaletteViewShowsTheSheet) {
  ViewFixture f(256, 128, "맵칩");
  // Fills the view with the sheet's own tiles in order, 8 across and 4 down. Cell (2, 1) therefore
  // holds 1 * 8 + 2 + 1 = 11, the same number that SelectedIndex gives for it. No fine grid is
  // made.
  f.view.MakeMapchip();
  EXPECT_EQ(f.view.WidthNumber(), 8);
  EXPECT_EQ(f.view.HeightNumber(), 4);
  EXPECT_EQ(f.view.TilesNumber(), 32);
  EXPECT_EQ(f.view.DragWidth(), 1);
  EXPECT_EQ(f.view.OriginalDragHeight(), 1);
  EXPECT_EQ(f.view.GetLayer1(2, 1), 11);
  EXPECT_EQ(f.view.GetLayer1(7, 3), 32);
  EXPECT_EQ(f.view.FineGridWidth(), 0);
  f.view.SelectedX(2);
  f.view.SelectedY(1);
  EXPECT_EQ(f.view.SelectedIndex(), 11);
}

#if defined(VELNA_CHECKED)
using GridDeathTest = GridTest;

// Most calls go one step past an edge: column 20, row 15, half-tile 40 or row 30. The last one
// names a character although none is bound. These tests exist only in checked builds, where the
// preconditions end the process.
TEST_F(GridDeathTest, OutOfRangeCallsFailInTheTestBuild) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(f.view.GetLayer1(20, 0), "precondition");
  EXPECT_DEATH(f.view.SetLayer3(0, 15, 1), "precondition");
  EXPECT_DEATH(f.view.SetLayer5(40, 0, 1), "precondition");
  EXPECT_DEATH(f.view.GetLayerPos(-1, 0), "precondition");
  EXPECT_DEATH(f.view.GetTileTag(0, 30, 2), "precondition");
  EXPECT_DEATH(f.view.SetCharPos(3, 0, 0, 0, 0, 0, 0), "precondition");
}
#endif

}  // namespace
}  // namespace velna
