// The edited layer and the drawing tools: which button drags where, by layer row and tool,
// and the palette bookmarks.
#include <gtest/gtest.h>

#include "editor/mapeditor/canvas/drawing_tools.h"
#include "editor/mapeditor/canvas/edited_layer.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

// Checks how the layer list and the drawing tool together set DragAllow and the cursor size of two
// views, the map and the chip palette, and how bookmarks move the palette's selection. Layer rows
// and tools both write to the shared EditorState and both set DragAllow, so the later choice wins:
// the bucket followed by a tile row leaves the map at 1, while the bucket chosen last leaves it at
// 255. The harness is started without opening a map.
struct LayersAndTools : ::testing::Test {
  LayersAndTools() { h.Start(); }
  frmMain& f() { return h.Main(); }
  EditorState& s() { return h.ctx->State; }
  void Tool(const char* key) { MapChipToolbar_ButtonClick(*h.ctx, *f().MapChipToolbar.Button(key)); }
  testing::EditorHarness h;
};

// Expected state after choosing the tool and then the row. DragAllow is 0 under the area-fill
// tool, which works by a left drag, 1 under the brush on tiles, where a right drag takes a
// template, and 255 for the brush on road/wall.
struct RowToolRow {
  int32_t row;
  const char* tool;
  uint8_t layer;
  bool road;
  uint8_t map_drag;
  uint8_t chips_drag;
};

TEST_F(LayersAndTools, RowTimesTool) {
  const RowToolRow rows[] = {
      {0, "tbrBrush", 0, false, 1, 0},   {0, "tbrRanger", 0, false, 0, 0},   {0, "tbrBucket", 0, false, 1, 0},
      {2, "tbrBrush", 1, false, 1, 0},   {3, "tbrRanger", 2, false, 0, 0},   {4, "tbrBucket", 3, false, 1, 0},
      {6, "tbrBrush", 4, false, 1, 0},   {8, "tbrBrush", 5, true, 255, 255}, {8, "tbrRanger", 5, true, 0, 255},
      {8, "tbrBucket", 5, true, 1, 255}, {9, "tbrBrush", 6, true, 255, 255}, {9, "tbrRanger", 6, true, 0, 255},
  };
  for (const RowToolRow& r : rows) {
    Tool(r.tool);
    // Rows 1, 5 and 7 are separators, so rows and layer codes drift apart: row 6 is layer 4 and
    // row 8 is layer 5.
    f().cmbCurrentLayer.ListIndex(r.row);
    const std::string what = "row " + std::to_string(r.row) + " with " + r.tool;
    EXPECT_EQ(s().CurrentLayer, r.layer) << what;
    EXPECT_EQ(s().MapLayer().VisibleLayer5(), r.road) << what;
    EXPECT_EQ(s().MapLayer().DragAllow(), r.map_drag) << what;
    EXPECT_EQ(s().MapChipLayer().DragAllow(), r.chips_drag) << what;
    EXPECT_EQ(s().MapLayer().DragWidth(), 1) << what;
  }
}

TEST_F(LayersAndTools, SeparatorRowsChangeNothing) {
  // One start each from the floor, the object layers and the road/wall layers.
  for (int32_t start : {0, 3, 9}) {
    f().cmbCurrentLayer.ListIndex(start);
    const uint8_t layer = s().CurrentLayer;
    const uint8_t object_mode = s().LastObjectMode;
    s().MapLayer().DragWidth(3);  // as a template leaves it
    for (int32_t separator : {1, 5, 7}) {
      // Read again for each separator, because every refusal adds one beep.
      const int beeps = h.doubles.Desktop.beeps;
      f().cmbCurrentLayer.ListIndex(separator);
      EXPECT_EQ(f().lblNotice.Caption(), "레이어가 아닙니다");
      EXPECT_EQ(h.doubles.Desktop.beeps, beeps + 1);
      EXPECT_EQ(s().CurrentLayer, layer) << separator << " from " << start;
      EXPECT_EQ(s().LastObjectMode, object_mode);
      // The list itself had already moved to the separator, so the refusal has to set it back to
      // the row it came from.
      EXPECT_EQ(f().cmbCurrentLayer.ListIndex(), start) << "back on the layer in force";
      EXPECT_EQ(s().MapLayer().DragWidth(), 3) << "no view setting changes";
    }
  }
}

TEST_F(LayersAndTools, SubModesAndMenuItems) {
  f().mnuLayer2b->RunClick();
  EXPECT_EQ(s().CurrentLayer, 3);
  // Sub-modes count from 0 within their group: layer 3 of the object layers 1 to 3 gives 2, and
  // layer 6 of the road/wall layers 5 and 6 gives 1.
  EXPECT_EQ(s().LastObjectMode, 2);
  f().mnuLayer5_2->RunClick();
  EXPECT_EQ(s().CurrentLayer, 6);
  EXPECT_EQ(s().LastRoadWallMode, 1);
  f().mnuLayer3->RunClick();
  EXPECT_EQ(s().CurrentLayer, 4);
  EXPECT_EQ(s().LastObjectMode, 2) << "the ceiling keeps both sub-modes";
  EXPECT_EQ(s().LastRoadWallMode, 1);
  EXPECT_FALSE(s().MapLayer().VisibleLayer5());
  EXPECT_EQ(f().cmbCurrentLayer.ListIndex(), 6);
}

// Expected state when the tool is chosen last, on a view already set. The reset flags tell whether
// a cursor two cells wide goes back to one.
struct ToolRow {
  const char* tool;
  bool road;
  uint8_t chips_drag, map_drag;
  bool chips_reset, map_reset;
};

TEST_F(LayersAndTools, ToolTimesRoadWall) {
  const ToolRow rows[] = {
      {"tbrBrush", false, 0, 1, false, false},  {"tbrBrush", true, 255, 255, true, true},
      {"tbrRanger", false, 0, 0, false, true},  {"tbrRanger", true, 255, 0, true, true},
      {"tbrBucket", false, 255, 255, true, true}, {"tbrBucket", true, 255, 255, true, true},
  };
  for (const ToolRow& r : rows) {
    // Set on the view directly, not through a layer row, so the drag settings checked below come
    // from the tool alone.
    s().MapLayer().VisibleLayer5(r.road);
    // Width 2 in both views makes a reset to 1 visible, and it is renewed because the tool before
    // may have reset it.
    s().MapChipLayer().DragWidth(2);
    s().MapLayer().DragWidth(2);
    Tool(r.tool);
    const std::string what = std::string(r.tool) + (r.road ? " on road/wall" : "");
    EXPECT_EQ(s().MapChipLayer().DragAllow(), r.chips_drag) << what;
    EXPECT_EQ(s().MapLayer().DragAllow(), r.map_drag) << what;
    EXPECT_EQ(s().MapChipLayer().DragWidth(), r.chips_reset ? 1 : 2) << what;
    EXPECT_EQ(s().MapLayer().DragWidth(), r.map_reset ? 1 : 2) << what;
    for (const char* key : {"tbrBrush", "tbrRanger", "tbrBucket"})
      EXPECT_EQ(f().MapChipToolbar.Button(key)->Value(), std::string(key) == r.tool ? 1 : 0) << what << " " << key;
  }
  EXPECT_EQ(s().CurrentTool, 2);
}

TEST_F(LayersAndTools, MenuToolsMoveTheMenuChecksTheToolbarDoesNot) {
  f().mnuFloodBucket->RunClick();
  EXPECT_EQ(s().CurrentTool, 2);
  EXPECT_TRUE(f().mnuFloodBucket->Checked());
  EXPECT_FALSE(f().mnuBrush->Checked());
  Tool("tbrRanger");
  EXPECT_EQ(s().CurrentTool, 1);
  // The menu check can lag behind the toolbar, so CurrentTool is the one to ask for the tool in
  // force.
  EXPECT_TRUE(f().mnuFloodBucket->Checked()) << "until the Edit menu opens again";
  f().mnuRanger->RunClick();
  EXPECT_TRUE(f().mnuRanger->Checked());
  EXPECT_FALSE(f().mnuFloodBucket->Checked());
}

TEST_F(LayersAndTools, Bookmarks) {
  clsLayer5& chips = s().MapChipLayer();
  // Set Z at (1, 2), C at (7, 3) through the menu array.
  chips.SelectedX(1);
  chips.SelectedY(2);
  // Of the five bookmarks, Z, X, C and B are entries 0, 1, 2 and 4. Running an entry stores the
  // palette's selected cell there.
  f().mnuBookmarkGo[0]->RunClick();
  chips.SelectedX(7);
  chips.SelectedY(3);
  f().mnuBookmarkGo[2]->RunClick();
  f().mnuBookMark->RunClick();
  EXPECT_EQ(f().mnuBookmarkGo[0]->Caption(), "&Z 책갈피로 설정 (현재 :1, 2)");
  EXPECT_EQ(f().mnuBookmarkGo[2]->Caption(), "&C 책갈피로 설정 (현재 :7, 3)");
  EXPECT_EQ(f().mnuBookmarkGo[4]->Caption(), "&B 책갈피로 설정 (현재 :0, 0)");
  EXPECT_EQ(s().CurrentBookmark, 0) << "storing does not move the current bookmark";

  struct Step {
    const char* key;
    int16_t current;
    int16_t x, y;
  };
  // Starting from 0, the previous bookmark wraps to 4 and the next one after 4 wraps to 0. A
  // letter button jumps, and stepping goes on from there, as from C at 2 to 3. Bookmarks not
  // stored yet lead to (0, 0).
  const Step steps[] = {
      {"tbrPrevBookMark", 4, 0, 0}, {"tbrNextBookMark", 0, 1, 2}, {"tbrBookMarkC", 2, 7, 3},
      {"tbrNextBookMark", 3, 0, 0}, {"tbrBookMarkB", 4, 0, 0},    {"tbrNextBookMark", 0, 1, 2},
  };
  for (const Step& st : steps) {
    // Widened before each step, so the return to one chip can be seen.
    chips.DragWidth(3);
    Tool(st.key);
    EXPECT_EQ(s().CurrentBookmark, st.current) << st.key;
    EXPECT_EQ(chips.SelectedX(), st.x) << st.key;
    EXPECT_EQ(chips.SelectedY(), st.y) << st.key;
    EXPECT_EQ(chips.DragWidth(), 1) << "one chip is selected";
    // The palette's scroll bar has to agree with the view after the selection has jumped.
    EXPECT_EQ(f().vsMapChips->Value(), chips.GetPrintY()) << st.key;
  }
  // A bookmark off the palette goes to the nearest cell.
  s().PaletteBookmarks[1] = {500, -4, {}};
  // A palette row has 8 chips, so column 500 is cut to 7, and row -4 is raised to 0.
  Tool("tbrBookMarkX");
  EXPECT_EQ(chips.SelectedX(), 7);
  EXPECT_EQ(chips.SelectedY(), 0);
}

}  // namespace
}  // namespace velna::editor
