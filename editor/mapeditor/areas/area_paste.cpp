/*
 * Puts copied things on the map: a location at once, an area in two steps. Pasting an area copies
 * the clipboard into AreaBuffer and floats it over the view without touching the tiles; MoveArea
 * later drops it and makes the undo and redo records. The state between the steps lives in
 * AreaBuffer.X and the view's two cursor flags. PasteAreaBuffer turns the buffer into the picture
 * that is shown meanwhile.
 */
#include "editor/mapeditor/areas/area_paste.h"

#include <algorithm>

#include "editor/mapeditor/areas/area_capture.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/char_images.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "platform/ui/message_box.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "editor/shell/main_tabs.h"

namespace velna::editor {

namespace {

constexpr int32_t kNoArea = -1;
constexpr int32_t kPastedArea = -999;
constexpr int32_t kClipboardNPCNode = 4;

TileBlockLayer Block(const AreaGrid<int16_t>& g) {
  TileBlockLayer b(g.Width(), g.Height());
  const auto cells = g.Cells();
  std::copy(cells.begin(), cells.end(), b.Cells.begin());
  return b;
}

// An area is on the view waiting to be put down.
bool Floating(EditorState& s) {
  clsLayer5& map = s.MapLayer();
  // All three must hold: the buffer has an area, the tile cursor is hidden and the selection
  // cursor is shown.
  return s.AreaBuffer.X != kNoArea && !map.VisibleOnCursor() && map.VisibleSelCursor();
}

void PasteLocation(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  const int32_t hx = map.L5SelectedX(), hy = map.L5SelectedY();
  // Locations sit on half-tile cells, so a map 50 tiles wide takes columns 0 to 99.
  const bool inside = hx >= 0 && hy >= 0 && hx < 2 * map.WidthNumber() && hy < 2 * map.HeightNumber();
  // The tag is read only for a cell on the map; 0 and -1 both mean that the cell is free.
  const int16_t tag = inside ? map.GetTileTag(hx, hy, 2) : 0;
  // A second location on a cell would leave the first without a tag, unreachable.
  if (!inside || (tag != 0 && tag != -1)) {
    ctx.Beep();
    return;
  }
  auto& locations = s.Engine.Locations;
  s.LocationBuffer.X = hx;
  s.LocationBuffer.Y = hy;
  // With 3 locations the list becomes 4 long, the new one goes to index 3, the count becomes 4 and
  // the cell is tagged 4. The tag is set after the count goes up, which keeps it at index + 1.
  locations.resize(static_cast<size_t>(s.LocationCount) + 1);
  locations[static_cast<size_t>(s.LocationCount)] = s.LocationBuffer;
  ++s.LocationCount;
  map.SetTileTag(hx, hy, static_cast<int16_t>(s.LocationCount));
  m.lblNotice.Caption("로케이션을 붙여넣었습니다");
  MarkChanged(ctx);
}

void PasteArea(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  const AreaRecord& clip = s.AreaClipboard;
  if (clip.Width > map.WidthNumber() || clip.Height > map.HeightNumber()) {
    ctx.Boxes().Show("복사된 영역이 현재 맵보다 크기가 더 큽니다.", ui::MsgIcon::Exclamation);
    return;
  }
  // Pasting over a floating area would lose the tiles it lifted off the map.
  if (Floating(s)) {
    ctx.Beep();
    return;
  }
  // Two tiles in from the view's corner, or moved back at the far edge: on a map 100 wide, a
  // 10-wide area at 97 goes to 87. The width was checked above, so the result can be too small but
  // not too large, and a floor of 0 is enough.
  int32_t x = map.GetDrawX() + 2, y = map.GetDrawY() + 2;
  if (x + clip.Width > map.WidthNumber() - 1) x = (map.WidthNumber() - 1) - clip.Width - 2;
  if (y + clip.Height > map.HeightNumber() - 1) y = (map.HeightNumber() - 1) - clip.Height - 2;
  map.SelectedX(static_cast<int16_t>(std::max(x, 0)));
  map.SelectedY(static_cast<int16_t>(std::max(y, 0)));
  map.DragWidth(static_cast<int16_t>(clip.Width));
  map.DragHeight(static_cast<int16_t>(clip.Height));
  map.VisibleOnCursor(false);
  map.VisibleSelCursor(true);
  // A copy, so that the clipboard can be pasted again after this area has been moved or dropped.
  s.AreaBuffer = clip;
  s.AreaBuffer.X = kPastedArea;
  // Needs the new AreaBuffer. The map's cells are still unchanged, which is why MarkChanged waits
  // for MoveArea.
  ctx.Calls.PasteAreaBuffer(ctx);
  m.lblNotice.Caption("영역을 붙여넣었습니다");
  EnableUndoCommands(m, true, true, true);
  s.UndoRecord.UndoKind = 25;
  // The next undo must take this paste back, not redo an older edit.
  s.UndoToggled = false;
}

}  // namespace

void mnuPaste_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (m.mnuLocationMode->Checked()) {
    PasteLocation(ctx);
  } else if (!m.mnuAreaSelect->Checked()) {
    // Outside location and area mode a paste writes nothing: on the NPC tab it selects the tree's
    // entry for the copied NPC, ready to be placed.
    if (m.TabStrip.SelectedIndex() == kNPCTab && m.tvNPC.Count() >= kClipboardNPCNode) {
      m.tvNPC.SelectedIndex(kClipboardNPCNode);
      ctx.Calls.tvNPC_NodeClick(ctx);
      m.lblNotice.Caption("복사한 NPC를 선택했습니다");
    }
  } else {
    PasteArea(ctx);
  }
  // Runs after refused pastes too, so the commands and the view match the state either way.
  UpdateEditCommands(ctx);
  s.MapLayer().Refresh(false);
}

void PasteAreaBuffer(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  const AreaRecord& a = s.AreaBuffer;
  // At least one entry, so that images[0] exists for the case without NPCs.
  std::vector<CharPosRecord> pos(std::max<size_t>(a.AreaNPCs.size(), 1));
  std::vector<int16_t> images(pos.size(), 0);
  if (m.TabStrip.SelectedIndex() == kNPCTab && a.HasNPCs()) {
    for (size_t i = 0; i < a.AreaNPCs.size(); ++i) {
      const NPCRecord& n = a.AreaNPCs[i];
      // The drawing position is the record's cell less its CrashX and CrashY, times 8: X 10 with
      // CrashX 1 gives 72. Directions count from 1 in steps of 256, so 3 gives 512, and 0 is
      // treated as 1.
      pos[i] = {(n.X - n.CrashX) * 8, (n.Y - n.CrashY) * 8, (std::max<int32_t>(n.InitDirection, 1) - 1) * 256, 0};
      images[i] = GetCharImageIndex(ctx, n.ImageFile);
    }
  } else {
    // Outside the NPC tab, or for an area without NPCs, -1 stands in place of an image.
    images[0] = -1;
  }
  s.MapLayer().SetCursorBlock(Block(a.Layer1), Block(a.Layer2A), Block(a.Layer2B), Block(a.Layer2C), Block(a.Layer3),
                              pos, images);
}

void MoveArea(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  if (!Floating(s)) return;
  // The drop lands wholly on the map, whatever the selection says.
  const int32_t W = std::clamp<int32_t>(s.AreaBuffer.Width, 1, std::max<int32_t>(map.WidthNumber(), 1));
  const int32_t H = std::clamp<int32_t>(s.AreaBuffer.Height, 1, std::max<int32_t>(map.HeightNumber(), 1));
  // W and H were limited to the map's size just above, so the upper bounds here do not fall below
  // 0.
  const int32_t X = std::clamp<int32_t>(map.SelectedX(), 0, map.WidthNumber() - W);
  const int32_t Y = std::clamp<int32_t>(map.SelectedY(), 0, map.HeightNumber() - H);
  map.SelectedX(static_cast<int16_t>(X));
  map.SelectedY(static_cast<int16_t>(Y));
  ctx.Hourglass(true);
  // Keeps what lies under the drop, so it has to run before ApplyUndoRecord writes the area over
  // it.
  CopyAreaToBuffer(ctx, s.RedoRecord, X, Y, W, H);
  // CopyAreaToBuffer does not fill in the record's own position, so both records get the drop's
  // here.
  s.AreaBuffer.X = s.RedoRecord.X = X;
  s.AreaBuffer.Y = s.RedoRecord.Y = Y;
  ctx.Calls.ApplyUndoRecord(ctx, s.AreaBuffer, true, true);
  m.lblNotice.Caption("영역 이동 했습니다");
  // Copied while AreaBuffer still holds the drop position; the reset of X below would otherwise
  // reach the undo record.
  s.UndoRecord = s.AreaBuffer;
  s.UndoRecord.UndoKind = 23;
  EnableUndoCommands(m, true, true, false);
  // Ends the floating state: a second call finds no area and returns at the top.
  s.AreaBuffer.X = kNoArea;
  s.UndoToggled = false;
  MarkChanged(ctx);
  ctx.Calls.RefreshNavigator(ctx);
  ctx.Hourglass(false);
}

}  // namespace velna::editor
