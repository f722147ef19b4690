/*
 * Saves the floating area to a file in the game's datas folder and loads one back as a new
 * floating area. Loading first reads, decodes and measures the file, and touches the view and the
 * shared AreaBuffer only after the last refusal. It then places the area, hands it to
 * PasteAreaBuffer for display and sets up the undo record. The map's tiles are not written here:
 * the area hangs over them until it is dropped.
 */
#include "editor/mapeditor/areas/area_files.h"

#include <algorithm>

#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/shell/edit_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/file_dialogue.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/templates/area_file.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// The largest area's six layers (four bytes a cell at most, the road/wall layer four cells a
// tile) with room for its NPC and location lists.
constexpr uint64_t kMaxAreaFileBytes = 9 * 4 * uint64_t{kMaxAreaSide} * kMaxAreaSide + (uint64_t{16} << 20);

constexpr const char* kAreaFilter = "영역 파일 (*.ara)|*.ara|모든 파일 (*.*)|*.*";

}  // namespace

// On a map 100 wide, a 10-wide area with the view at 95 starts at 97, would end past 99, and so
// goes back to 99 - 10 - 2 = 87. An area that already ends at 99 or before is not moved.
AreaPlacement PlaceFloatingArea(int32_t DrawX, int32_t DrawY, int32_t W, int32_t H, int32_t MapWidth,
                                int32_t MapHeight) {
  int32_t x = DrawX + 2, y = DrawY + 2;
  if (x + W > MapWidth - 1) x = MapWidth - 1 - W - 2;
  if (y + H > MapHeight - 1) y = MapHeight - 1 - H - 2;
  // Near the far edge the rule above overshoots (a map-wide area lands at -3): keep it on the map.
  x = std::clamp(x, 0, std::max(MapWidth - W, 0));
  // The inner max keeps the upper bound from falling below 0, which clamp does not allow, when the
  // area is larger than the map.
  y = std::clamp(y, 0, std::max(MapHeight - H, 0));
  return {x, y};
}

void LoadAreaFile(EditorContext& ctx, const std::string& FilePath) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  if (AreaFloats(ctx)) {
    m.lblNotice.Caption("이미 영역이 선택되었습니다");
    ctx.Beep();
    return;
  }
  ctx.Hourglass(true);
  std::string why;
  std::optional<AreaRecord> area;
  // The decoder runs inside the read and leaves its result in area and its reason in why. That
  // tells two failures apart afterwards: no bytes means the read failed, bytes without an area
  // means the content was refused.
  const auto bytes = ReadRecordFile(ctx, FilePath, kMaxAreaFileBytes, [&](std::span<const uint8_t> head) {
    area = DecodeAreaFile(head, &why);
    return area.has_value();
  });
  ctx.Hourglass(false);
  if (!bytes) return;  // named in its own box
  if (!area) {
    ctx.Log("area file " + FilePath + " refused: " + why);
    ctx.Boxes().Show("잘못된 영역 파일입니다 : " + GameFileName(ctx, FilePath), ui::MsgIcon::Exclamation, ui::MsgButtons::Ok,
                     kEditorTitle);
    return;
  }
  // An area of exactly the map's size is accepted. This is the last refusal; from here on the
  // editor's state changes.
  if (area->Layer1.Width() > map.WidthNumber() || area->Layer1.Height() > map.HeightNumber()) {
    ctx.Boxes().Show("이 파일의 영역이 현재 맵보다 크기가 더 큽니다.", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok,
                     kEditorTitle);
    return;
  }
  if (!m.mnuAreaSelect->Checked()) mnuAreaSelect_Click(ctx);

  const AreaPlacement at =
      PlaceFloatingArea(map.GetDrawX(), map.GetDrawY(), area->Width, area->Height, map.WidthNumber(), map.HeightNumber());
  // Position and size come from area, so they are taken before it is moved into AreaBuffer.
  map.SelectedX(static_cast<int16_t>(at.X));
  map.SelectedY(static_cast<int16_t>(at.Y));
  map.DragWidth(static_cast<int16_t>(area->Width));
  map.DragHeight(static_cast<int16_t>(area->Height));
  map.VisibleOnCursor(false);
  s.AreaBuffer = std::move(*area);
  // The same mark a paste sets. It must differ from -1, which stands for no area at all.
  s.AreaBuffer.X = -999;
  // Builds the picture under the cursor from AreaBuffer, so the buffer has to be filled first.
  ctx.Calls.PasteAreaBuffer(ctx);
  m.lblNotice.Caption("영역을 불렀습니다");

  // Undoing the load hides the area; undoing a later drag brings it back here.
  EnableUndoCommands(m, true, true, true);
  s.UndoRecord.UndoKind = 25;
  s.UndoRecord.X = at.X;
  s.UndoRecord.Y = at.Y;
  // Makes the next undo take this load back instead of redoing an older edit.
  s.UndoToggled = false;
  map.VisibleOnCursor(false);
  // A shown selection cursor, a hidden tile cursor and an AreaBuffer.X other than -1 together are
  // what area_paste.cpp takes for a floating area.
  map.VisibleSelCursor(true);
  UpdateEditCommands(ctx);
  map.Refresh();
}

void mnuSaveArea_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (!AreaFloats(ctx)) return;
  std::string name;
  const std::string folder = ctx.DatasFolder();
  if (!ShowGameFileDialog(ctx, true, &m, "영역을 파일로 저장", kAreaFilter, folder, name, "ara")) return;
  ctx.Hourglass(true);
  const auto bytes = EncodeAreaFile(s.AreaBuffer);
  // A failed encoding is turned into a failed change with its own reason, so both kinds of failure
  // share the log line and box below.
  const fs::GameChange written = bytes ? fs::WriteGameFile(ctx.Game(), "datas\\" + name, std::span<const uint8_t>(*bytes))
                                       : fs::GameChange{{}, "the area cannot be written (a text the code page cannot hold, or layers unlike its size)"};
  ctx.Hourglass(false);
  if (!written) {
    ctx.Log("area file " + name + " not written: " + written.Why);
    ctx.Boxes().Show("영역 파일을 저장하지 못했습니다 : " + name, ui::MsgIcon::Critical, ui::MsgButtons::Ok,
                     kEditorTitle);
  }
}

void mnuLoadArea_Click(EditorContext& ctx) {
  frmMain& m = ctx.Forms.Get<frmMain>();
  // Returns silently, before the dialogue opens; LoadAreaFile makes the same check with a notice
  // for its other callers.
  if (AreaFloats(ctx)) return;
  std::string name;
  const std::string folder = ctx.DatasFolder();
  if (!ShowGameFileDialog(ctx, false, &m, "영역 파일 부르기", kAreaFilter, folder, name, "ara")) return;
  if (const auto path = GameFileToRead(ctx, "datas\\" + name)) LoadAreaFile(ctx, path->string());
}

}  // namespace velna::editor
