// The map canvas's gestures, raised on the main window's picTiles as the widget raises them.
#include "editor/mapeditor/canvas/map_canvas.h"

#include <QApplication>
#include <QMouseEvent>

#include <set>

#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/shell/forms/list_controls.h"
#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

// Raises mouse events on picTiles and checks what the canvas handlers make of them in each mode:
// stamping, erasing, templates, area selection and NPC selection. The fixture turns cell numbers
// into positions and keeps a widget's order, with a move before the press and a click after the
// release. That order matters, since the handlers carry state such as LeftButtonDown and the grab
// offset from one event to the next. Shell commands are reached through the context's Calls table,
// where some cases put recorders in place of the real ones.
constexpr int16_t kLeft = 1, kRight = 2, kMiddle = 4;

// Adds single press, move and release steps to the open map. Unlike the base's drags, Release here
// also raises the click, so what a click does can be seen with these helpers only.
struct Canvas : testing::CanvasFixture {
  Canvas() {
    // Pointer shapes are collected in a list instead of being shown.
    Main().Canvas->ShowPointer = [this](int16_t shape) { pointers.push_back(shape); };
  }
  qt::QtPictureBox& Box() { return *Main().picTiles; }
  MapCanvas& Handlers() { return *Main().Canvas; }
  // Twips of the middle of a cell of `size` pixels.
  static float At(int32_t cell, int32_t size) { return static_cast<float>((cell * size + size / 2) * 15); }
  // The size picks the grid: 32 pixels for tiles, 16 for road/wall cells, 8 for NPC cells. Cell 3
  // at size 16 gives (48 + 8) * 15 = 840 twips.
  void MoveTo(int32_t x, int32_t y, int16_t button = 0, int16_t shift = 0, int32_t size = 32) {
    Box().RaiseMouseMove(button, shift, At(x, size), At(y, size));
  }
  void Press(int32_t x, int32_t y, int16_t button, int16_t shift = 0, int32_t size = 32) {
    // The pointer arrives without a button before it presses, as a real one does.
    MoveTo(x, y, 0, 0, size);
    Box().RaiseMouseDown(button, shift, At(x, size), At(y, size));
  }
  // The release and the click that follows every release.
  void Release(int32_t x, int32_t y, int16_t button, int16_t shift = 0, int32_t size = 32) {
    Box().RaiseMouseUp(button, shift, At(x, size), At(y, size));
    Box().Click();
  }
  void ClickAt(int32_t x, int32_t y, int16_t button, int16_t shift = 0) {
    Press(x, y, button, shift);
    Release(x, y, button, shift);
  }
  int Beeps() { return h.doubles.Desktop.beeps; }
  std::vector<int16_t> pointers;
};

TEST_F(Canvas, BrushStampsOncePerCellEntered) {
  Layer(0);
  Chip(4, 0);  // chip 5
  Press(2, 2, kLeft);
  EXPECT_EQ(Map().GetLayer1(2, 2), 5);
  Chip(5, 0);  // chip 6: a second stamp in the same cell would show it
  MoveTo(2, 2, kLeft);
  // 60 twips are 4 pixels, from the tile's middle at 16 to 20: the pointer moves but stays in the
  // same 32-pixel tile.
  Box().RaiseMouseMove(kLeft, 0, At(2, 32) + 60, At(2, 32) + 60);
  EXPECT_EQ(Map().GetLayer1(2, 2), 5);
  MoveTo(3, 2, kLeft);
  EXPECT_EQ(Map().GetLayer1(3, 2), 6);
  // Cleared after the stamps, so the flag below comes from the release and its click.
  s().MapChanged = false;
  Release(3, 2, kLeft);
  EXPECT_TRUE(s().MapChanged);
  EXPECT_FALSE(Handlers().LeftButtonDown);
  MoveTo(4, 2, 0);
  EXPECT_EQ(Map().GetLayer1(4, 2), 1) << "no stamp without the button";
}

TEST_F(Canvas, RightButtonErasesRoadWallOnEveryMove) {
  Layer(5);
  for (int x = 0; x < 6; ++x) Map().SetLayer5(x, 3, 1);
  Press(1, 3, kRight, 0, 16);
  EXPECT_EQ(Map().GetLayer5(1, 3), 0);
  // Put back by hand: a handler that skips a cell it has already visited, as the brush does, would
  // leave the 1 standing.
  Map().SetLayer5(1, 3, 1);
  MoveTo(1, 3, kRight, 0, 16);
  EXPECT_EQ(Map().GetLayer5(1, 3), 0) << "the eraser is not once a cell";
  MoveTo(2, 3, kRight, 0, 16);
  EXPECT_EQ(Map().GetLayer5(2, 3), 0);
  EXPECT_EQ(s().UndoRecord.UndoKind, 1);
  // The records hold the last cell erased, (2, 3), which went from 1 to 0.
  EXPECT_EQ(s().UndoRecord.CellValue, 1) << "the before-record";
  EXPECT_EQ(s().RedoRecord.UndoKind, 1);
  EXPECT_EQ(s().RedoRecord.CellValue, 0) << "the after-record";
  Release(2, 3, kRight);
  MoveTo(4, 3, 0, 0, 16);
  EXPECT_EQ(Map().GetLayer5(4, 3), 1);
}

TEST_F(Canvas, RightDragMakesATileTemplateOrDropsIt) {
  Press(2, 2, kRight);
  MoveTo(4, 3, kRight);
  Release(4, 3, kRight);
  EXPECT_EQ(s().CurrentTemplete.Kind, kMapTempleteKind);
  // Both ends count: columns 2 to 4 and rows 2 to 3 make 3 x 2 tiles.
  EXPECT_EQ(s().CurrentTemplete.Width, 3);
  EXPECT_EQ(s().CurrentTemplete.Height, 2);
  EXPECT_EQ(Notice(), "타일 템플릿을 만들었습니다");
  EXPECT_TRUE(Main().mnuTempleteAttr->Enabled());

  Layer(5);
  Press(2, 2, kRight);
  MoveTo(4, 3, kRight);
  Release(4, 3, kRight);
  // An empty Kind means that no template is in force.
  EXPECT_EQ(s().CurrentTemplete.Kind, "") << "the road/wall view makes no template and drops the current";
  EXPECT_FALSE(Main().mnuTempleteAttr->Enabled());
}

TEST_F(Canvas, RightClickPicksTheChipAndDropsTheTemplate) {
  Map().SetLayer1(6, 6, 9);
  s().CurrentTemplete.Kind = std::string(kMapTempleteKind);
  // Press and release on the same tile count as a pick; a right drag across tiles would make a
  // template.
  ClickAt(6, 6, kRight);
  EXPECT_EQ(Chips().SelectedIndex(false, -1, -1), 9);
  EXPECT_EQ(s().CurrentTemplete.Kind, "");
}

TEST_F(Canvas, LocationModePressOnlyMovesTheSelection) {
  h.ctx->Calls.mnuLocationMode_Click(*h.ctx);
  ASSERT_TRUE(Map().VisibleTileTag());
  Layer(0);
  Chip(4, 0);
  ClickAt(6, 4, kLeft);
  EXPECT_EQ(Notice(), "로케이션 위치...");
  EXPECT_EQ(Map().GetLayer1(6, 4), 1) << "nothing is stamped";
}

TEST_F(Canvas, TemplateBiggerThanOneTileIsStampedOncePerCell) {
  // Different chips on the diagonal show that the template keeps its layout and is not one chip
  // repeated.
  Map().SetLayer1(2, 2, 11);
  Map().SetLayer1(3, 3, 12);
  Press(2, 2, kRight);
  MoveTo(3, 3, kRight);
  Release(3, 3, kRight);
  ASSERT_EQ(s().CurrentTemplete.Width, 2);
  Main().TabStrip.SelectedIndex(2);
  h.ctx->Calls.TabStrip_Click(*h.ctx);
  // The cursor is given the template's size by hand before it is stamped.
  Map().DragWidth(2);
  Map().DragHeight(2);
  Press(10, 10, kLeft);
  MoveTo(10, 10, kLeft);
  EXPECT_EQ(Map().GetLayer1(10, 10), 11);
  EXPECT_EQ(Map().GetLayer1(11, 11), 12);
  // Put back by hand, so a second stamp in the same cell would bring the 11 back.
  Map().SetLayer1(10, 10, 1);
  MoveTo(10, 10, kLeft);
  EXPECT_EQ(Map().GetLayer1(10, 10), 1) << "once per cell";
  Release(10, 10, kLeft);
}

// Enters area mode and records two commands. ApplyUndoRecord only notes the X of the record it is
// given, so an area written back does not return to the map here. MoveArea counts its calls and
// sets AreaBuffer.X to -1, as a real drop leaves it; without that the handlers would go on seeing
// a floating area.
struct AreaSelect : Canvas {
  AreaSelect() {
    h.ctx->Calls.mnuAreaSelect_Click(*h.ctx);
    h.ctx->Calls.ApplyUndoRecord = [this](EditorContext&, const AreaRecord& r, bool, bool) { written_back.push_back(r.X); };
    h.ctx->Calls.MoveArea = [this](EditorContext& ctx) {
      ++moves;
      ctx.State.AreaBuffer.X = -1;
    };
  }
  std::vector<int32_t> written_back;
  int moves = 0;
};

TEST_F(AreaSelect, CompletionBackwardsOrTwiceBeepsAndAForwardOneLifts) {
  ClickAt(2, 2, kLeft);
  EXPECT_EQ(Notice(), "영역 시작점 지정...");
  // Column 1 lies left of the start column 2. Row 5 is below the start row, so going backwards on
  // one axis is enough to be refused.
  ClickAt(1, 5, kRight);
  EXPECT_EQ(Notice(), "거꾸로 선택할 수 없습니다");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(Map().VisibleOnCursor()) << "the selection stays open";
  ClickAt(4, 5, kRight);
  EXPECT_EQ(Notice(), "영역을 선택했습니다");
  // From (2, 2) to (4, 5), both ends counted, makes 3 columns and 4 rows.
  EXPECT_EQ(Map().DragWidth(), 3);
  EXPECT_EQ(Map().DragHeight(), 4);
  EXPECT_EQ(s().AreaBuffer.X, 2);
  EXPECT_EQ(s().AreaBuffer.Y, 2);
  EXPECT_FALSE(Main().mnuUnDo->Enabled());
  // The floor reads 0 because the tiles now live in AreaBuffer until they are put down or written
  // back.
  EXPECT_EQ(Map().GetLayer1(3, 3), 0) << "the rectangle is lifted off the map";
  ClickAt(6, 6, kRight);
  EXPECT_EQ(Notice(), "이미 영역이 선택되었습니다");
  EXPECT_EQ(Beeps(), 2);
  ClickAt(7, 7, kMiddle);
  EXPECT_EQ(Beeps(), 3) << "the middle button completes too";
}

TEST_F(AreaSelect, GrabbedAreaDragsClampedToTheEdgeAsKind22) {
  ClickAt(2, 2, kLeft);
  ClickAt(4, 5, kRight);
  MoveTo(3, 3);
  EXPECT_EQ(Handlers().Pointer(), kPointerSizeAll);
  Press(3, 3, kLeft);
  // The offset is the grabbed tile less the area's corner, 3 - 2 = 1 each way, and is taken off
  // the pointer's tile during the drag.
  EXPECT_EQ(Handlers().AreaGrabOffsetX, 1);
  EXPECT_EQ(Handlers().AreaGrabOffsetY, 1);
  // 19 - 1 = 18 would push the three columns past the edge, so the corner stops at 17.
  MoveTo(19, 3, kLeft);
  EXPECT_EQ(Map().SelectedX(), 20 - 3);
  // Here 0 - 1 = -1 is raised to 0, and 14 - 1 = 13 is cut to 11, the last row with room for four.
  MoveTo(0, 14, kLeft);
  EXPECT_EQ(Map().SelectedX(), 0);
  EXPECT_EQ(Map().SelectedY(), 15 - 4);
  EXPECT_EQ(Notice(), "영역 이동...");
  EXPECT_EQ(s().UndoRecord.UndoKind, 22);
  EXPECT_TRUE(Main().mnuUnDo->Enabled());
  Release(0, 14, kLeft);
  // Elsewhere a left press puts the moved area down and starts anew.
  ClickAt(19, 0, kLeft);
  EXPECT_EQ(moves, 1);
  // A moved area goes down through MoveArea; only an unmoved one is written back to where it came
  // from.
  EXPECT_TRUE(written_back.empty());
  EXPECT_EQ(Map().SelectedX(), 19);
}

TEST_F(AreaSelect, LeftPressOutsideAnUnmovedAreaWritesItBack) {
  ClickAt(2, 2, kLeft);
  ClickAt(4, 5, kRight);
  ClickAt(10, 10, kLeft);
  // The recorded 2 is the column the area was lifted from.
  EXPECT_EQ(written_back, (std::vector<int32_t>{2}));
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(s().AreaBuffer.X, -1);
  EXPECT_EQ(Map().SelectedX(), 10);
  EXPECT_EQ(Map().SelectedY(), 10);
  EXPECT_TRUE(Map().VisibleOnCursor());
}

TEST_F(AreaSelect, DoubleClickDropsOnlyAFloatingArea) {
  Box().DblClick();
  EXPECT_EQ(moves, 0) << "nothing floats";
  ClickAt(2, 2, kLeft);
  ClickAt(4, 5, kRight);
  Box().DblClick();
  // The first drop has set AreaBuffer.X to -1, which is what makes this one do nothing.
  Box().DblClick();
  EXPECT_EQ(moves, 1) << "a second double click has nothing left to drop";
}

TEST_F(Canvas, MiddleButtonUndoesOnlyWhileUndoIsEnabled) {
  int undos = 0;
  h.ctx->Calls.mnuUnDo_Click = [&](EditorContext&) { ++undos; };
  ClickAt(3, 3, kMiddle);
  EXPECT_EQ(undos, 0);
  // The menu item's enabled state is the gate, so the same click now reaches the undo command.
  EnableUndoCommands(Main(), true, true, false);
  ClickAt(3, 3, kMiddle);
  EXPECT_EQ(undos, 1);
}

TEST_F(Canvas, EveryClickMarksTheMapChanged) {
  for (int16_t button : {kLeft, kRight, kMiddle}) {
    s().MapChanged = false;
    Layer(0);
    ClickAt(30, 30, button);  // off the map: nothing is edited
    // The flag is set even where no tile can change, so after a click it proves no edit; check the
    // cells for that.
    EXPECT_TRUE(s().MapChanged) << button;
  }
}

// Shows the NPC tab with three NPCs: 1 and 2 close together, 3 far off at (40, 30). The tree's
// folder is selected rather than an NPC file, so a left drag on the canvas selects characters.
// Positions are in cells of 8 pixels, four a tile.
struct NPCDrag : Canvas {
  NPCDrag() {
    TreeView& tree = Main().tvNPC;
    tree.Clear();
    tree.Add("", "root", "NPC", 38);
    tree.Add("root", "goblin.npc", "고블린", 64);
    s().NPCs = {testing::PlacedNPC("A", 8, 8, 1, 1), testing::PlacedNPC("B", 12, 8, 2, 2),
                testing::PlacedNPC("C", 40, 30, 1, 1)};
    s().NPCCount = 3;
    // Runs after the list and its count are filled, because it enters the NPCs from them into the
    // map's character cells.
    SetupMapNPCs(*h.ctx);
    Main().TabStrip.SelectedIndex(3);
    h.ctx->Calls.TabStrip_Click(*h.ctx);
    Main().tvNPC.SelectedIndex(1);  // the folder: the canvas selects
    s().CurrentNPC.NPCIndex = kNoNPC;
    // Lets the left button stretch a rectangle. It is set last here and renewed before each later
    // drag.
    Map().DragAllow(0);
  }
  void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t shift) {
    Press(x0, y0, kLeft, shift, 8);
    MoveTo(x1, y1, kLeft, shift, 8);
    Release(x1, y1, kLeft, shift, 8);
  }
  std::set<int16_t> Selected() {
    std::set<int16_t> out;
    // Only numbers above 0 name an NPC; other entries are passed over.
    for (int16_t i : s().SelectedNPCs)
      if (i > 0) out.insert(i);
    return out;
  }
};

TEST_F(NPCDrag, SelectsEachCharacterInTheRectangleOnceAndShiftKeeps) {
  std::set<int16_t> covering;
  // Checks the setup first: GetChar gives the number of the NPC covering a cell, and the rectangle
  // dragged below must touch 1 and 2 but not 3.
  for (int y = 7; y <= 11; ++y)
    for (int x = 7; x <= 14; ++x)
      if (Map().GetChar(x, y) > 0) covering.insert(Map().GetChar(x, y));
  ASSERT_EQ(covering, (std::set<int16_t>{1, 2})) << "the fixture's two NPCs";
  Drag(7, 7, 14, 11, 0);
  EXPECT_EQ(Selected(), (std::set<int16_t>{1, 2}));
  EXPECT_EQ(Notice(), "NPC를 선택했습니다");
  EXPECT_EQ(Map().DragWidth(), 0) << "no cursor block while selecting";

  // NPC 3 lies outside the rectangle, so it can be in the result only if the earlier selection was
  // kept.
  ToggleNPCSelection(*h.ctx, 3, false);
  Map().DragAllow(0);
  Drag(7, 7, 14, 11, 1);
  EXPECT_EQ(Selected(), (std::set<int16_t>{1, 2, 3})) << "Shift keeps the earlier selection";
  Map().DragAllow(0);
  // Mask 3 contains the Shift bit, so a plain bit test would keep NPC 3 here. The selection is
  // kept for mask 1, Shift on its own.
  Drag(7, 7, 14, 11, 3);
  EXPECT_EQ(Selected(), (std::set<int16_t>{1, 2})) << "Shift + Ctrl is no Shift";
}

// A mouse event as the toolkit delivers it to the main window's picTiles.
void Send(QWidget& w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
  // The held buttons are those after the event: a press includes its own button and a release no
  // longer does. A move names no button of its own.
  QMouseEvent e(type, QPointF(at), QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

TEST_F(NPCDrag, ToolkitEventsReachTheCanvasBeforeTheView) {
  // The release's drag selection reads the drag start that the view's release resets: it
  // sees it only when the canvas hears the release first.
  qt::QtPictureBox& box = Box();
  // Widget events are in pixels, not twips: 7 * 8 + 2 = 58 lies in NPC cell 7.
  Send(box, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(7 * 8 + 2, 7 * 8 + 2));
  Send(box, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(7 * 8 + 2, 7 * 8 + 2));
  Send(box, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(14 * 8 + 2, 11 * 8 + 2));
  Send(box, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(14 * 8 + 2, 11 * 8 + 2));
  EXPECT_EQ(Selected(), (std::set<int16_t>{1, 2}));
  EXPECT_TRUE(s().MapChanged) << "the click followed the release";
}

TEST_F(NPCDrag, DragReachingPastTheMapReadsOnlyItsCells) {
  // 20 x 15 tiles: fine cells 0 .. 79 by 0 .. 59.
  Map().DraggingStartX(76);
  Map().DraggingStartY(56);
  Map().DragWidth(40);
  Map().DragHeight(40);
  // The handler is called directly on a rectangle set by hand, so no mouse move can trim it first.
  // It spans columns 76 to 115 and rows 56 to 95, of which only 76 to 79 and 56 to 59 exist.
  Handlers().picTiles_MouseUp(kLeft, 0, 0, 0);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Notice(), "") << "a box that took in no NPC says nothing of a selection";
}

}  // namespace
}  // namespace velna::editor
