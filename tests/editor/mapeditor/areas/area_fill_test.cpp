// The area-fill tool on rectangles dragged over a small map.
#include "editor/mapeditor/areas/area_fill.h"

#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

using Fill = testing::CanvasFixture;
using Cells = std::array<int16_t, 5>;

// Fills rectangles by simulated drags on the fixture's 20 x 15 map, whose floor is chip 1, and
// reads back tiles, notices and undo state. Layer, tool and palette block are chosen before the
// drag, because its release already fills with modifier mask 0. Cases that call FillArea
// afterwards act on the same rectangle again with a mask of their own: 1 takes in the inside of a
// road/wall rectangle, 2 clears the current layer and 4 clears whole tiles.
TEST_F(Fill, SingleChipFillsTheCurrentLayerOfTheRectangle) {
  Layer(3);
  Tool("tbrRanger");
  Chip(6, 0);  // chip 7
  // The canvas's release fills the rectangle just dragged.
  DragTiles(2, 3, 5, 5);
  // Both end tiles count: 5 - 2 + 1 = 4 columns and 5 - 3 + 1 = 3 rows, hence the 12 tiles below.
  ASSERT_EQ(Map().DragWidth(), 4);
  ASSERT_EQ(Map().DragHeight(), 3);
  int32_t filled = 0;
  // Counting over the whole map also catches a tile written outside the rectangle.
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 20; ++x) filled += Map().GetLayer2C(x, y) == 7;
  EXPECT_EQ(filled, 12);
  EXPECT_EQ(Map().GetLayer2C(2, 3), 7);
  EXPECT_EQ(Map().GetLayer2C(5, 5), 7);
  EXPECT_EQ(Notice(), "영역을 채웠습니다");
  EXPECT_EQ(s().CurrentTool, 1) << "the tool stays";
  EXPECT_TRUE(Map().NextStopDragging());
  EXPECT_EQ(s().UndoRecord.UndoKind, 4);
  EXPECT_EQ(s().UndoRecord.Layer2C.Get(0, 0), 0);
  // Record grids count from the rectangle's corner, so (3, 2) is map tile (5, 5); map tile (3, 2)
  // itself lies above the rectangle.
  EXPECT_EQ(s().RedoRecord.Layer2C.Get(3, 2), 7);
}

TEST_F(Fill, ChipBlockIsTiledEachChipIntoItsPrimaryLayer) {
  s().MapChipCount = 32;
  // The table is indexed by chip number from 1, so 32 chips need 33 entries.
  s().MapChipPrimaryLayer.assign(33, 0);
  s().MapChipPrimaryLayer[1] = 0;   // floor
  s().MapChipPrimaryLayer[2] = 1;   // 2A
  s().MapChipPrimaryLayer[9] = 4;   // ceiling
  s().MapChipPrimaryLayer[10] = 255;  // none
  Tool("tbrRanger");
  Chip(0, 0);
  // Chip() sets the block back to 1 x 1, so the size has to follow it. The block is now chips 1, 2
  // over 9, 10.
  Chips().DragWidth(2);
  Chips().DragHeight(2);
  DragTiles(1, 1, 5, 3);
  ASSERT_EQ(Map().DragWidth(), 5);
  FillArea(*h.ctx, 0);
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t i = 0; i < 5; ++i) {
      // The block repeats from the rectangle's corner: tile (5, 3) has offset (4, 2), both even,
      // and gets chip 1 from a copy cut off at the edge. Chip 1 equals the floor already there,
      // and chip 10 has no layer, so both leave their tiles looking untouched.
      const bool left = i % 2 == 0, top = j % 2 == 0;
      const Cells want = top ? (left ? Cells{1, 0, 0, 0, 0} : Cells{1, 2, 0, 0, 0})
                             : (left ? Cells{1, 0, 0, 0, 9} : Cells{1, 0, 0, 0, 0});
      EXPECT_EQ(Cell(1 + i, 1 + j), want) << i << "," << j;
    }
  EXPECT_EQ(Cell(6, 1), (Cells{1, 0, 0, 0, 0}));
}

TEST_F(Fill, BlockChipPastTheRegisteredChipsIsNotWritten) {
  s().MapChipCount = 1;
  // Chip 2 has a layer entry here, so it is the chip count of 1 that keeps it off the map.
  s().MapChipPrimaryLayer.assign(33, 1);
  Tool("tbrRanger");
  Chip(0, 0);
  Chips().DragWidth(2);
  Chips().DragHeight(1);
  DragTiles(0, 0, 1, 0);
  FillArea(*h.ctx, 0);
  EXPECT_EQ(Cell(0, 0), (Cells{1, 1, 0, 0, 0}));
  EXPECT_EQ(Cell(1, 0), (Cells{1, 0, 0, 0, 0}));
}

// A game without mapchips.inf: no chip of the block has a layer, so nothing can be filled.
TEST_F(Fill, BlockWithoutLayersFillsNothingSaysSoAndKeepsNoUndo) {
  s().MapChipCount = 0;
  s().MapChipPrimaryLayer.clear();
  s().MapChanged = false;
  Tool("tbrRanger");
  Chip(0, 0);
  Chips().DragWidth(2);
  Chips().DragHeight(2);
  const uint8_t undo_kind = s().UndoRecord.UndoKind;
  const bool undo_menu = h.Main().mnuUnDo->Enabled();
  DragTiles(1, 1, 4, 3);
  EXPECT_EQ(Notice(), "맵칩에 기본 레이어가 없습니다");
  EXPECT_EQ(Cell(1, 1), (Cells{1, 0, 0, 0, 0}));
  EXPECT_EQ(s().UndoRecord.UndoKind, undo_kind) << "no undo record";
  EXPECT_EQ(h.Main().mnuUnDo->Enabled(), undo_menu);
  EXPECT_FALSE(s().MapChanged);
  EXPECT_TRUE(Map().NextStopDragging()) << "the drag rectangle ends all the same";

  // One chip of the block with a layer is a fill.
  s().MapChipCount = 32;
  s().MapChipPrimaryLayer.assign(33, 255);
  // Of chips 1, 2, 9 and 10 only chip 2 can be written, which puts it at offset (1, 0), tile (2,
  // 1).
  s().MapChipPrimaryLayer[2] = 1;
  DragTiles(1, 1, 4, 3);
  EXPECT_EQ(Notice(), "영역을 채웠습니다");
  EXPECT_EQ(Cell(2, 1), (Cells{1, 2, 0, 0, 0}));
  EXPECT_EQ(s().UndoRecord.UndoKind, 4);
  EXPECT_TRUE(s().MapChanged);
}

TEST_F(Fill, CtrlClearsTheCurrentLayerAltTheWholeTiles) {
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 20; ++x) SetCell(x, y, {1, 2, 3, 4, 5});
  // Road/wall cells are half a tile wide, so (4, 4) lies in tile (2, 2), inside the rectangle
  // cleared below.
  Map().SetLayer5(4, 4, 1);
  Layer(2);
  Tool("tbrRanger");
  DragTiles(1, 1, 3, 2);
  FillArea(*h.ctx, 2);
  EXPECT_EQ(Cell(2, 2), (Cells{1, 2, 0, 4, 5}));
  EXPECT_EQ(Cell(4, 2), (Cells{1, 2, 3, 4, 5}));
  EXPECT_EQ(Notice(), "영역을 지웠습니다");
  DragTiles(1, 1, 3, 2);
  FillArea(*h.ctx, 4);
  EXPECT_EQ(Cell(2, 2), (Cells{0, 0, 0, 0, 0}));
  EXPECT_EQ(Map().GetLayer5(4, 4), 1) << "road/wall cells stay";
  EXPECT_EQ(Notice(), "영역 안을 전부 지웠습니다");
}

TEST_F(Fill, RoadWallOutlineOrWholeRectangle) {
  const struct {
    uint8_t layer;
    int16_t shift;
    int32_t cells;
    uint8_t value;
  } cases[] = {{5, 0, 16, 1}, {5, 1, 24, 1}, {6, 0, 16, 2}, {6, 1, 24, 2}};
  for (const auto& c : cases) {
    // The road/wall grid has two cells a tile each way, 40 x 30, and is emptied so that no case
    // counts the cells of the one before.
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) Map().SetLayer5(x, y, 0);
    Layer(c.layer);
    Tool("tbrRanger");
    DragRoadCells(3, 2, 8, 5);
    ASSERT_EQ(Map().DragWidth(), 6);
    ASSERT_EQ(Map().DragHeight(), 4);
    // The outline of 6 x 4 cells is 2 * 6 + 2 * 4 - 4 = 16. Mask 1 adds the 4 x 2 inner cells,
    // which makes 24.
    FillArea(*h.ctx, c.shift);
    int32_t set = 0;
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        const uint8_t v = Map().GetLayer5(x, y);
        if (v == 0) continue;
        ++set;
        EXPECT_EQ(v, c.value);
        EXPECT_TRUE(x >= 3 && x <= 8 && y >= 2 && y <= 5) << x << "," << y;
      }
    EXPECT_EQ(set, c.cells) << int(c.layer) << " shift " << c.shift;
    EXPECT_EQ(Map().GetLayer5(5, 3), c.shift == 1 ? c.value : 0) << "an inner cell";
  }
}

TEST_F(Fill, AltInTheRoadWallViewIsRefused) {
  Layer(5);
  Tool("tbrRanger");
  DragRoadCells(3, 2, 8, 5);
  // Zeroed after the drag, whose release runs a fill of its own, so the check below speaks for the
  // refused call alone.
  s().UndoRecord.UndoKind = 0;
  FillArea(*h.ctx, 4);
  EXPECT_EQ(Notice(), "길/벽 모드에서는 안됩니다");
  EXPECT_EQ(h.doubles.Desktop.beeps, 1);
  EXPECT_EQ(s().UndoRecord.UndoKind, 0) << "no records";
  EXPECT_EQ(Cell(2, 2), (Cells{1, 0, 0, 0, 0}));
}

TEST_F(Fill, RangerMenuChecksItselfAndChoosesTheTool) {
  mnuRanger_Click(*h.ctx);
  EXPECT_TRUE(Main().mnuRanger->Checked());
  EXPECT_FALSE(Main().mnuBrush->Checked());
  EXPECT_EQ(s().CurrentTool, 1);
  EXPECT_EQ(Map().DragAllow(), 0);
}

}  // namespace
}  // namespace velna::editor
