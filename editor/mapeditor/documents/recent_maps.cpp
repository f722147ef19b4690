#include "editor/mapeditor/documents/recent_maps.h"

#include <string>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// Empties an entry whose map could not be opened and keeps the list's file in step.
void DropEntry(EditorContext& ctx, size_t index) {
  auto& history = ctx.State.MapHistory;
  history[index].MapFileName.clear();
  WriteRecentList(ctx, history, kMapHistoryFileName, ctx.State.MapHistoryFile);
}

}  // namespace

void mnuFile_Click(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& main = ctx.Forms.Get<frmMain>();
  if (!s.CurrentMapName.empty()) main.mnuSaveMap->Caption(s.CurrentMapName + "을(를) 저장");
  main.mnuSaveMap->Enabled(s.MapOpen);

  s.MapHistory = {};
  ReadRecentList(ctx, s.MapHistory, kMapHistoryFileName, s.MapHistoryFile);
  const bool casting = main.mnuInstantCasting->Checked();
  for (size_t i = 0; i < main.mnuHistorys.size(); ++i) {
    MenuItem& item = *main.mnuHistorys[i];
    const HistoryRecord& entry = s.MapHistory[i];
    item.Caption("&" + std::to_string(i + 1) + ". " + entry.Label);
    if (entry.MapFileName.empty() || casting) {
      item.Enabled(false);
      continue;
    }
    item.Tag = entry.MapFileName;
    item.Enabled(true);
  }
}

void mnuHistorys_Click(EditorContext& ctx, int16_t Index) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  if (Index < 0 || static_cast<size_t>(Index) >= main.mnuHistorys.size()) return;
  if (CheckCurrect(ctx)) return;
  const auto index = static_cast<size_t>(Index);
  const std::string name = main.mnuHistorys[index]->Tag;
  // A name that leaves the maps folder counts as a missing map.
  const auto path = ctx.Game().Find("maps\\" + name);
  if (name.empty() || !path || !std::filesystem::is_regular_file(*path)) {
    ctx.Boxes().Show("맵이 없습니다 : " + name, ui::MsgIcon::Critical);
    DropEntry(ctx, index);
    return;
  }
  // A damaged map gets OpenMapFile's box; dropping it keeps it from stopping every start.
  if (!OpenMapFile(ctx, name)) {
    DropEntry(ctx, index);
    return;
  }
  main.lblNotice.Caption("새로운 맵 입니다");
}

}  // namespace velna::editor
