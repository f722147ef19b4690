#include "editor/shell/recent_lists.h"

#include <string>

#include "editor/shell/editor_context.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/files/recent_positions_file.h"

namespace velna::editor {

bool UpdateRecentList(EditorContext& ctx, std::span<HistoryRecord> List, std::string_view MapFileName,
                      std::string_view Label, std::string_view FileName, uint8_t MaxCount) {
  const std::span<HistoryRecord> list = List.first(std::min<size_t>(List.size(), MaxCount));
  PutFirstInRecentList(list, MapFileName, Label);
  if (WriteHistoryFile(ctx.FilePath(FileName), list)) return true;
  ctx.Log(std::string(FileName) + " could not be written");
  return false;
}

void ReadRecentList(EditorContext& ctx, std::span<HistoryRecord> List, std::string_view FileName) {
  std::string error;
  ReadHistoryFile(ctx.FilePath(FileName), List, &error);
  if (!error.empty()) ctx.Log(std::string(FileName) + ": " + error);
}

void ReadRecentPositions(EditorContext& ctx) {
  std::string error;
  ctx.State.RecentPositions = ReadRecentPositionsFile(ctx.FilePath(kRecentPositionsFileName), &error);
  if (!error.empty()) ctx.Log(error + "; the view positions start empty");
}

void GetRecentPosition(EditorContext& ctx, std::string_view MapName, int16_t& X, int16_t& Y) {
  FindRecentPosition(ctx.State.RecentPositions, MapName, X, Y);
}

void SetRecentPosition(EditorContext& ctx, std::string_view MapName, int32_t X, int32_t Y) {
  StoreRecentPosition(ctx.State.RecentPositions, MapName, X, Y);
  if (!WriteRecentPositionsFile(ctx.FilePath(kRecentPositionsFileName), ctx.State.RecentPositions))
    ctx.Log("recentxy.dat could not be written");
}

}  // namespace velna::editor
