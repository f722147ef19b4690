/*
 * Moves the recent lists and the remembered view positions between memory and their files. Each
 * read records a FileHold, and later writes consult it, so a read has to come before the first
 * write for that hold to mean anything. Failed writes are logged and leave the data in memory as
 * it was changed.
 */
#include "editor/shell/recent_lists.h"

#include <string>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/files/recent_positions_file.h"

namespace velna::editor {

bool WriteRecentList(EditorContext& ctx, std::span<const HistoryRecord> List, std::string_view FileName,
                     FileHold Held) {
  std::string why;
  // A file that is not owned skips the write and still returns true, so true does not prove that
  // the file was written.
  if (!Owned(Held) || WriteHistoryFile(ctx.Game(), FileName, List, &why)) return true;
  ctx.Log("not written: " + why);
  return false;
}

bool UpdateRecentList(EditorContext& ctx, std::span<HistoryRecord> List, std::string_view MapFileName,
                      std::string_view Label, std::string_view FileName, uint8_t MaxCount, FileHold Held) {
  // Only this front part is reordered and written: with 10 records and a MaxCount of 4, records 5
  // to 10 stay untouched in List and are absent from the file.
  const std::span<HistoryRecord> list = List.first(std::min<size_t>(List.size(), MaxCount));
  PutFirstInRecentList(list, MapFileName, Label);
  return WriteRecentList(ctx, list, FileName, Held);
}

void ReadRecentList(EditorContext& ctx, std::span<HistoryRecord> List, std::string_view FileName, FileHold& Held) {
  std::string error;
  const FileHold found = ReadHistoryFile(ctx.FilePath(FileName), List, &error);
  const std::string said = std::string(FileName) + ": " + error;
  if (Owned(found) && !error.empty()) ctx.Log(said);
  KeepHold(ctx, Held, found, said);
}

void ReadRecentPositions(EditorContext& ctx) {
  std::string error;
  const FileHold found = ReadOwnGameFile(ctx, kRecentPositionsFileName, [&](const fs::Path& path) {
    return ReadRecentPositionsFile(path, ctx.State.RecentPositions, &error);
  });
  const std::string said = error + "; the view positions start empty";
  if (Owned(found) && !error.empty()) ctx.Log(said);
  KeepHold(ctx, ctx.State.RecentPositionsFile, found, said);
}

void GetRecentPosition(EditorContext& ctx, std::string_view MapName, int16_t& X, int16_t& Y) {
  FindRecentPosition(ctx.State.RecentPositions, MapName, X, Y);
}

void SetRecentPosition(EditorContext& ctx, std::string_view MapName, int32_t X, int32_t Y) {
  // Stored before the hold is checked, so the position is remembered for this session even when
  // the file must be left alone.
  StoreRecentPosition(ctx.State.RecentPositions, MapName, X, Y);
  if (!Owned(ctx.State.RecentPositionsFile)) return;
  std::string why;
  if (!WriteRecentPositionsFile(ctx.Game(), kRecentPositionsFileName, ctx.State.RecentPositions, &why))
    ctx.Log("not written: " + why);
}

}  // namespace velna::editor
