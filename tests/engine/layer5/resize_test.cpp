/*
 * Exercises ModifyScale on a map view that the fixture fills with values computed from each cell's
 * position. Because a cell's value follows from where it stood, a test can tell a kept cell from a
 * cleared or shifted one after a resize. The tests then look at growing, shrinking, occupancy,
 * cursors and refused sizes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/layer5/view_fixture.h"

namespace velna {
namespace {

using testsupport::StandIn;
using testsupport::ViewFixture;

struct ResizeTest : ::testing::Test {
  ResizeTest() {
    v.MakeEmptyTiles(20, 15);
    // The values run from 1 to 32 and are never 0, so a 0 read later means an empty cell. Cell (3,
    // 2) gets 43 % 32 + 1 = 12.
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 20; ++x) v.SetLayer1(x, y, static_cast<int16_t>(y * 20 + x) % 32 + 1);
    // Layer 5 and the tile tags hold two cells per tile in each direction, so a 20x15 map needs
    // 40x30 of them.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        v.SetLayer5(x, y, static_cast<uint8_t>((x + y) % 3));
        v.SetTileTag(x, y, static_cast<int16_t>(x + 1));
      }
  }
  ViewFixture f;
  clsLayer5& v = f.view;
};

TEST_F(ResizeTest, GrowingKeepsEveryCellAndAddsEmptyOnes) {
  ASSERT_TRUE(v.ModifyScale(25, 17));
  EXPECT_EQ(v.WidthNumber(), 25);
  EXPECT_EQ(v.HeightNumber(), 17);
  // The fine grid has four cells per tile: 25 * 4 = 100.
  EXPECT_EQ(v.FineGridWidth(), 100);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 25; ++x) {
      const bool kept = x < 20 && y < 15;
      ASSERT_EQ(v.GetLayer1(x, y), kept ? (y * 20 + x) % 32 + 1 : 0) << x << "," << y;
    }
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 50; ++x) {
      const bool kept = x < 40 && y < 30;
      ASSERT_EQ(v.GetLayer5(x, y), kept ? (x + y) % 3 : 0);
      ASSERT_EQ(v.GetTileTag(x, y, 2), kept ? x + 1 : 0);
    }
}

TEST_F(ResizeTest, ShrinkingDropsTheRightColumnsAndBottomRows) {
  ASSERT_TRUE(v.ModifyScale(10, 15));
  EXPECT_EQ(v.FineGridWidth(), 40);
  EXPECT_EQ(v.FineGridHeight(), 60);
  EXPECT_EQ(v.GetLayer1(9, 14), (14 * 20 + 9) % 32 + 1);
  EXPECT_EQ(v.GetTileTag(19, 29, 2), 20);
  // Growing back must not revive what was cut off: cell (10, 0) held 11 before the shrink and
  // reads 0 now.
  ASSERT_TRUE(v.ModifyScale(20, 15));
  EXPECT_EQ(v.GetLayer1(10, 0), 0);
  EXPECT_EQ(v.GetTileTag(20, 0, 2), 0);
}

TEST_F(ResizeTest, OccupancyOfTheKeptAreaSurvives) {
  StandIn c(4, 4, 2, 2);
  std::vector<GridOccupant*> chars{&c};
  v.SetBindingCharacters(1, chars);
  ASSERT_TRUE(v.ModifyScale(3, 3));
  // The character covers fine cells 4 and 5 both ways, inside the 12x12 left by three tiles.
  EXPECT_EQ(v.GetChar(5, 5), 0);
}

TEST_F(ResizeTest, HighCharacterNumbersOnlySurviveInTheKeptArea) {
  std::vector<StandIn> crowd(300, StandIn(0, 0, 2, 2, false));
  crowd[280] = StandIn(4, 4, 2, 2);
  crowd[290] = StandIn(14, 4, 2, 2);  // right of a 3-tile-wide map
  std::vector<GridOccupant*> chars;
  for (StandIn& c : crowd) chars.push_back(&c);
  v.SetBindingCharacters(300, chars);
  ASSERT_TRUE(v.ModifyScale(3, 3));
  EXPECT_EQ(v.GetChar(5, 5), 280);
  // Fine column 14 exists again at 24 columns, but its occupant was dropped at 12.
  ASSERT_TRUE(v.ModifyScale(6, 6));
  EXPECT_EQ(v.GetChar(5, 5), 280);
  EXPECT_EQ(v.GetChar(14, 4), -1);
}

TEST_F(ResizeTest, CursorsArePulledIntoTheMap) {
  // The wider map makes column 22 a valid cursor position before the shrink.
  v.MakeEmptyTiles(30, 20);
  v.CursorOnX(22);
  v.CursorOnY(3);
  v.SelectedX(7);
  v.SelectedY(8);
  v.CharCursorChar(2);
  v.SetCenterTo(500, 300, 0, 0);
  ASSERT_TRUE(v.ModifyScale(20, 15));
  EXPECT_EQ(v.CursorOnX(), 19);
  EXPECT_EQ(v.CursorOnY(), 3);
  // The selection is reset, not clamped: (7, 8) would still fit.
  EXPECT_EQ(v.SelectedX(), 0);
  EXPECT_EQ(v.SelectedY(), 0);
  EXPECT_EQ(v.CharCursorChar(), -1);
  EXPECT_EQ(v.GetPrintX(), 0);
  EXPECT_EQ(v.GetPrintY(), 0);
  EXPECT_FALSE(v.ChangedOnTile());
}

TEST_F(ResizeTest, SizesOutsideTheMapLimitsAreRefused) {
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 5}, {1024, 5}, {5, 1 << 20}}) {
    EXPECT_FALSE(v.ModifyScale(w, h)) << w << "x" << h;
    EXPECT_EQ(v.WidthNumber(), 20);
    EXPECT_EQ(v.HeightNumber(), 15);
  }
  EXPECT_TRUE(v.ModifyScale(1, 1));
  EXPECT_EQ(v.GetLayer1(0, 0), 1);
}

}  // namespace
}  // namespace velna
