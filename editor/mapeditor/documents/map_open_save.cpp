/*
 * Saves the open map: OpenMapObjects gathers the state beside the tiles, SaveCurrentMap writes
 * both, and the result decides whether the map still counts as changed.
 */
#include "editor/mapeditor/documents/map_open_save.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/shared_services.h"
#include "gamedata/map/save_current_map.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// The object part of the open map as the editor holds it.
MapObjectPart OpenMapObjects(const EditorState& s) {
  // The lists are copied, not moved, because the editor goes on using its own after the save. A
  // new object field of the state has to be added here too, or the save leaves it out.
  MapObjectPart o;
  o.LocalEventCount = s.LocalEventCount;
  o.LocalEvents = s.LocalEvents;
  o.NPCCount = s.NPCCount;
  o.NPCs = s.NPCs;
  o.LocationCount = s.LocationCount;
  o.Locations = s.Engine.Locations;
  o.MapEventHeader = s.MapEventHeader;
  o.LocalCounterNames = s.LocalCounterNames;
  o.StartPosition = s.StartPosition;
  o.MapOption = s.MapOption;
  o.MapChipFile = s.MapChipFile;
  return o;
}

}  // namespace

bool mnuSaveMap_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  if (!s.MapOpen) return false;
  ctx.Hourglass(true);
  const MapSaveResult r =
      SaveCurrentMap(ctx.Game(), s.CurrentMapName, s.MapLayer(), s.CurrentMapTitle, OpenMapObjects(s));
  SetMainCaption(ctx, "맵 디자인", "Map");
  if (!r) {
    ctx.Hourglass(false);
    ctx.Log("map " + s.CurrentMapName + " not saved: " + r.Error);
    ctx.Boxes().Show("맵을 저장하지 못했습니다 : maps\\" + s.CurrentMapName + "\r\n\r\n" + r.Error,
                     ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
    return false;
  }
  // A failed backup alone does not fail the save: it is logged, and the map still counts as saved.
  if (r.BackupFailed) ctx.Log("map " + s.CurrentMapName + " saved without a backup of the old file: " + r.BackupError);
  UpdateRecentList(ctx, s.MapHistory, s.CurrentMapName, s.CurrentMapTitle, kMapHistoryFileName, kMapHistoryCount,
                   s.MapHistoryFile);
  ctx.Hourglass(false);
  // Reached only after a successful write, so a failed save leaves CheckCurrect asking again.
  s.MapChanged = false;
  return true;
}

}  // namespace velna::editor
