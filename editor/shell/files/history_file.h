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

// The recent lists in the editor's folder: records of Label then MapFileName (strings of a
// 16-bit byte count and CP949 bytes) from byte 0, no header and no count.
inline constexpr std::string_view kMapHistoryFileName = "historys.dat";
inline constexpr std::string_view kEventHistoryFileName = "sethis.dat";
inline constexpr uint8_t kMapHistoryCount = 5;
inline constexpr uint8_t kEventHistoryCount = 7;
// The MapFileName of a public event's entry.
inline constexpr std::string_view kPublicEventMark = "+전역+";

// Fills every record of `list` in order; what the bytes do not hold reads empty, and so
// does everything from a damaged string on (`error`, when given, then says why).
void DecodeHistory(std::span<const uint8_t> bytes, std::span<HistoryRecord> list, std::string* error = nullptr);
// False when a text cannot be written in CP949.
bool EncodeHistory(std::span<const HistoryRecord> list, std::vector<uint8_t>& out);

// Never creates the file. A file that is there but cannot be read gives empty records and
// Unread (`error` then says why).
FileHold ReadHistoryFile(const fs::Path& path, std::span<HistoryRecord> list, std::string* error = nullptr);
// Replaces the file `name` of the game folder whole (fs::WriteGameFile); false, `why` saying
// why, when it was refused or could not be written (the old one stays).
bool WriteHistoryFile(const fs::GameFolder& game, std::string_view name, std::span<const HistoryRecord> list,
                      std::string* why = nullptr);

// Puts the entry (Label, MapFileName) first, keeps the other entries in their order without
// its older copy, drops the last when nothing was removed. Entries compare exactly.
void PutFirstInRecentList(std::span<HistoryRecord> list, std::string_view MapFileName, std::string_view Label);

}  // namespace velna::editor
