// Paste and drop of areas and locations on an open 40 × 30 map.
#include <gtest/gtest.h>

#include "editor/mapeditor/areas/area_capture.h"
#include "editor/mapeditor/areas/area_paste.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_player.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using testing::EditorHarness;
using testing::PlacedNPC;
using testing::WriteMap;

// Checks how a copied area is pasted, floats and is dropped on the map, and how a location is
// pasted. A case fills AreaClipboard by hand, enters area mode and runs the Paste menu item, which
// leaves the area floating in AreaBuffer at the map's selected tile. MoveArea or leaving the mode
// then puts it down. AreaBuffer.X tells the state throughout: -999 after a paste, -1 when nothing
// floats.
struct AreaPaste : ::testing::Test {
  AreaPaste() {
    MapObjectPart o;
    o.LocationCount = 1;
    // Road/wall cell (12, 12) is the occupied one that the location case first tries to paste
    // onto.
    o.Locations = {{12, 12, "", "입구", ""}};
    WriteMap(h.dir, "wide.map", "넓은 들판", 40, 30, o);
    h.Start();
    EXPECT_TRUE(OpenMapFile(*h.ctx, "wide.map"));
  }
  EditorState& s() { return h.ctx->State; }
  clsLayer5& Map() { return s().MapLayer(); }
  frmMain& Main() { return h.Main(); }
  int Beeps() { return h.doubles.Desktop.beeps; }
  // A copied area of w × h tiles, floor chip `chip`, with `npcs` NPCs.
  void Copied(int32_t w, int32_t hgt, int16_t chip = 5, int npcs = 0) {
    AreaRecord a;
    a.Width = w;
    a.Height = hgt;
    for (auto* g : {&a.Layer1, &a.Layer2A, &a.Layer2B, &a.Layer2C, &a.Layer3}) g->Dim(w, hgt);
    // A tile holds two road/wall cells each way, so this grid is twice as wide and twice as high
    // as the others.
    a.Layer5.Dim(2 * w, 2 * hgt);
    for (auto& v : a.Layer1.MutableCells()) v = chip;
    if (npcs > 0) {
      a.AreaNPCs.clear();
      // NPC positions count in cells of 8 pixels, four a tile, so the NPCs stand side by side one
      // tile apart.
      for (int i = 0; i < npcs; ++i) a.AreaNPCs.push_back(PlacedNPC("n" + std::to_string(i), 4 * i, 0));
    }
    s().AreaClipboard = a;
  }
  // Points the location cursor at road/wall cell (x, y) and selects it, as a click does.
  void SelectRoadCell(int32_t x, int32_t y) {
    // Layer 5 is shown for the gesture only, so that the pointer is read in 16-pixel cells, and
    // the earlier state is put back at the end.
    const bool shown = Map().VisibleLayer5();
    Map().VisibleLayer5(true);
    // Positions are in twips, 15 a pixel: cell 12 gives (12 * 16 + 4) * 15 = 2940.
    const auto px = static_cast<float>((x * 16 + 4) * 15), py = static_cast<float>((y * 16 + 4) * 15);
    Main().picTiles->RaiseMouseMove(0, 0, px, py);
    Map().bndMouseMove(0, 0, px, py);
    Main().picTiles->RaiseMouseDown(0, 0, px, py);
    Map().VisibleLayer5(shown);
  }
  void AreaMode() {
    // The menu item toggles, so running it while checked would leave area mode and drop a floating
    // area.
    if (!Main().mnuAreaSelect->Checked()) Main().mnuAreaSelect->RunClick();
  }
  void ScrollTo(int32_t tx, int32_t ty) {
    Main().hsTiles->Value(tx * 32);
    Main().vsTiles->Value(ty * 32);
    Map().RefreshPrintXY();
  }

  EditorHarness h;
};

TEST_F(AreaPaste, PlacesTheAreaNearTheViewsCorner) {
  struct Case {
    int32_t view_x, view_y, w, hgt, want_x, want_y;
  } cases[] = {
      {0, 0, 3, 2, 2, 2},     // at the origin: tile 2
      {1, 1, 3, 2, 2, 2},     // scrolled by less than two tiles
      {10, 5, 3, 2, 11, 6},   // draw origin 9, 4 plus 2
      {30, 0, 20, 10, 17, 2}, // pulled back: 39 - 20 - 2
      {0, 0, 38, 28, 0, 0},   // would start before the map: 0
  };
  // The last case works out as 39 - 38 - 2 = -1 across and 29 - 28 - 2 = -1 down, and both are
  // raised to 0.
  for (const Case& c : cases) {
    ScrollTo(c.view_x, c.view_y);
    Copied(c.w, c.hgt);
    AreaMode();
    Main().mnuPaste->RunClick();
    EXPECT_EQ(Map().SelectedX(), c.want_x) << c.view_x << "," << c.w;
    EXPECT_EQ(Map().SelectedY(), c.want_y) << c.view_y << "," << c.hgt;
    EXPECT_EQ(s().AreaBuffer.X, -999);
    EXPECT_EQ(s().UndoRecord.UndoKind, 25);
    EXPECT_FALSE(s().UndoToggled);
    EXPECT_EQ(Main().lblNotice.Caption(), "영역을 붙여넣었습니다");
    // Without this the next case's paste would meet a floating area and only beep.
    Main().mnuAreaSelect->RunClick();  // leaving drops it
  }
}

TEST_F(AreaPaste, LargerAreaIsRefusedAndPasteOverAFloatingAreaBeeps) {
  AreaMode();
  // One column more than the map's 40 is enough for the refusal.
  Copied(41, 2);
  // The answer is queued first, because the message box opens while RunClick is still running.
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  Main().mnuPaste->RunClick();
  EXPECT_EQ(h.doubles.Boxes.Shown().back().text, "복사된 영역이 현재 맵보다 크기가 더 큽니다.");
  EXPECT_EQ(s().AreaBuffer.X, -1);
  Copied(3, 2);
  Main().mnuPaste->RunClick();
  const AreaRecord floating = s().AreaBuffer;
  // Another size and another chip, so a buffer that was overwritten after all would differ from
  // the saved copy.
  Copied(4, 4, 9);
  Main().mnuPaste->RunClick();
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(s().AreaBuffer, floating);
}

TEST_F(AreaPaste, DropWithoutMovingWritesAtThePastePosition) {
  Copied(3, 2, 7, 2);
  AreaMode();
  Main().mnuPaste->RunClick();
  // Cleared after the paste, so the flag checked below is the drop's doing.
  s().MapChanged = false;
  const int32_t npcs = s().NPCCount;
  MoveArea(*h.ctx);
  EXPECT_EQ(Map().GetLayer1(2, 2), 7);
  EXPECT_EQ(Map().GetLayer1(4, 3), 7);
  // The area covers columns 2 to 4, so tile (5, 3) is the first one beside it and keeps its floor.
  EXPECT_EQ(Map().GetLayer1(5, 3), 1);
  EXPECT_EQ(s().NPCCount, npcs + 2);
  // The drop records kind 23, the paste before it kind 25.
  EXPECT_EQ(s().UndoRecord.UndoKind, 23);
  EXPECT_EQ(s().AreaBuffer.X, -1);
  EXPECT_TRUE(s().MapChanged);
  EXPECT_EQ(Main().lblNotice.Caption(), "영역 이동 했습니다");
  // A second drop has nothing floating: nothing changes.
  s().MapChanged = false;
  MoveArea(*h.ctx);
  EXPECT_FALSE(s().MapChanged);
  EXPECT_EQ(s().NPCCount, npcs + 2);
}

TEST_F(AreaPaste, DropStaysOnTheMap) {
  Copied(3, 2, 7);
  AreaMode();
  Main().mnuPaste->RunClick();
  // From the last tile a 3 x 2 area would run off the map, so the drop moves it back to 40 - 3 =
  // 37 and 30 - 2 = 28.
  Map().SelectedX(39);
  Map().SelectedY(29);
  MoveArea(*h.ctx);
  EXPECT_EQ(Map().GetLayer1(37, 28), 7);
  EXPECT_EQ(Map().GetLayer1(39, 29), 7);
}

TEST_F(AreaPaste, UndoPasteUndo) {
  Copied(2, 2, 8);
  AreaMode();
  Main().mnuPaste->RunClick();
  Main().mnuUnDo->RunClick();
  EXPECT_EQ(s().AreaBuffer.X, -1) << "the paste is taken back";
  // A new paste has to clear UndoToggled, or the undo after it would count as the redo of the
  // first one.
  Main().mnuPaste->RunClick();
  EXPECT_EQ(s().AreaBuffer.X, -999);
  Main().mnuUnDo->RunClick();
  EXPECT_EQ(s().AreaBuffer.X, -1) << "the second undo takes back the second paste, not a redo";
  // The floor is still 1 because a floating area is not written to the map until it is dropped.
  EXPECT_EQ(Map().GetLayer1(2, 2), 1);
}

TEST_F(AreaPaste, LocationPasteOnlyOnAFreeCell) {
  Main().mnuLocationMode->RunClick();
  // The buffer's own position (0, 0) is not used: the location lands on the selected cell.
  s().LocationBuffer = {0, 0, "S", "새 입구", ""};
  SelectRoadCell(12, 12);
  ASSERT_EQ(Map().L5SelectedX(), 12);
  Main().mnuPaste->RunClick();
  EXPECT_EQ(Beeps(), 1) << "the cell has a location";
  EXPECT_EQ(s().LocationCount, 1);
  SelectRoadCell(20, 12);
  s().MapChanged = false;
  Main().mnuPaste->RunClick();
  EXPECT_EQ(s().LocationCount, 2);
  // The tag holds the location's number counted from 1, so the entry at index 1 of Locations shows
  // as 2.
  EXPECT_EQ(Map().GetTileTag(20, 12, 2), 2);
  EXPECT_EQ(s().Engine.Locations[1].CrashEvent, "새 입구");
  EXPECT_TRUE(s().MapChanged);
  EXPECT_EQ(Main().lblNotice.Caption(), "로케이션을 붙여넣었습니다");
}

TEST_F(AreaPaste, FloatingNPCPicturesOnlyOnTheNPCTab) {
  Copied(3, 2, 7, 2);
  AreaMode();
  Main().mnuPaste->RunClick();
  EXPECT_EQ(Map().GetCursorBlock().CharImageIndex.front(), -1);
  Main().TabStrip.SelectedIndex(3);
  // Builds the cursor block anew now that the NPC tab is chosen; the block made on the other tab
  // has picture index -1.
  PasteAreaBuffer(*h.ctx);
  const CursorBlock& b = Map().GetCursorBlock();
  ASSERT_EQ(b.CharPos.size(), 2u);
  EXPECT_NE(b.CharImageIndex.front(), -1);
  EXPECT_EQ(b.Layer1(2, 1), 7);
}

}  // namespace
}  // namespace velna::editor
