#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/files/file_hold.h"
#include "editor/shell/state/editor_records.h"
#include "platform/fs/game_folder.h"

namespace velna::editor {

// The five palette bookmarks in the editor's folder: 80 bytes, five records of X, Y (signed
// 32-bit) and 8 reserved bytes, no header. One name for reading and writing; an existing
// file is found in any letter case.
inline constexpr std::string_view kBookmarkFileName = "bookmark.inf";
inline constexpr size_t kBookmarkRecordBytes = 16;
using PaletteBookmarkTable = std::array<BookmarkRecord, 5>;

// Missing bytes (a short or missing file) read as zero.
PaletteBookmarkTable DecodeBookmarks(std::span<const uint8_t> bytes);
std::vector<uint8_t> EncodeBookmarks(const PaletteBookmarkTable& bookmarks);

// Never creates the file. A file that is there but cannot be read gives five empty bookmarks
// and Unread (`error`, when given, then says why).
FileHold ReadBookmarkFile(const fs::Path& path, PaletteBookmarkTable& out, std::string* error = nullptr);
// Replaces the file `name` of the game folder whole (fs::WriteGameFile); false, `why` saying
// why, when it was refused or could not be written (the old one stays).
bool WriteBookmarkFile(const fs::GameFolder& game, std::string_view name, const PaletteBookmarkTable& bookmarks,
                       std::string* why = nullptr);

}  // namespace velna::editor
