/*
 * Switches area-select mode on and off and lifts a rectangle of map cells into s.AreaBuffer, where
 * it floats over the map until it is put down. TakeAreaSelection copies the cells, clears them
 * from the map and has PasteAreaBuffer show them; leaving the mode calls MoveArea to set them
 * down. No single flag says that an area floats: AreaFloats reads it from the mode's menu check,
 * the view's two cursor flags and AreaBuffer.X (-1 for none), so code that changes one must keep
 * the others in step.
 */
#include "editor/mapeditor/areas/area_selection.h"

#include <QCursor>
#include <algorithm>

#include "editor/mapeditor/areas/area_capture.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::editor {

namespace {

// The controls that act on the map outside the mode.
void EnableOutsideSelection(frmMain& m, bool enabled) {
  m.picMapChips->setEnabled(enabled);
  m.tvTempletes.Enabled(enabled);
  m.tvNPC.Enabled(enabled);
  m.TabStrip.Enabled(enabled);
  for (MenuItem* item : {m.mnuMapDesign, m.mnuTemplete, m.mnuNPCArrange, m.mnuLayer1, m.mnuLayer2Flat, m.mnuLayer2a,
                         m.mnuLayer2b, m.mnuLayer3, m.mnuLayer5})
    item->Enabled(enabled);
  m.cmdCurrentNPC.Enabled(enabled);
  m.cmbCurrentLayer.Enabled(enabled);
  m.MapChipToolbar.Enabled(enabled);
  m.TempleteToolbar.Enabled(enabled);
  m.NPCToolBar.Enabled(enabled);
}

void PressSelectButton(frmMain& m, bool pressed) {
  if (ToolbarButton* b = m.Toolbar.Button("tbrSelectMode")) b->Value(pressed ? 1 : 0);
}

}  // namespace

void HideFloatingArea(EditorState& s, clsLayer5& map) {
  map.DragWidth(0);
  map.DragHeight(0);
  map.VisibleSelCursor(false);
  map.VisibleOnCursor(false);
  map.EmptyCursorBlock();
  s.AreaBuffer.X = -1;
}

bool AreaFloats(EditorContext& ctx) {
  clsLayer5& map = ctx.State.MapLayer();
  return ctx.Forms.Get<frmMain>().mnuAreaSelect->Checked() && !map.VisibleOnCursor() && map.VisibleSelCursor() &&
         ctx.State.AreaBuffer.X != -1;
}

void mnuAreaSelect_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  auto& kept = s.EditModes.AreaSelect;
  // Location mode is ended first, so that the values kept below are not the ones it had set.
  if (m.mnuLocationMode->Checked()) ctx.Calls.mnuLocationMode_Click(ctx);
  const bool entering = !m.mnuAreaSelect->Checked();
  PressSelectButton(m, entering);

  if (entering) {
    m.mnuAreaSelect->Checked(true);
    // Must be read before SetMainCaption replaces it, as leaving the mode writes it back.
    kept.Caption = m.Caption();
    SetMainCaption(ctx, "영역 선택", "Map");
    kept.VisibleLayer5 = map.VisibleLayer5();
    kept.DragWidth = map.DragWidth();
    kept.DragHeight = map.DragHeight();
    kept.DragAllow = map.DragAllow();
    map.VisibleLayer5(false);
    map.VisibleSelCursor(true);
    map.VisibleCharLayer(false);
    map.DragWidth(1);
    map.DragHeight(1);
    map.DragAllow(255);
    map.SelectColor(0x00FF00);
    map.CursorColor(0xFF00FF);
    map.SkipSel(true);
    map.VisibleCursorBlock(true);
    map.EmptyCursorBlock();
    EnableOutsideSelection(m, false);
  } else {
    m.mnuAreaSelect->Checked(false);
    m.Caption(kept.Caption);
    // AreaFloats would answer false here because the menu check is already off, so its other tests
    // are repeated. MoveArea has to run before HideFloatingArea, which empties the cursor block
    // and sets X to -1.
    if (!map.VisibleOnCursor() && map.VisibleSelCursor() && s.AreaBuffer.X != -1) ctx.Calls.MoveArea(ctx);
    HideFloatingArea(s, map);
    map.VisibleLayer5(kept.VisibleLayer5);
    map.DragWidth(kept.DragWidth);
    map.DragHeight(kept.DragHeight);
    map.DragAllow(kept.DragAllow);
    map.VisibleOnCursor(true);
    map.SkipSel(false);
    map.CursorColor(0x0000FF);
    map.VisibleCursorBlock(false);
    m.picTiles->unsetCursor();
    ctx.Calls.TabStrip_Click(ctx);
    EnableOutsideSelection(m, true);
  }
  EnableUndoCommands(m, false, false, false);
  ctx.Calls.ClearNPCSelection(ctx);
  UpdateEditCommands(ctx);
  map.Refresh();
}

void TakeAreaSelection(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  if (AreaFloats(ctx)) {
    m.lblNotice.Caption("이미 영역이 선택되었습니다");
    ctx.Beep();
    return;
  }
  const int32_t X = map.SelectedX(), Y = map.SelectedY();
  // Both end cells count: a corner at 3 and a cursor at 5 give a width of 3, while a cursor at 2
  // gives 0 and is refused below.
  int32_t W = map.CursorOnX() - X + 1, H = map.CursorOnY() - Y + 1;
  if (W < 1 || H < 1 || X < 0 || Y < 0 || X >= map.WidthNumber() || Y >= map.HeightNumber()) {
    m.lblNotice.Caption("거꾸로 선택할 수 없습니다");
    ctx.Beep();
    return;
  }
  // The area floats only where it can be put down again: wholly on the map.
  W = std::min<int32_t>(W, map.WidthNumber() - X);
  // With 100 rows, a start row of 98 and a height of 5 leave 2.
  H = std::min<int32_t>(H, map.HeightNumber() - Y);
  ctx.Hourglass(true);
  map.VisibleOnCursor(false);
  map.DragWidth(static_cast<int16_t>(W));
  map.DragHeight(static_cast<int16_t>(H));
  // The cells must be in the buffer before ClearMapArea empties them on the map.
  CopyAreaToBuffer(ctx, s.AreaBuffer, X, Y, W, H);
  s.AreaBuffer.X = X;
  s.AreaBuffer.Y = Y;
  ClearMapArea(ctx, X, Y, W, H);
  ctx.Calls.PasteAreaBuffer(ctx);
  EnableUndoCommands(m, false, false, false);
  s.UndoToggled = false;
  // Copied after X and Y are set, so the record carries the place the cells were lifted from.
  s.UndoRecord = s.AreaBuffer;
  ctx.Hourglass(false);
  m.lblNotice.Caption("영역을 선택했습니다");
  // The lifted cells are gone from the map until the area is put down.
  MarkChanged(ctx);
}

void mnuSelectAll_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  // The click toggles, so calling it inside the mode would end the mode instead.
  if (!m.mnuAreaSelect->Checked()) mnuAreaSelect_Click(ctx);
  map.SelectedX(0);
  map.SelectedY(0);
  // The last column, so a map 100 wide gives 99 - 0 + 1 = 100 cells in TakeAreaSelection.
  map.CursorOnX(static_cast<int16_t>(map.WidthNumber() - 1));
  map.CursorOnY(static_cast<int16_t>(map.HeightNumber() - 1));
  TakeAreaSelection(ctx);
  UpdateEditCommands(ctx);
  map.Refresh();
  m.picTiles->setCursor(Qt::SizeAllCursor);
}

}  // namespace velna::editor
