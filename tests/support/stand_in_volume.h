#pragma once
#include <string>

#include "platform/fs/folder_entries.h"

namespace velna::testsupport {

// The system's folder calls, or, with FoldsCase, those of a volume that folds ASCII case as
// exFAT does, stood in on any file system: a folder holds one entry under every spelling in
// other letters (a name that is not there finds it), a rename over another spelling replaces
// that entry and the folder then lists the new name, and a removal takes the entry whatever
// spelling names it.
class StandInVolume : public fs::FolderEntries {
 public:
  bool FoldsCase = false;

  bool Look(int dir, const std::string& name, struct stat& st) const override;
  bool Rename(int dir, const std::string& from, const std::string& to) const override;
  bool Remove(int dir, const std::string& name) const override;
};

}  // namespace velna::testsupport
