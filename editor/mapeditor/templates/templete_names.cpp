/*
 * Holds the rules by which library files and folders are named, found, listed and renamed. Lookups
 * compare names as the game folder does, not byte for byte, and the listings judge an entry
 * itself, not what a link points to. A folder that cannot be opened is nullopt for a deletion but
 * merely an empty list for display.
 */
#include "editor/mapeditor/templates/templete_names.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/fs/game_folder.h"
#include "platform/fs/same_name.h"
#include "platform/text/cp949.h"

namespace velna::editor {

bool IsAllowedLibraryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // Where char is signed, the bytes of Korean text are negative and would count as control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
    if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  const char first = name.front(), last = name.back();
  if (first == ' ' || first == '.' || last == ' ' || last == '.') return false;
  // The limit counts code page bytes, not those of `name`; text the code page cannot hold is
  // refused too.
  const auto cp = text::ToCp949(name);
  return cp && cp->size() <= 255;
}

std::optional<fs::Path> FindCaseBlind(const fs::Path& folder, std::string_view name) {
  std::error_code ec;
  std::optional<fs::Path> same;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry == name) return it->path();
    // The first loose match is only remembered, since an exact spelling may still follow in the
    // listing.
    if (!same && fs::SameGameName(entry, name)) same = it->path();
  }
  return same;
}

bool RenameNoReplace(const fs::Path& from, const fs::Path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two errors mean the flag is not supported; others, such as an existing target, are
  // final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: check, then rename (the editor is the only writer).
  std::error_code ec;
  // The link itself is looked at, so even a dangling link at `to` counts as taken.
  if (std::filesystem::symlink_status(to, ec).type() != std::filesystem::file_type::not_found) return false;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

std::optional<std::vector<fs::Path>> LibraryFolderFiles(const fs::Path& folder) {
  std::error_code ec;
  if (std::filesystem::symlink_status(folder, ec).type() != std::filesystem::file_type::directory) return std::nullopt;
  std::vector<fs::Path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // One entry of another kind voids the whole list, so the caller deletes nothing.
    if (it->symlink_status(ec).type() != std::filesystem::file_type::regular) return std::nullopt;
    files.push_back(it->path());
  }
  if (ec) return std::nullopt;
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> LibraryEntries(const fs::Path& folder, std::filesystem::file_type kind) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->symlink_status(ec).type() == kind) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool HasExtensionNoCase(std::string_view name, std::string_view extension) {
  const std::string_view kept = fs::KeptName(name);
  return kept.size() >= extension.size() && fs::SameGameName(kept.substr(kept.size() - extension.size()), extension);
}

std::string LibraryFileLabel(std::string_view name, std::string_view extension) {
  const std::string_view kept = fs::KeptName(name);
  // The min keeps a name shorter than the extension from wrapping the length around; its label is
  // empty.
  return std::string(kept.substr(0, kept.size() - std::min(kept.size(), extension.size())));
}

}  // namespace velna::editor
