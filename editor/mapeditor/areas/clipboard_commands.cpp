/*
 * Copies, cuts and deletes whichever object the current mode points at; the character tab counts
 * when neither location nor area-select mode is on. Each kind has its own buffer in EditorState
 * (LocationBuffer, AreaClipboard, NPCClipboard), so copying one leaves the others. Cutting an area
 * or an NPC is a copy followed by mnuDelete_Click, in that order because the delete ends the
 * floating area or the selection that the copy reads.
 */
#include "editor/mapeditor/areas/clipboard_commands.h"

#include <vector>

#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// The index of the location on the selected road/wall cell, -1 when none.
int32_t SelectedLocation(EditorContext& ctx) {
  EditorState& s = ctx.State;
  clsLayer5& map = s.MapLayer();
  const int32_t hx = map.L5SelectedX(), hy = map.L5SelectedY();
  // The road/wall grid has two cells per map cell each way, so a map 100 wide allows 0 to 199.
  if (hx < 0 || hy < 0 || hx >= 2 * map.WidthNumber() || hy >= 2 * map.HeightNumber()) return -1;
  const int16_t t = map.GetTileTag(hx, hy, 2);
  // Tags count from 1, so tag 1 is index 0 and anything below 1 means no location. The tag must
  // fit both the count and the list before it is used as an index.
  if (t < 1 || t > s.LocationCount || static_cast<size_t>(t) > s.Engine.Locations.size()) return -1;
  return t - 1;
}

// The selected NPC numbers that name a placed NPC.
std::vector<int16_t> SelectedNPCNumbers(const EditorState& s) {
  // Drops the -999 that mnuDelete_Click leaves in the list for no selection, and numbers past the
  // count or the list.
  std::vector<int16_t> out;
  for (int16_t n : s.SelectedNPCs)
    if (n >= 1 && n <= s.NPCCount && static_cast<size_t>(n) <= s.NPCs.size()) out.push_back(n);
  return out;
}

bool OnCharacterTab(EditorContext& ctx) { return ctx.Forms.Get<frmMain>().TabStrip.SelectedIndex() == 3; }

}  // namespace

void mnuCopy_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (m.mnuLocationMode->Checked()) {
    const int32_t i = SelectedLocation(ctx);
    if (i < 0) return;
    s.LocationBuffer = s.Engine.Locations[static_cast<size_t>(i)];
    m.lblNotice.Caption("로케이션을 복사했습니다");
  } else if (m.mnuAreaSelect->Checked()) {
    if (!AreaFloats(ctx)) return;
    s.AreaClipboard = s.AreaBuffer;
    m.lblNotice.Caption("영역을 복사했습니다");
  } else if (OnCharacterTab(ctx)) {
    const auto numbers = SelectedNPCNumbers(s);
    // Exactly one NPC can be copied, and the raw list must hold it alone: 4 beside -999 copies
    // nothing.
    if (numbers.size() != 1 || s.SelectedNPCs.size() != 1) return;
    s.NPCClipboard = s.NPCs[static_cast<size_t>(numbers.front() - 1)];
    m.lblNotice.Caption("NPC를 복사했습니다");
  }
}

void mnuCut_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (m.mnuLocationMode->Checked()) {
    const int32_t i = SelectedLocation(ctx);
    if (i < 0) return;
    s.LocationBuffer = s.Engine.Locations[static_cast<size_t>(i)];
    // Removed here and not through mnuDelete_Click, which would ask for confirmation. The copy
    // comes first because i is the location's index before the removal.
    ctx.Calls.RemoveLocation(ctx, i);
    MarkChanged(ctx);
    UpdateEditCommands(ctx);
    m.lblNotice.Caption("로케이션을 잘라냈습니다");
  } else if (m.mnuAreaSelect->Checked()) {
    if (!AreaFloats(ctx)) return;
    mnuCopy_Click(ctx);
    mnuDelete_Click(ctx);
    m.picTiles->unsetCursor();
    m.lblNotice.Caption("영역을 잘라냈습니다");
  } else if (OnCharacterTab(ctx)) {
    if (SelectedNPCNumbers(s).empty()) return;
    mnuCopy_Click(ctx);
    mnuDelete_Click(ctx);
    m.lblNotice.Caption("NPC를 잘라냈습니다");
  }
}

void mnuDelete_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  s.UndoToggled = false;
  if (m.mnuLocationMode->Checked()) {
    const int32_t i = SelectedLocation(ctx);
    if (i < 0) return;
    const ui::MsgAnswer a = ctx.Boxes().Show("선택한 로케이션을 삭제하시겠습니까?", ui::MsgIcon::Question,
                                             ui::MsgButtons::YesNo, kEditorTitle);
    if (a != ui::MsgAnswer::Yes) return;
    ctx.Calls.RemoveLocation(ctx, i);
    MarkChanged(ctx);
    UpdateEditCommands(ctx);
    m.lblNotice.Caption("로케이션을 삭제했습니다");
  } else if (m.mnuAreaSelect->Checked()) {
    if (!AreaFloats(ctx)) return;
    ctx.Hourglass(true);
    // The map cells were cleared when the area was lifted, so deleting means dropping the buffer.
    // The record is copied first and takes the present position from the view, not the one in
    // AreaBuffer.
    s.UndoRecord = s.AreaBuffer;
    s.UndoRecord.UndoKind = 24;
    s.UndoRecord.X = map.SelectedX();
    s.UndoRecord.Y = map.SelectedY();
    map.DragWidth(1);
    map.DragHeight(1);
    map.VisibleOnCursor(false);
    map.VisibleSelCursor(false);
    s.AreaBuffer.X = -1;
    map.EmptyCursorBlock();
    UpdateEditCommands(ctx);
    map.Refresh();
    EnableUndoCommands(m, true, true, false);
    ctx.Hourglass(false);
    m.lblNotice.Caption("영역을 삭제했습니다");
    ctx.Calls.RefreshNavigator(ctx);
    MarkChanged(ctx);
  } else if (OnCharacterTab(ctx)) {
    const auto numbers = SelectedNPCNumbers(s);
    if (numbers.empty()) return;
    s.SelectedNPCs = numbers;
    // Recorded while the NPCs are still placed; the false marks the state before the change.
    RecordUndo(ctx, 12, 0, 0, false);
    ctx.Calls.RemoveMapCharacters(ctx, numbers);
    s.SelectedNPCs.assign(1, -999);
    MarkChanged(ctx);
    UpdateEditCommands(ctx);
    m.lblNotice.Caption("NPC를 삭제했습니다");
    ctx.Calls.RefreshNavigator(ctx);
  } else {
    // Nothing was changed, so the redraw below is skipped.
    return;
  }
  map.Refresh();
}

}  // namespace velna::editor
