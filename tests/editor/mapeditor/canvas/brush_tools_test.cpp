// The brush, the flood bucket and the map-chip pick on a small map.
#include "editor/mapeditor/canvas/brush_tools.h"

#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

using Tools = testing::CanvasFixture;
using Cells = std::array<int16_t, 5>;

// Calls StampMapChip and PickMapChip directly, after setting layer, tool and palette chip and
// pointing at a tile, so no button press is involved. The stamp follows the current tool: the
// brush writes one cell, the bucket floods a joined region and hands back to the brush, and the
// area-fill tool writes nothing. Edits leave a before-record in UndoRecord and an after-record in
// RedoRecord. Picks step through a tile's filled layers with a counter that carries over to the
// next tile.
TEST_F(Tools, BrushByShiftAndLayer) {
  // Five different values show a write to the wrong layer, and none of them equals the stamped
  // chip 5.
  const Cells start{1, 2, 3, 4, 6};
  const struct {
    uint8_t layer;
    int16_t shift;
    Cells want;
    // Kind 1 is a stamp, 2 clears one layer and 3 clears the tile. Masks 1 and 3 leave the tile as
    // it was, yet the kind reads 1.
    uint8_t kind;
  } cases[] = {
      {0, 0, {5, 2, 3, 4, 6}, 1}, {1, 0, {1, 5, 3, 4, 6}, 1}, {2, 0, {1, 2, 5, 4, 6}, 1},
      {3, 0, {1, 2, 3, 5, 6}, 1}, {4, 0, {1, 2, 3, 4, 5}, 1}, {0, 2, {0, 2, 3, 4, 6}, 2},
      {2, 2, {1, 2, 0, 4, 6}, 2}, {4, 2, {1, 2, 3, 4, 0}, 2}, {0, 4, {0, 0, 0, 0, 0}, 3},
      {3, 4, {0, 0, 0, 0, 0}, 3}, {0, 3, start, 1},           {2, 1, start, 1},
  };
  Chip(4, 0);  // chip 5
  for (const auto& c : cases) {
    SetCell(3, 2, start);
    // Road/wall cell (6, 4) is the upper left quarter of tile (3, 2), right under the stamp.
    Map().SetLayer5(6, 4, 1);
    Layer(c.layer);
    Tile(3, 2);
    StampMapChip(*h.ctx, c.shift);
    const std::string what = "layer " + std::to_string(c.layer) + " shift " + std::to_string(c.shift);
    EXPECT_EQ(Cell(3, 2), c.want) << what;
    EXPECT_EQ(Map().GetLayer5(6, 4), 1) << what << ": road/wall cells stay";
    EXPECT_EQ(s().UndoRecord.UndoKind, c.kind) << what;
    EXPECT_EQ(Notice(), "찍기...") << what;
    EXPECT_EQ(Cell(4, 2), (Cells{1, 0, 0, 0, 0})) << what << ": the neighbour is untouched";
    if (c.shift == 0 || c.shift == 2) {
      // Layer codes 0 to 4 run in the order of Cells, so the code serves as the index of the value
      // before and after.
      EXPECT_EQ(s().UndoRecord.CellValue, start[c.layer]) << what;
      EXPECT_EQ(s().RedoRecord.UndoKind, c.kind) << what << ": the after-record";
      EXPECT_EQ(s().RedoRecord.CellValue, c.want[c.layer]) << what;
    }
    if (c.shift == 4) {
      // Alt records the other layers too: 2B is kept although the edited layer is 0 or 3.
      EXPECT_EQ(s().UndoRecord.Cell2B, 3) << what;
    }
  }
}

TEST_F(Tools, BrushOnRoadWallLayersWritesItsValueAlsoWithCtrl) {
  Chip(4, 0);
  for (const uint8_t layer : {uint8_t{5}, uint8_t{6}})
    for (const int16_t shift : {int16_t{0}, int16_t{2}}) {
      Map().SetLayer5(7, 5, 0);
      Layer(layer);
      // Cell (7, 5) lies in tile (3, 2), so a record that named the tile would fail the X and Y
      // checks below.
      RoadCell(7, 5);
      StampMapChip(*h.ctx, shift);
      EXPECT_EQ(Map().GetLayer5(7, 5), layer == 5 ? 1 : 2) << int(layer) << " " << shift;
      EXPECT_EQ(s().UndoRecord.X, 7) << "the record names the road/wall cell";
      EXPECT_EQ(s().UndoRecord.Y, 5);
      EXPECT_EQ(s().UndoRecord.CellValue, 0);
      EXPECT_EQ(Cell(3, 2)[0], 1) << "the tile under it keeps its floor";
    }
}

TEST_F(Tools, AreaFillToolStampsNothing) {
  Tool("tbrRanger");
  Chip(4, 0);
  Tile(3, 2);
  StampMapChip(*h.ctx, 0);
  EXPECT_EQ(Cell(3, 2)[0], 1);
  EXPECT_EQ(s().UndoRecord.UndoKind, 0);
}

TEST_F(Tools, BucketRefusals) {
  const struct {
    const char* what;
    uint8_t layer;
    // Column 0 is chip 1, which is already the floor of the tile pointed at.
    int16_t chip_x;
    const char* notice;
    // The road/wall refusal keeps the bucket, 2, while the other two go back to the brush, 0.
    uint8_t tool_after;
  } cases[] = {
      {"road/wall view", 5, 4, "길/벽 모드에서는 안됩니다", 2},
      {"object layer", 2, 4, "개체 레이어는 못합니다", 0},
      {"the same chip", 0, 0, "대상과 원본이 같습니다", 0},
  };
  for (const auto& c : cases) {
    h.doubles.Desktop.beeps = 0;
    // Marks that a refusal has to leave standing; they differ, so copying one record over the
    // other would show as well.
    s().UndoRecord.UndoKind = 7;
    s().RedoRecord.UndoKind = 9;
    Layer(c.layer);
    Tool("tbrBucket");
    Chip(c.chip_x, 0);
    Tile(2, 2);
    StampMapChip(*h.ctx, 0);
    EXPECT_EQ(Notice(), c.notice) << c.what;
    EXPECT_EQ(h.doubles.Desktop.beeps, 1) << c.what;
    EXPECT_EQ(s().CurrentTool, c.tool_after) << c.what;
    EXPECT_EQ(Cell(2, 2)[0], 1) << c.what;
    EXPECT_EQ(s().UndoRecord.UndoKind, 7) << c.what << ": no before-record";
    EXPECT_EQ(s().RedoRecord.UndoKind, 9) << c.what << ": no after-record";
  }
}

TEST_F(Tools, BucketFillsTheJoinedRegionAndReturnsToTheBrush) {
  // A full column of chip 7 splits the map: a fill from (1, 1) may change columns 0 to 3, and
  // columns 5 to 19 keep chip 1.
  for (int32_t y = 0; y < 15; ++y) Map().SetLayer1(4, y, 7);
  s().MapChanged = false;
  for (const bool ceiling : {false, true}) {
    if (ceiling)
      for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x) Map().SetLayer3(x, y, x == 4 ? 7 : 1);
    Layer(ceiling ? 4 : 0);
    // Chosen anew in each pass, since a fill returns to the brush.
    Tool("tbrBucket");
    Chip(0, 1);  // chip 9
    Tile(1, 1);
    StampMapChip(*h.ctx, 0);
    for (int32_t y = 0; y < 15; ++y)
      for (int32_t x = 0; x < 20; ++x) {
        const int16_t v = ceiling ? Map().GetLayer3(x, y) : Map().GetLayer1(x, y);
        ASSERT_EQ(v, x < 4 ? 9 : x == 4 ? 7 : 1) << x << "," << y << (ceiling ? " ceiling" : " floor");
      }
    EXPECT_EQ(Notice(), "홍수 양동이를 사용했습니다");
    EXPECT_EQ(s().CurrentTool, 0);
    EXPECT_EQ(s().UndoRecord.UndoKind, 5);
    // The ceiling pass uses the record's Layer1 as well: by then the floor at (0, 0) is 9, so the
    // 1 found here is the ceiling's.
    EXPECT_EQ(s().UndoRecord.Layer1.Get(0, 0), 1) << "the whole layer before";
    EXPECT_EQ(s().RedoRecord.Layer1.Get(0, 0), 9) << "and after";
    EXPECT_TRUE(s().MapChanged);
  }
  // Ctrl empties the region.
  Layer(0);
  Tool("tbrBucket");
  Tile(0, 0);
  // Chip 9 is still chosen and equals the region's floor. That is refused for a fill but not for
  // clearing.
  StampMapChip(*h.ctx, 2);
  EXPECT_EQ(Map().GetLayer1(3, 14), 0);
  EXPECT_EQ(Map().GetLayer1(4, 14), 7);
}

TEST_F(Tools, PickCyclesThroughTheTilesLayers) {
  s().MapChipCount = 32;
  s().MapChipPrimaryLayer.assign(33, 0);
  s().MapChipPrimaryLayer[10] = 2;
  SetCell(6, 3, {1, 0, 10, 0, 0});
  Tile(6, 3);
  // The tile has chips in floor and 2B only, and empty layers are skipped, so the picks alternate
  // between chip 1 and chip 10 (column 1, row 1). With Shift the chip changes but the edited layer
  // stays 0.
  const struct {
    int16_t shift;
    int16_t column, row;
    uint8_t layer;
  } picks[] = {{0, 0, 0, 0}, {0, 1, 1, 2}, {0, 0, 0, 0}, {1, 1, 1, 0}, {1, 0, 0, 0}};
  for (const auto& p : picks) {
    PickMapChip(*h.ctx, p.shift);
    EXPECT_EQ(Chips().SelectedX(), p.column);
    EXPECT_EQ(Chips().SelectedY(), p.row);
    EXPECT_EQ(s().CurrentLayer, p.layer) << "Shift " << p.shift;
  }
  // The counter goes on where it was on another tile.
  SetCell(7, 3, {3, 0, 0, 0, 12});
  Tile(7, 3);
  // The last pick was the floor, so the search goes on above it and finds 12, which is 8 * 1 + 3 +
  // 1. Starting over would give chip 3 at column 2, row 0.
  PickMapChip(*h.ctx, 0);
  EXPECT_EQ(Chips().SelectedX(), 3) << "after the floor comes the ceiling";
  EXPECT_EQ(Chips().SelectedY(), 1);
}

TEST_F(Tools, PickDoesNothingOnAnEmptyTileOrInTheRoadWallView) {
  SetCell(6, 3, {0, 0, 0, 0, 0});
  Chip(5, 2);
  Tile(6, 3);
  PickMapChip(*h.ctx, 0);
  EXPECT_EQ(Chips().SelectedX(), 5);
  // Now the tile has a chip, so it is the road/wall view that stops the pick; chip 4 would have
  // selected column 3.
  SetCell(6, 3, {4, 0, 0, 0, 0});
  Layer(5);
  Tile(6, 3);
  PickMapChip(*h.ctx, 0);
  EXPECT_EQ(Chips().SelectedX(), 5);
  EXPECT_EQ(s().PickCycle, 0);
}

}  // namespace
}  // namespace velna::editor
