/*
 * Each call takes a name relative to an open folder descriptor, so it still reaches that folder
 * after the folder itself is renamed.
 */
#include "platform/fs/folder_entries.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace velna::fs {

std::optional<EntryId> EntryAt(int dir, const std::string& name) {
  struct stat st {};
  // Any failure gives nullopt, a denied search as well as a missing name.
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return IdOf(st);
}

bool FolderEntries::Look(int dir, const std::string& name, struct stat& st) const {
  return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool FolderEntries::Rename(int dir, const std::string& from, const std::string& to) const {
  // When both names are hard links to one inode, renameat succeeds and leaves both standing.
  return ::renameat(dir, from.c_str(), dir, to.c_str()) == 0;
}

// Flag 0 makes unlinkat fail on a folder.
bool FolderEntries::Remove(int dir, const std::string& name) const { return ::unlinkat(dir, name.c_str(), 0) == 0; }

const FolderEntries& SystemFolderEntries() {
  // Shared by all callers; the class holds no state.
  static const FolderEntries system;
  return system;
}

}  // namespace velna::fs
