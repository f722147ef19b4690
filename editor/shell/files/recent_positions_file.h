#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/files/file_hold.h"
#include "editor/shell/state/editor_records.h"
#include "platform/fs/game_folder.h"

namespace velna::editor {

// The last view position of each map, in the editor's folder: U (signed 16-bit, the
// highest index), then U + 1 records of X, Y (signed 32-bit) and MapFileName.
inline constexpr std::string_view kRecentPositionsFileName = "recentxy.dat";

// The table the bytes hold; one empty record when they hold none (missing or empty file),
// and also when they are refused: a negative U, more records than the bytes can hold, or a
// damaged name (`error`, when given, then says why).
std::vector<RecentPositionRecord> DecodeRecentPositions(std::span<const uint8_t> bytes, std::string* error = nullptr);
// False when the table is empty or longer than the 16-bit index allows, or a name cannot
// be written in CP949.
bool EncodeRecentPositions(std::span<const RecentPositionRecord> table, std::vector<uint8_t>& out);

// The table into `out` as DecodeRecentPositions gives it; never creates the file. A file that is
// there but cannot be read gives one empty record and Unread (`error` then says why).
FileHold ReadRecentPositionsFile(const fs::Path& path, std::vector<RecentPositionRecord>& out,
                                 std::string* error = nullptr);
// Replaces the file `name` of the game folder whole (fs::WriteGameFile); false, `why` saying
// why, when it was refused or could not be written (the old one stays).
bool WriteRecentPositionsFile(const fs::GameFolder& game, std::string_view name, std::span<const RecentPositionRecord> table,
                              std::string* why = nullptr);

// The first record of the name (exact, case-sensitive), as 16-bit values, negatives as 0;
// 0, 0 for a name not in the table.
void FindRecentPosition(std::span<const RecentPositionRecord> table, std::string_view MapName, int16_t& X, int16_t& Y);
// Stores X, Y in every record of the name, or appends one record when there is none.
void StoreRecentPosition(std::vector<RecentPositionRecord>& table, std::string_view MapName, int32_t X, int32_t Y);

}  // namespace velna::editor
