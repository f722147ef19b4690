#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/files/file_hold.h"
#include "platform/fs/bounded_read.h"
#include "platform/fs/files.h"

namespace velna::editor {

class EditorContext;

// A hand-written text file of the editor (macros, tips, help pages): more than this is no
// such file, and is not read.
inline constexpr uint64_t kMaxTextFileBytes = uint64_t{4} << 20;

// A file as a box names it to the author: its place in the game folder, in the data's own
// form ("npc\마을\상인.npc"); the whole path for a file outside it.
std::string GameFileName(const EditorContext& ctx, const fs::Path& path);
// The same for the game folder `root`.
std::string GameFileName(const fs::Path& root, const fs::Path& path);

// The box for a file that is there but was not read (past its limit, no regular file,
// unreadable, too large for memory): it names the file; the log says why.
void ShowFileNotRead(EditorContext& ctx, const fs::Path& path, const fs::FileBytes& read);

// The path of the game file `name` (found without regard to case) for a read; nullopt after
// the box of a file not read when the game folder's rule refuses it, the box naming the link
// that leads out of the folder (or goes round), the log saying why.
std::optional<fs::Path> GameFileToRead(EditorContext& ctx, std::string_view name);

// Reads one of the editor's own files of the game folder (mapchips.inf, bookmark.inf,
// recentxy.dat) at the start with `read`. A name the folder's rule refuses is read as a missing
// file (the tables start empty) but held Unread, after GameFileToRead's box: nothing of the run
// is written there, and the end does not name it.
FileHold ReadOwnGameFile(EditorContext& ctx, std::string_view name, const std::function<FileHold(const fs::Path&)>& read);

// The file whole when it holds at most `limit` bytes. A missing file gives nullopt quietly
// (`missing` set); any other failure gives nullopt after ShowFileNotRead.
std::optional<std::vector<uint8_t>> ReadEditorFile(EditorContext& ctx, const fs::Path& path, uint64_t limit,
                                                   bool* missing = nullptr);

// A record file whose bytes after the record are ignored (areas, NPC templates, movement
// patterns): its head is read in growing steps until `decodes` takes it, so trailing bytes
// cost nothing; a file no head of at most `limit` bytes decodes is TooLarge. Missing and
// refused files as ReadEditorFile gives them; a read file that does not decode is the
// caller's to name.
std::optional<std::vector<uint8_t>> ReadRecordFile(EditorContext& ctx, const fs::Path& path, uint64_t limit,
                                                   const std::function<bool(std::span<const uint8_t>)>& decodes);

// Keeps in `held` what a read of one of the editor's own files found; a file found unread is
// logged with `why` as it is first found so (a menu reads its file each time it opens).
void KeepHold(EditorContext& ctx, FileHold& held, FileHold found, std::string_view why);

// The box for a settings file the store refused, once at start; nothing when it reads.
void ShowSettingsRefused(EditorContext& ctx);

}  // namespace velna::editor
