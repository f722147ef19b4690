#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velna::fs {

// Two names are one file when the volume says so: a volume that folds case (exFAT, a network
// share, a casefolded folder) gives one entry under every spelling, and a hard link is one
// entry under two names. Where a program decides that a name it finds is another spelling of
// the one it writes, it asks which entry each name is, never the names alone.
struct EntryId {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  friend bool operator==(const EntryId&, const EntryId&) = default;
  friend auto operator<=>(const EntryId&, const EntryId&) = default;
};

inline EntryId IdOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// The entry `name` is in the open folder `dir` (a link is its own entry, never followed);
// nullopt when there is none.
std::optional<EntryId> EntryAt(int dir, const std::string& name);

// The calls by which a program that puts files under names a peer chose (the joiner's
// download) looks at, renames and removes the entries of a folder held open. The system's
// unless a program is given another: tests stand in a volume that takes two names for one.
class FolderEntries {
 public:
  virtual ~FolderEntries() = default;
  // What `name` is in `dir`, a link not followed; false, errno set, when there is none.
  virtual bool Look(int dir, const std::string& name, struct stat& st) const;
  // Gives the entry `from` the name `to`, replacing what stands at `to`.
  virtual bool Rename(int dir, const std::string& from, const std::string& to) const;
  // Removes the name `name` (never a folder) from `dir`.
  virtual bool Remove(int dir, const std::string& name) const;
};

// The system's calls.
const FolderEntries& SystemFolderEntries();

}  // namespace velna::fs
