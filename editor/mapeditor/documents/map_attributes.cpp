/*
 * Applies the map attributes dialogue and changes the size of the open map. The dialogue works on
 * copies of the size, names, chip file and option, which are compared with the state before they
 * replace it. On a shrink, NPCs and locations are filtered against the new size before the layers
 * are cut, and the navigator is rebuilt after the state has taken the new size. The map is marked
 * as changed only if some value really differs.
 */
#include "editor/mapeditor/documents/map_attributes.h"

#include <string>
#include <vector>

#include "editor/mapeditor/areas/area_selection.h"
#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/canvas/test_characters.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/documents/undo_recording.h"
#include "editor/mapeditor/npcs/map_npcs.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_map_attribute.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// The shrink warning keeps its own spelling of the title.
constexpr std::string_view kShrinkTitle = "Kestrovaen Games Velna";

void DropOutsideNPCs(EditorContext& ctx, int32_t W, int32_t H) {
  EditorState& s = ctx.State;
  std::vector<NPCRecord> kept;
  for (int32_t i = 0; i < s.NPCCount && static_cast<size_t>(i) < s.NPCs.size(); ++i) {
    const NPCRecord& n = s.NPCs[static_cast<size_t>(i)];
    // NPC positions are in fine cells, four to a tile. For W = 20 an X of 75 stays (79 < 80) and
    // 76 is dropped. The 64-bit sums can't overflow.
    if (int64_t{n.X} + 4 < int64_t{4} * W && int64_t{n.Y} + 4 < int64_t{4} * H) {
      kept.push_back(n);
      continue;
    }
    // Done while record i still belongs to character i + 1; once the list is compacted the indexes
    // no longer match.
    const size_t ch = static_cast<size_t>(i) + 1;
    if (ch < s.Engine.Characters.size() && s.Engine.Characters[ch]) s.Engine.Characters[ch]->ResetMyPos(true);
  }
  s.NPCCount = static_cast<int32_t>(kept.size());
  // The list keeps one blank record even with no NPCs; NPCCount, set before this, stays 0 and
  // tells the difference.
  if (kept.empty()) kept.assign(1, NPCRecord{});
  s.NPCs = std::move(kept);
  SetupMapNPCs(ctx);
}

void DropOutsideLocations(EditorContext& ctx, int32_t W, int32_t H) {
  EditorState& s = ctx.State;
  std::vector<LocationRecord> kept;
  for (int32_t i = 0; i < s.LocationCount && static_cast<size_t>(i) < s.Engine.Locations.size(); ++i) {
    const LocationRecord& l = s.Engine.Locations[static_cast<size_t>(i)];
    // Locations count two cells to a tile: for W = 20 an X of 39 stays and 40 is dropped.
    if (l.X < 2 * W && l.Y < 2 * H) kept.push_back(l);
  }
  s.LocationCount = static_cast<int32_t>(kept.size());
  clsLayer5& map = s.MapLayer();
  // A tag is the location's index plus 1, so survivors need new ones: if the second of three is
  // dropped, the third gets tag 2. This runs before the blank record is added, which therefore
  // gets no tag.
  for (size_t i = 0; i < kept.size(); ++i) map.SetTileTag(kept[i].X, kept[i].Y, static_cast<int16_t>(i + 1));
  if (kept.empty()) kept.assign(1, LocationRecord{});
  s.Engine.Locations = std::move(kept);
}

void FollowNewSize(EditorContext& ctx) {
  RebuildNavigator(ctx, false);
  ctx.Calls.SyncNavigatorView(ctx);
  ClampNavigatorOrigin(ctx);
  frmNav& nav = ctx.Forms.Get<frmNav>();
  if (nav.Tag == "SHOWING") nav.Tag.clear();
}

}  // namespace

bool ResizeMap(EditorContext& ctx, int32_t Width, int32_t Height) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  if (Width < 1 || Width > kMaxMapSide || Height < 1 || Height > kMaxMapSide) {
    ctx.Boxes().Show("맵 크기는 가로, 세로 모두 1에서 " + std::to_string(kMaxMapSide) + " 사이여야 합니다.",
                     ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return false;
  }
  // The same size counts as success, but nothing is rebuilt or marked as changed.
  if (Width == s.MapWidth && Height == s.MapHeight) return true;
  // A floating area is put down first: after the resize it could lie off the map.
  if (m.mnuAreaSelect->Checked()) ctx.Calls.mnuAreaSelect_Click(ctx);
  ctx.Hourglass(true);
  // One smaller side is enough, even if the other grows.
  const bool shrinks = Width < s.MapWidth || Height < s.MapHeight;
  if (shrinks) {
    DropOutsideNPCs(ctx, Width, Height);
    DropOutsideLocations(ctx, Width, Height);
    clsCharacters* dummy = s.Engine.Characters.empty() ? nullptr : s.Engine.Characters[0].get();
    if (dummy && dummy->Visible()) {
      // Clearing the mark makes the click handler take its "on" branch and put the dummy in the
      // middle of the view again. Its call of WalkTestLoop returns at once while WalkTestRunning
      // is set, so the resize goes on.
      dummy->Visible(false);
      m.mnuDummyChar->Checked(false);
      mnuDummyChar_Click(ctx);
    }
  }
  map.ModifyScale(Width, Height);
  // The size is read back from the map, so the state agrees with what the layers now have.
  s.MapHeight = map.HeightNumber();
  s.MapWidth = map.WidthNumber();
  if (shrinks) {
    // The dummy was placed on the old size; keep it on the new one.
    ClampDummyOntoMap(ctx);
  }
  FollowNewSize(ctx);
  MarkChanged(ctx);
  ctx.Hourglass(false);
  return true;
}

void mnuMapAttribute_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  if (!s.MapOpen) return;
  int32_t width = s.MapWidth, height = s.MapHeight;
  std::string name = s.CurrentMapName, title = s.CurrentMapTitle, chips = s.MapChipFile;
  uint8_t option = s.MapOption;
  frmMapAttribute& dialog = ctx.Forms.Get<frmMapAttribute>();
  dialog.cmdStartPos.Tag = std::to_string(s.StartPosition.X);
  dialog.txtStartPos.Tag = std::to_string(s.StartPosition.Y);
  dialog.cmdMapLoading.Tag = s.MapEventHeader.MapLoadingEvent;
  dialog.cmdTA.Tag = s.MapEventHeader.AllKilledEvent;
  // The start position and the event header have no working copies here; these snapshots show
  // afterwards whether they were changed in the state.
  const StartPositionRecord start_before = s.StartPosition;
  const MapEventHeaderRecord events_before = s.MapEventHeader;
  EditMapProperties(ctx, s.CurrentMapTitle, name, width, height, title, option, chips, s.CurrentMapName);

  if (dialog.Tag == "1") {
    SetMainCaption(ctx, "맵 크기 변경", "(Busy)");
    bool changed = !(start_before == s.StartPosition) || !(events_before == s.MapEventHeader);
    if (width != s.MapWidth || height != s.MapHeight) {
      const bool shrinks = width < s.MapWidth || height < s.MapHeight;
      bool go = true;
      if (shrinks) {
        ctx.DoEvents();
        go = ctx.Boxes().Show("새 맵크기가 기존 크기보다 더 작게 변경되었습니다. 변경할 경우 기존의 맵 데이터 (맵 "
                              "레이어 정보, NPC 정보, 로케이션 정보) 는 복구할 수 없습니다.\r\n계속하시겠습니까?",
                              ui::MsgIcon::Exclamation, ui::MsgButtons::OkCancel, kShrinkTitle) == ui::MsgAnswer::Ok;
      }
      // ResizeMap stands left of the || so that it runs even if changed is already true. If the
      // user declines the shrink, the old size stays but the other values are still applied.
      if (go) changed = ResizeMap(ctx, width, height) || changed;
    }
    // Has to come before the assignments below, after which the values would be equal.
    changed = changed || title != s.CurrentMapTitle || name != s.CurrentMapName || chips != s.MapChipFile ||
              option != s.MapOption;
    s.CurrentMapTitle = title;
    s.CurrentMapName = name;
    s.MapChipFile = chips;
    // Happens on every accepted dialogue, even if no value changed.
    ClearUndoHistory(ctx, false);
    s.Canvas.CellPainted = false;
    ctx.Calls.mnuEdit_Click(ctx);
    s.MapOption = option;
    if (changed) MarkChanged(ctx);
  }

  // From here on the steps also run when the dialogue was not accepted. The selection becomes a
  // single -1, since a shrink may have renumbered the NPCs.
  s.SelectedNPCs.assign(1, -1);
  ctx.Calls.TabStrip_Click(ctx);
  if (m.mnuLocationMode->Checked()) {
    m.mnuLocationMode->Checked(false);
    ctx.Calls.mnuLocationMode_Click(ctx);
  }
  map.RefreshPrintXY();
  map.Refresh();
  SetMainCaption(ctx, "맵 디자인", "Map");
  ctx.Hourglass(false);
}

}  // namespace velna::editor
