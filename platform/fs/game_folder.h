#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/files.h"

namespace velna::fs {

using Path = std::filesystem::path;

// Resolves file names that come from game data, scripts, saves, peers or dialogs against
// one folder. "\" and "/" separate components, a leading separator is the folder itself
// (the data writes GamePath + "\name"), and each component matches an existing entry
// as the same game file (SameGameName: ASCII case and the blanks and dots at its end do not
// count). A name that would leave the folder (drive letter, "..",
// a UNC or double leading separator, NUL, ":", a link that leads out of it) or that holds
// control characters is refused.
class GameFolder {
 public:
  explicit GameFolder(Path root);
  const Path& Root() const { return root_; }

  // The path the name denotes: existing components in their on-disk spelling, the rest as
  // written (so a created file keeps one canonical spelling). nullopt when refused.
  std::optional<Path> Resolve(std::string_view name) const;

  // Like Resolve, but only when the file or folder exists.
  std::optional<Path> Find(std::string_view name) const;

  // The first entry on the way to `name` (in its on-disk spelling) that is a link leading
  // out of the folder, so a refusal can name it; nullopt when no link leads out.
  std::optional<Path> LinkLeadingOut(std::string_view name) const;

 private:
  Path root_;
};

// The components of a data name, or nullopt when it would leave its folder or holds
// control characters.
std::optional<std::vector<std::string>> SplitDataName(std::string_view name);

// A whole path built from data (GamePath & "\chars\" & name), where the folder it belongs
// to is not known: looked up as GameFolder::Resolve looks up a name, from the path's root
// or the working folder. nullopt for control characters, NUL, or ".." after the first
// component that is not "..".
std::optional<Path> FindPathNoCase(std::string_view path);

// The entry of `dir` that is the same game file as `name` (SameGameName); an exact match wins
// over another spelling.
std::optional<Path> FindEntryNoCase(const Path& dir, std::string_view name);

bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace velna::fs
