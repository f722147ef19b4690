#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/files.h"

namespace velna::editor {

// A name the template and NPC libraries may turn into a file or folder name: one path
// component without "/", "\", NUL, control characters or any of :*?"<>|; not "." or "..";
// no blank or dot at either end; at most 255 bytes in the game's code page.
bool IsAllowedLibraryName(std::string_view name);

// The entry of `folder` that is the same game file as `name` (fs::SameGameName: letter case
// and the blanks and dots at the end aside), its exact spelling first; nullopt when none.
std::optional<fs::Path> FindCaseBlind(const fs::Path& folder, std::string_view name);

// Renames without ever replacing an existing entry. False when `to` exists or the rename
// fails.
bool RenameNoReplace(const fs::Path& from, const fs::Path& to);

// The regular files directly in a library folder, sorted, for its deletion. Links are not
// followed; nullopt for a folder holding a folder, a link or anything else, which is kept
// whole, or one that cannot be listed.
std::optional<std::vector<fs::Path>> LibraryFolderFiles(const fs::Path& folder);

// The entries of a library folder of one kind, sorted by name; links are not followed.
std::vector<std::string> LibraryEntries(const fs::Path& folder, std::filesystem::file_type kind);

// Whether `name`, as the game folder keeps it, ends in `extension` (".tmp", ".npc"), ASCII
// letter case aside: "a.tmp." is a template.
bool HasExtensionNoCase(std::string_view name, std::string_view extension);
// The label of a library file whose name has `extension`: the name as kept, less it.
std::string LibraryFileLabel(std::string_view name, std::string_view extension);

}  // namespace velna::editor
