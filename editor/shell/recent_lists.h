#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "editor/shell/state/editor_records.h"

namespace velna::editor {

class EditorContext;

// Puts (Label, MapFileName) first in List and rewrites the list's file in the editor's folder
// whole. A write that fails is logged; false then.
bool UpdateRecentList(EditorContext& ctx, std::span<HistoryRecord> List, std::string_view MapFileName,
                      std::string_view Label, std::string_view FileName, uint8_t MaxCount);
// Reads a recent list's file into List (missing file: empty records; never created).
void ReadRecentList(EditorContext& ctx, std::span<HistoryRecord> List, std::string_view FileName);

// recentxy.dat into RecentPositions at start-up; never created by reading.
void ReadRecentPositions(EditorContext& ctx);
// The remembered view position of a map (0, 0 for one not in the table).
void GetRecentPosition(EditorContext& ctx, std::string_view MapName, int16_t& X, int16_t& Y);
// Remembers a map's view position and rewrites recentxy.dat.
void SetRecentPosition(EditorContext& ctx, std::string_view MapName, int32_t X, int32_t Y);

}  // namespace velna::editor
