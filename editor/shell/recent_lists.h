#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "editor/shell/files/file_hold.h"
#include "editor/shell/state/editor_records.h"

namespace velna::editor {

class EditorContext;

// Rewrites a recent list's file in the editor's folder whole, unless its last read found it
// unread (`Held`): it is then left as it is. A write that fails is logged; false then.
bool WriteRecentList(EditorContext& ctx, std::span<const HistoryRecord> List, std::string_view FileName,
                     FileHold Held);
// Puts (Label, MapFileName) first in List and writes the list's file as WriteRecentList does.
bool UpdateRecentList(EditorContext& ctx, std::span<HistoryRecord> List, std::string_view MapFileName,
                      std::string_view Label, std::string_view FileName, uint8_t MaxCount, FileHold Held);
// Reads a recent list's file into List (missing file: empty records; never created), and what
// the read found into `Held`.
void ReadRecentList(EditorContext& ctx, std::span<HistoryRecord> List, std::string_view FileName, FileHold& Held);

// recentxy.dat into RecentPositions at start-up; never created by reading.
void ReadRecentPositions(EditorContext& ctx);
// The remembered view position of a map (0, 0 for one not in the table).
void GetRecentPosition(EditorContext& ctx, std::string_view MapName, int16_t& X, int16_t& Y);
// Remembers a map's view position and rewrites recentxy.dat (one found unread at the start is
// left as it is).
void SetRecentPosition(EditorContext& ctx, std::string_view MapName, int32_t X, int32_t Y);

}  // namespace velna::editor
