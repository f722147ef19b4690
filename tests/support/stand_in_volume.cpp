/*
 * Passes folder calls on to FolderEntries and, with FoldsCase set, widens them to entries whose
 * names differ only in ASCII case. Look, Rename and Remove act on the exact name first, then on
 * the other spellings that OtherCases reads from the folder itself.
 */
#include "tests/support/stand_in_volume.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/fs/same_name.h"

namespace velna::testsupport {
namespace {

bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fs::FoldedAscii(a[i]) != fs::FoldedAscii(b[i])) return false;
  return true;
}

// The folder's own names that are `name` in another case.
std::vector<std::string> OtherCases(int dir, const std::string& name) {
  std::vector<std::string> out;
  // closedir also closes the descriptor the listing was opened on, so it gets a duplicate and the
  // caller's `dir` stays open.
  const int listing = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
  DIR* d = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!d) return out;
  ::rewinddir(d);  // the descriptor's offset is the folder's, shared with its other listings
  while (const dirent* e = ::readdir(d))
    if (e->d_name != name && SameLetters(e->d_name, name)) out.emplace_back(e->d_name);
  ::closedir(d);
  return out;
}

}  // namespace

bool StandInVolume::Look(int dir, const std::string& name, struct stat& st) const {
  if (FolderEntries::Look(dir, name, st)) return true;
  if (!FoldsCase || errno != ENOENT) return false;
  for (const std::string& other : OtherCases(dir, name))
    if (FolderEntries::Look(dir, other, st)) return true;
  errno = ENOENT;
  return false;
}

bool StandInVolume::Rename(int dir, const std::string& from, const std::string& to) const {
  if (!FolderEntries::Rename(dir, from, to)) return false;
  if (!FoldsCase) return true;
  // The new name already stands here. After "a.tmp" is renamed to "Save.ini" beside "save.ini",
  // only "save.ini" is listed and unlinked.
  for (const std::string& other : OtherCases(dir, to))
    if (::unlinkat(dir, other.c_str(), 0) != 0) return false;
  return true;
}

bool StandInVolume::Remove(int dir, const std::string& name) const {
  if (!FoldsCase) return FolderEntries::Remove(dir, name);
  bool removed = FolderEntries::Remove(dir, name);
  // Remove comes before `|| removed` so that an earlier success does not skip the spellings left.
  for (const std::string& other : OtherCases(dir, name)) removed = FolderEntries::Remove(dir, other) || removed;
  if (!removed) errno = ENOENT;
  return removed;
}

}  // namespace velna::testsupport
