/*
 * Turns mouse events on the map canvas into edits. A press sets the held-button flags, handles the
 * modes that act at once, and mostly passes on to the move handler, so the first cell of a drag is
 * edited by the same path as later ones. The move handler edits a cell once per left drag by way
 * of CellHandled, and the release clears the flags and finishes fills, NPC boxes and template
 * drags. In area selection the pointer shape is also state: the size-all shape means that the
 * cursor is on the selected area, and both press and move branch on it. Painting restores lost
 * surfaces, or clears the canvas and then draws the map.
 */
#include "editor/mapeditor/canvas/map_canvas.h"

#include <QCursor>

#include <algorithm>
#include <set>

#include "editor/mapeditor/areas/area_fill.h"
#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/canvas/brush_tools.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/mapeditor/locations/map_locations.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/mapeditor/npcs/npc_templete_tree.h"
#include "editor/mapeditor/templates/map_templates.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "editor/shell/main_tabs.h"

namespace velna::editor {

namespace {

// The handlers compare Button with these by equality, so a value that combines two buttons matches
// none of them.
constexpr int16_t kLeft = 1, kRight = 2, kMiddle = 4;

// The selected node of a tree, or null.
TreeView::Node* SelectedNode(TreeView& tree) {
  // Tree nodes are numbered from 1. An index outside 1 .. Count yields null, so callers test the
  // node before reading its Image or Parent.
  const int32_t i = tree.SelectedIndex();
  return i >= 1 && i <= tree.Count() ? &tree.Nodes(i) : nullptr;
}

}  // namespace

MapCanvas::MapCanvas(EditorContext& ctx)
    : LeftButtonDown(ctx.State.Canvas.LeftDown),
      RightButtonDown(ctx.State.Canvas.RightDown),
      CellHandled(ctx.State.Canvas.CellPainted),
      ctx_(ctx) {}

// The box holds a plain pointer to this sink, so it must be taken off before the object goes. box_
// stays null on a canvas that was not bound.
MapCanvas::~MapCanvas() {
  if (box_) box_->RemoveSink(this);
}

// Only a change of shape reaches ShowPointer, so the move handler can call this on every move.
// pointer_ is updated even when no ShowPointer is set, because the area code reads it as state.
void MapCanvas::SetPointer(int16_t shape) {
  if (shape == pointer_) return;
  pointer_ = shape;
  if (ShowPointer) ShowPointer(shape);
}

void MapCanvas::picTiles_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  frmMain& m = ctx_.Forms.Get<frmMain>();
  clsLayer5& map = ctx_.State.MapLayer();
  if (Button == kLeft) LeftButtonDown = true;
  if (Button == kRight) RightButtonDown = true;
  // Undo only while there is a step to take: a disabled item's record is stale.
  if (Button == kMiddle && m.mnuUnDo->Enabled()) ctx_.Calls.mnuUnDo_Click(ctx_);

  if (map.VisibleTileTag()) {
    m.lblNotice.Caption("로케이션 위치...");
  } else if (m.mnuAreaSelect->Checked()) {
    // Location mode was tested first, so it wins over area selection, and both win over the tab's
    // own handling.
    AreaSelectPress(Button);
    UpdateEditCommands(ctx_);
  } else {
    const int32_t tab = m.TabStrip.SelectedIndex();
    TreeView::Node* node = SelectedNode(m.tvNPC);
    // With a node that is not an NPC picture selected, a left press selects on the map. It returns
    // before CellHandled is cleared and before the move handler runs, so the press itself places
    // nothing.
    if (Button == kLeft && tab == kNPCTab && node && node->Image != kNPCPicture) {
      SelectNPCAtCursor(ctx_, Shift);
      return;
    }
    if (Button == kRight && tab == kNPCTab) {
      // A right press on the NPC tab leaves the placing of a particular NPC: the tree selection
      // steps up to the parent node, and the click handler is called by hand to follow the new
      // selection.
      if (node && node->Image == kNPCPicture) {
        m.tvNPC.SelectedIndex(node->Parent);
        ctx_.Calls.tvNPC_NodeClick(ctx_);
      }
      return;
    }
    if (Button == kRight) {
      // The chip is picked only while the brush is a single cell. With a larger block, say 3 by 2,
      // the right press just brings it back to 1 by 1.
      if (map.DragWidth() == 1 && map.DragHeight() == 1) PickMapChip(ctx_, Shift);
      map.DragWidth(1);
      map.DragHeight(1);
      picTiles_MouseMove(Button, Shift, X, Y);
      return;
    }
  }
  // Clearing the flag lets the pressed cell be edited although the cursor did not change cells.
  // The move handler then sets it again, so small movements inside that cell do nothing more.
  CellHandled = false;
  picTiles_MouseMove(Button, Shift, X, Y);
}

// A button other than the left takes the selection, which is refused once VisibleOnCursor is off.
// A left press has three cases in this order: grab the area under the pointer, start a first
// selection, or put down what floats and start a new selection at the cursor.
void MapCanvas::AreaSelectPress(int16_t Button) {
  EditorState& s = ctx_.State;
  frmMain& m = ctx_.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  if (Button != kLeft) {
    if (!map.VisibleOnCursor()) {
      m.lblNotice.Caption("이미 영역이 선택되었습니다");
      ctx_.Beep();
      return;
    }
    SetPointer(kPointerHourglass);
    TakeAreaSelection(ctx_);
    SetPointer(kPointerDefault);
    return;
  }
  if (pointer_ == kPointerSizeAll) {
    // The offset keeps the area from jumping to the cursor. With its left edge at 10 and the
    // cursor at 12 the offset is 2, so moving the cursor to 20 puts the edge at 18.
    AreaGrabOffsetX = static_cast<int16_t>(map.CursorOnX() - map.SelectedX());
    AreaGrabOffsetY = static_cast<int16_t>(map.CursorOnY() - map.SelectedY());
    EnableUndoCommands(m, false, false, false);
    return;
  }
  if (!map.VisibleOnCursor() && !map.VisibleSelCursor()) {
    map.VisibleOnCursor(true);
    map.VisibleSelCursor(true);
    map.DragWidth(1);
    map.DragHeight(1);
    m.lblNotice.Caption("영역 시작점 지정...");
    return;
  }
  // AreaBuffer.X is -1 while no area is lifted; otherwise X and Y are where it was lifted from.
  // MoveArea is called only for an area that now lies somewhere else.
  const bool at_lift = map.SelectedX() == s.AreaBuffer.X && map.SelectedY() == s.AreaBuffer.Y;
  if (s.AreaBuffer.X != -1 && !at_lift)
    ctx_.Calls.MoveArea(ctx_);
  else
    m.lblNotice.Caption("영역 시작점 지정...");
  // The positions are compared afresh instead of reusing at_lift, because MoveArea may have run in
  // between.
  if (s.AreaBuffer.X != -1 && map.SelectedX() == s.AreaBuffer.X && map.SelectedY() == s.AreaBuffer.Y) {
    // Back where it was lifted: nothing moved, so no undo step.
    ctx_.Calls.ApplyUndoRecord(ctx_, s.AreaBuffer, true, true);
    s.AreaBuffer.X = -1;
  }
  // The new selection starts as one cell at the cursor. This must follow the steps above, which
  // still need the old position of the floating area.
  map.DragWidth(1);
  map.DragHeight(1);
  map.VisibleSelCursor(true);
  map.VisibleOnCursor(true);
  map.SelectedX(map.CursorOnX());
  map.SelectedY(map.CursorOnY());
  map.EmptyCursorBlock();
}

void MapCanvas::picTiles_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  EditorState& s = ctx_.State;
  frmMain& m = ctx_.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  // The view gets the position first, since everything below asks it for the cursor cell and
  // whether that cell changed.
  map.bndMouseMove(Button, Shift, X, Y);
  const bool changed = map.ChangedOnTile();
  if (changed)
    CellHandled = false;
  else if (CellHandled)
    return;

  const bool location = map.VisibleTileTag();
  const bool area_select = m.mnuAreaSelect->Checked();
  if (location || !LeftButtonDown) {
    if (RightButtonDown && !location && map.VisibleLayer5()) {
      // The right-button eraser acts on every move, not once a cell.
      const int32_t x5 = map.L5CursorOnX(), y5 = map.L5CursorOnY();
      // The cell is recorded on both sides of the write, with false before it and true after it.
      // The coordinates are read once so that both records and the write address the same cell.
      RecordUndo(ctx_, 1, x5, y5, false);
      map.SetLayer5(x5, y5, 0);
      RecordUndo(ctx_, 1, x5, y5, true);
    }
  } else if (area_select) {
    if (pointer_ == kPointerSizeAll) DragFloatingArea();
  } else {
    DispatchLeftDrag(Shift);
  }

  if (changed) {
    ShowCursorPosition(ctx_, 2);
    TreeView::Node* node = SelectedNode(m.tvNPC);
    // A drag size of 0 by 0 is what the release sets while a node other than an NPC is selected.
    // There is then no block to follow the cursor, and the redraw is spared.
    const bool nothing_to_draw = m.tvNPC.Visible() && node && node->Image != kNPCPicture &&
                                 map.DragWidth() <= 0 && map.DragHeight() <= 0;
    if (!nothing_to_draw) map.Refresh();
  }
  if (area_select) {
    // The far edge is inclusive: an area at column 5 with width 3 covers columns 5 to 7. The test
    // comes after the drag, so it uses the area's new position, and its result decides what the
    // next press or move does.
    const bool inside = !map.VisibleOnCursor() && map.SelectedX() <= map.CursorOnX() &&
                        map.CursorOnX() <= map.SelectedX() + map.DragWidth() - 1 &&
                        map.SelectedY() <= map.CursorOnY() && map.CursorOnY() <= map.SelectedY() + map.DragHeight() - 1;
    SetPointer(inside ? kPointerSizeAll : kPointerDefault);
  }
  // Set last, and only while the left button is held, so hovering does not mark a cell as handled.
  if (LeftButtonDown) CellHandled = true;
}

void MapCanvas::DragFloatingArea() {
  EditorState& s = ctx_.State;
  frmMain& m = ctx_.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  // The area is kept wholly on the map: with 50 columns and a width of 8 the left edge stops at
  // 42. An area wider than the map gives a negative difference, raised to 0 here because
  // std::clamp needs an upper bound not below the lower one.
  const int32_t max_x = std::max<int32_t>(0, map.WidthNumber() - map.DragWidth());
  const int32_t max_y = std::max<int32_t>(0, map.HeightNumber() - map.DragHeight());
  map.SelectedX(static_cast<int16_t>(std::clamp<int32_t>(map.CursorOnX() - AreaGrabOffsetX, 0, max_x)));
  map.SelectedY(static_cast<int16_t>(std::clamp<int32_t>(map.CursorOnY() - AreaGrabOffsetY, 0, max_y)));
  s.UndoRecord.UndoKind = 22;
  EnableUndoCommands(m, true, true, false);
  s.UndoToggled = false;
  m.lblNotice.Caption("영역 이동...");
}

// The order of the tests matters. On the map tab a template of several cells fails the first test
// and goes on down; the layer 5 view then claims the drag before the template branch, so templates
// are not drawn in that view.
void MapCanvas::DispatchLeftDrag(int16_t Shift) {
  EditorState& s = ctx_.State;
  frmMain& m = ctx_.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  const int32_t tab = m.TabStrip.SelectedIndex();
  const bool one_cell = map.DragWidth() == 1 && map.DragHeight() == 1;
  if (tab == kMapTab && (s.CurrentTemplete.Kind.empty() || one_cell)) {
    StampMapChip(ctx_, Shift);
  } else if (tab == kNPCTab) {
    // The NPC tab takes the drag even when the button is disabled, so no chip is stamped by
    // accident from there.
    if (m.cmdCurrentNPC.Enabled()) PutNPC(ctx_, Shift);
  } else if (map.VisibleLayer5()) {
    StampMapChip(ctx_, Shift);
  } else if (map.DragWidth() >= 2 || map.DragHeight() >= 2) {
    DrawTemplete(ctx_, Shift);
  } else {
    StampMapChip(ctx_, Shift);
  }
}

void MapCanvas::picTiles_MouseUp(int16_t Button, int16_t Shift, float /*X*/, float /*Y*/) {
  EditorState& s = ctx_.State;
  frmMain& m = ctx_.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  // Both flags drop whichever button was released, so letting go of one ends a drag made with the
  // other.
  LeftButtonDown = false;
  RightButtonDown = false;
  const int32_t tab = m.TabStrip.SelectedIndex();

  if (map.VisibleTileTag()) {
    UpdateEditCommands(ctx_);
  } else if (m.mnuAreaSelect->Checked()) {
    // The press did the work.
  } else if (Button == kLeft && !m.tvNPC.Visible()) {
    // The fill runs on release, not during the drag, and only with tool 1, off the NPC tab and
    // with the template tree hidden.
    if (s.CurrentTool == 1 && tab != kNPCTab && !m.tvTempletes.Visible()) FillArea(ctx_, Shift);
  } else if (Button == kLeft) {
    TreeView::Node* node = SelectedNode(m.tvNPC);
    const bool npc_node = node && node->Image == kNPCPicture;
    // Both sides must exceed one cell here, so a drag along a single row or column is not taken as
    // a box.
    if (node && !npc_node && map.DragWidth() > 1 && map.DragHeight() > 1) SelectNPCsInDrag(Shift);
    // Without an NPC to place, the cursor block shrinks to 0 by 0, the size the move handler
    // checks before it skips a redraw.
    if ((node && !npc_node) || s.CurrentNPC.NPCIndex == kNoNPC) {
      map.DragWidth(0);
      map.DragHeight(0);
    }
    ctx_.Calls.UpdateNPCMenuCaptions(ctx_);
  } else if (Button == kRight) {
    EndRightDrag();
  }
  map.Refresh(false);
  s.MapChipLayer().Refresh(false);
}

void MapCanvas::SelectNPCsInDrag(int16_t Shift) {
  frmMain& m = ctx_.Forms.Get<frmMain>();
  clsLayer5& map = ctx_.State.MapLayer();
  // With Shift equal to exactly 1 the earlier selection is kept and the box works on top of it.
  if (Shift != 1) ctx_.Calls.ClearNPCSelection(ctx_);
  // Only cells of the fine grid are read, and each character is added once however many
  // cells it covers.
  const int32_t fine_w = 4 * map.WidthNumber(), fine_h = 4 * map.HeightNumber();
  // The box is cut to the grid. A drag starting at -2 with width 6 gives x0 = 0 and x1 = 4, so
  // cells 0 to 3 are read.
  const int32_t x0 = std::max<int32_t>(map.DraggingStartX(), 0), y0 = std::max<int32_t>(map.DraggingStartY(), 0);
  const int32_t x1 = std::min<int32_t>(map.DraggingStartX() + map.DragWidth(), fine_w);
  const int32_t y1 = std::min<int32_t>(map.DraggingStartY() + map.DragHeight(), fine_h);
  std::set<int16_t> seen;
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      const int16_t c = map.GetChar(x, y);
      // The values -1 and 0 name no character. The set matters because the call below toggles: a
      // character covering four cells would otherwise be toggled four times.
      if (c == -1 || c == 0 || !seen.insert(c).second) continue;
      ToggleNPCSelection(ctx_, c, false);
    }
  }
  // The start is reset only after the bounds were worked out from it.
  map.DraggingStartX(-1);
  map.DraggingStartY(-1);
  ctx_.Calls.UpdateNPCMenuCaptions(ctx_);
  UpdateEditCommands(ctx_);
  // As for a click: the notice only when the box took in an NPC.
  m.lblNotice.Caption(seen.empty() ? "" : "NPC를 선택했습니다");
}

void MapCanvas::EndRightDrag() {
  EditorState& s = ctx_.State;
  frmMain& m = ctx_.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  const bool npc_tab = m.TabStrip.SelectedIndex() == kNPCTab;
  // One side above a single cell is enough, so a 3 by 1 strip becomes a template. The NPC tab and
  // the layer 5 view are left out.
  if ((map.DragWidth() > 1 || map.DragHeight() > 1) && !npc_tab && !map.VisibleLayer5()) {
    MakeMapTemplete(ctx_);
    EnableTempleteCommands(m, true);
    m.lblNotice.Caption("타일 템플릿을 만들었습니다");
    return;
  }
  if (npc_tab) return;
  EnableTempleteCommands(m, false);
  // An empty Kind means that no template is current, which sends the next left drag on the map tab
  // to StampMapChip. The tree selection steps up to the parent so that it no longer points at a
  // template.
  s.CurrentTemplete.Kind.clear();
  TreeView::Node* node = SelectedNode(m.tvTempletes);
  if (node && node->Image == kTempletePicture) m.tvTempletes.SelectedIndex(node->Parent);
}

void MapCanvas::picTiles_Click() {
  // Every completed click marks the map changed, whatever the press did.
  MarkChanged(ctx_);
}

void MapCanvas::picTiles_DblClick() {
  frmMain& m = ctx_.Forms.Get<frmMain>();
  if (m.mnuLocationMode->Checked()) {
    // The flags are dropped before the location edit starts, so the press of this double click is
    // not left recorded as held.
    LeftButtonDown = false;
    RightButtonDown = false;
    mnuEditLocation_Click(ctx_);
    return;
  }
  if (m.mnuAreaSelect->Checked()) {
    // Only a floating area is put down: a second drop would write it twice.
    if (AreaFloats(ctx_)) ctx_.Calls.MoveArea(ctx_);
    return;
  }
  if (m.TabStrip.SelectedIndex() != kNPCTab) return;
  TreeView::Node* node = SelectedNode(m.tvNPC);
  // A selected NPC picture means placing, so a double click opens the editor only from another
  // kind of node.
  if (node && node->Image != kNPCPicture && m.mnuEditNPC->Enabled()) mnuEditNPC_Click(ctx_);
}

void MapCanvas::picTiles_Paint() {
  EditorState& s = ctx_.State;
  clsDirectDraw& primary = s.PrimarySurface();
  // After a loss the surfaces are only restored and this paint draws nothing. The tile images of
  // both views are restored here too, since both draw from their own surface.
  if (primary.IsLost()) {
    primary.Restore();
    for (clsLayer5* view : {&s.MapChipLayer(), &s.MapLayer()}) view->GetTileImageSurface().Restore();
    return;
  }
  // While the position picker is up, the canvas is its business.
  if (PositionPickerShowing(ctx_)) return;
  if (!s.HasView(&s.MapLayer())) return;
  // The clear has to precede the refresh, or it would wipe the map just drawn.
  ClearMapCanvas(ctx_);
  s.MapLayer().Refresh(false);
}

void ClearMapCanvas(EditorContext& ctx) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  if (!main.picTiles) return;
  clsDirectDraw& primary = ctx.State.PrimarySurface();
  // The fill goes to the primary surface, so the clip to the picTiles window must be set first to
  // keep it inside the canvas.
  primary.ClippingHwnd(main.picTiles->hWnd());
  primary.BltColorFill(0, 0, 0, 0, 0);
}

void BindMapCanvas(EditorContext& ctx, frmMain& main) {
  // The window owns the canvas, and the callbacks below hold only a reference to it and a plain
  // pointer to the box. Both must outlive any event the box can still deliver.
  main.Canvas = std::make_unique<MapCanvas>(ctx);
  MapCanvas& canvas = *main.Canvas;
  qt::QtPictureBox* box = main.picTiles;
  canvas.ShowPointer = [box](int16_t shape) {
    if (shape == kPointerSizeAll)
      box->setCursor(Qt::SizeAllCursor);
    else if (shape == kPointerHourglass)
      box->setCursor(Qt::WaitCursor);
    else
      box->unsetCursor();
  };
  box->AddSink(&canvas);
  // Recorded so that the destructor can take the sink off again.
  canvas.box_ = box;
  box->Click = [&canvas] { canvas.picTiles_Click(); };
  box->DblClick = [&canvas] { canvas.picTiles_DblClick(); };
}

}  // namespace velna::editor
