#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/compose/compose_fixture.h"

namespace velna {
namespace {

using testsupport::Scene;

// Raw 32-bit pixels of the default overlay colours (RGB longs on the view).
constexpr uint32_t kRed = 0xFF0000;     // CursorColor, CharCursorAlreadyColor
constexpr uint32_t kBlue = 0x0000FF;    // SelectColor
constexpr uint32_t kWhite = 0xFFFFFF;   // GridColor
constexpr uint32_t kYellow = 0xFFFF00;  // CharCursorColor
constexpr int32_t kGreenLong = 0x00FF00;
constexpr uint32_t kGreen = 0x00FF00;

class Overlays : public ::testing::Test {
 protected:
  Overlays() : s(false) {
    v.SetPrintX(128);  // DrawX 3
    v.RefreshPrintXY();
    v.NormalCursorWidth(1);
    v.DragWidth(1);  // a new view's drag size is 0 x 0; hosts start from one cell
    v.DragHeight(1);
  }
  ~Overlays() override { v.SetBindingPictureBox(nullptr); }
  uint32_t At(int32_t x, int32_t y) { return s.VisiblePixel(x, y); }
  // The columns of row y in colour c.
  std::vector<int32_t> Columns(int32_t y, uint32_t c) {
    std::vector<int32_t> out;
    for (int32_t x = 0; x < v.GetVisibleSurface().Width(); ++x)
      if (At(x, y) == c) out.push_back(x);
    return out;
  }
  std::vector<int32_t> Rows(int32_t x, uint32_t c) {
    std::vector<int32_t> out;
    for (int32_t y = 0; y < v.GetVisibleSurface().Height(); ++y)
      if (At(x, y) == c) out.push_back(y);
    return out;
  }
  void Press(int16_t button) {
    v.SetBindingPictureBox(&box);
    box.RaiseMouseDown(button, 0, 0, 0);
  }
  ui::TestPictureBox box{640, 480};
  Scene s;
  clsLayer5& v = *s.view;
};

TEST_F(Overlays, TileModeHoverAndSelectionBoxes) {
  ASSERT_EQ(v.GetDrawX(), 3);
  v.VisibleOnCursor(true);
  v.VisibleSelCursor(true);
  v.CursorOnX(5);
  v.CursorOnY(1);
  v.SelectedX(5);
  v.SelectedY(4);
  v.DragWidth(2);
  s.Compose();
  // Hover: a box from 65 to 127 (the pen leaves out the far edge).
  EXPECT_EQ(Columns(32 + 10, kRed), (std::vector<int32_t>{65, 126}));
  // Selection: a box from 64 to 128.
  EXPECT_EQ(Columns(128 + 10, kBlue), (std::vector<int32_t>{64, 127}));
  // DragApply: the selection is one cell whatever the drag size.
  v.DragApply(1);
  s.Compose();
  EXPECT_EQ(Columns(128 + 10, kBlue), (std::vector<int32_t>{65, 95}));
}

TEST_F(Overlays, Layer5ModeWorksInHalfTiles) {
  v.SetPrintX(0);
  v.RefreshPrintXY();
  v.VisibleLayer5(true);
  v.VisibleOnCursor(true);
  v.VisibleSelCursor(true);
  v.CursorColor(kGreenLong);
  v.DragWidth(3);
  v.SelectedX(9);  // not used in this mode
  s.Compose();
  EXPECT_EQ(Columns(10, kBlue), (std::vector<int32_t>{0, 47}));   // round(96 / 2) = 48 wide
  EXPECT_EQ(Columns(10, kGreen), (std::vector<int32_t>{1, 46}));  // 3 x 16 - 2 between edges
}

TEST_F(Overlays, CharacterModeCursorColourAndNoSelection) {
  v.VisibleCharLayer(true);
  v.VisibleOnCursor(true);
  v.VisibleSelCursor(true);
  v.VisibleLayerMark(true);
  v.SetPrintX(0);
  v.RefreshPrintXY();
  v.CharCursorAlreadyColor(kGreenLong);
  v.CharCursorChar(-1);
  s.Compose();
  EXPECT_EQ(Columns(4, kYellow), (std::vector<int32_t>{0, 7}));  // one fine cell: 8 pixels
  EXPECT_TRUE(Columns(4, kBlue).empty());
  v.CharCursorChar(4);
  s.Compose();
  EXPECT_EQ(Columns(4, kGreen), (std::vector<int32_t>{0, 7}));
}

TEST_F(Overlays, DragRectanglesInFixedUnits) {
  v.SetPrintX(0);
  v.RefreshPrintXY();
  v.VisibleOnCursor(true);
  struct Case {
    bool layer5, chars;
    int16_t width;
    std::vector<int32_t> columns;
  } cases[] = {
      {false, false, 2, {0, 63}},  // tiles: 32 pixels a cell
      {true, false, 2, {0, 31}},   // half-tiles: 16
      {false, true, 2, {0, 15}},   // fine cells: 8
      {false, true, 1, {}},        // a one-cell drag in character mode shows nothing
  };
  for (const Case& c : cases) {
    v.VisibleLayer5(c.layer5);
    v.VisibleCharLayer(c.chars);
    Press(1);
    ASSERT_TRUE(v.Dragging());
    v.DragWidth(c.width);
    v.DragHeight(1);
    s.Compose();
    EXPECT_EQ(Columns(4, kRed), c.columns) << c.layer5 << c.chars << c.width;
    box.RaiseMouseUp(1, 0, 0, 0);
  }
}

TEST_F(Overlays, LayerMarksStackDownwardsWithoutGaps) {
  v.VisibleOnCursor(true);
  v.VisibleLayerMark(true);
  v.CursorOnX(4);
  v.CursorOnY(2);
  v.SetLayer1(4, 2, 2);
  v.SetLayer3(4, 2, 9);
  s.Compose();
  const int32_t x = 32, y = 64;  // the cursor tile on the surface
  EXPECT_EQ(At(x + 1 + 3, y + 2 + 3), s.PaletteRaw(255));       // layer 1 at y + 2
  EXPECT_EQ(At(x + 1 + 3, y + 11 + 3), s.PaletteRaw(146));      // layer 3 right below, at y + 11
  v.SetLayer2(4, 2, 10, 1);                                     // 2B in between
  s.Compose();
  EXPECT_EQ(At(x + 1 + 3, y + 11 + 3), s.PaletteRaw(31));
  EXPECT_EQ(At(x + 1 + 3, y + 20 + 3), s.PaletteRaw(146));
  v.DragWidth(2);  // the host's map view brushes more than one tile: no marks
  s.Compose();
  EXPECT_NE(At(x + 1 + 3, y + 2 + 3), s.PaletteRaw(255));
}

TEST_F(Overlays, CopiedBlockAtTheSelection) {
  v.SetPrintX(0);
  v.RefreshPrintXY();
  v.VisibleSelCursor(true);
  v.VisibleCursorBlock(true);
  v.SelectedX(1);
  v.SelectedY(1);
  v.DragWidth(3);  // wider than the block: the missing column is left out
  TileBlockLayer l1(2, 1, 4), none(2, 1, 0), l3(2, 1, 0);
  l1(1, 0) = 0;
  l3(1, 0) = 12;
  v.SetCursorBlock(l1, none, none, none, l3, {}, {-1});
  s.Compose();
  EXPECT_EQ(At(32 + 2, 32 + 2), s.Raw(29));      // tile 4's corner mark
  EXPECT_EQ(At(64 + 2, 32 + 2), 0u);             // tile 0: a black cell
  EXPECT_EQ(At(64 + 8, 32 + 8), s.Raw(84));      // the ceiling object over it
  EXPECT_EQ(At(96 + 2, 32 + 2), s.Raw(8));       // the floor beyond the block's columns
  v.EmptyCursorBlock();
  s.Compose();
  EXPECT_NE(At(64 + 2, 32 + 2), 0u);
  EXPECT_EQ(v.GetCursorBlock().Layer3, l3);  // the rest stays
}

TEST_F(Overlays, GridEveryTileUpToTheSurfaceEdge) {
  v.VisibleGrid(true);
  s.Compose();
  ASSERT_EQ(v.GetVisibleSurface().Height(), 18 * 32);
  const std::vector<int32_t> rows = Rows(5, kWhite);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), 0);
  EXPECT_EQ(rows.back(), 544);  // the line at 576 lies outside the surface
  EXPECT_EQ(rows.size(), 18u);
}

}  // namespace
}  // namespace velna
