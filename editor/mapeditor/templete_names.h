#pragma once
#include <optional>
#include <string_view>

#include "platform/fs/files.h"

namespace velna::editor {

// A name the template and NPC libraries may turn into a file or folder name: one path
// component without "/", "\", NUL, control characters or any of :*?"<>|; not "." or "..";
// no blank or dot at either end; at most 255 bytes in the game's code page.
bool IsAllowedLibraryName(std::string_view name);

// The entry of `folder` whose name equals `name` letter case aside; nullopt when none.
std::optional<fs::Path> FindCaseBlind(const fs::Path& folder, std::string_view name);

// Renames without ever replacing an existing entry. False when `to` exists or the rename
// fails.
bool RenameNoReplace(const fs::Path& from, const fs::Path& to);

// Deletes a library folder with the regular files directly in it. Links are not followed;
// a folder holding a folder, a link or anything else is refused whole (nothing deleted).
bool DeleteLibraryFolder(const fs::Path& folder);

}  // namespace velna::editor
