#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/fs/checked_open.h"

namespace velna::editor {

// A game disk's staging folder: "velnatmp~disk" and six letters or digits in the game's Temp
// folder, the kit's mark on it. A build holds a lock on it while it lives, so a folder of that
// name that nobody holds is one a killed build left (SIGKILL, a crash, a power loss), and the
// next build or the editor's start removes it. Temp's own lock keeps two editors from taking
// each other's folder between its making and its lock.
class StagingFolder {
 public:
  // Makes a fresh one in `temp` (made when missing), once the stale ones there are gone. A
  // Temp folder made here, or one that held nothing but stale staging, goes with it.
  static std::optional<StagingFolder> Make(const std::filesystem::path& temp);

  StagingFolder(StagingFolder&& other) noexcept;
  StagingFolder& operator=(StagingFolder&&) = delete;
  // Removes the folder with all it holds, and Temp when it is this build's.
  ~StagingFolder();

  const std::filesystem::path& Path() const { return path_; }

 private:
  StagingFolder(std::filesystem::path temp, bool temp_made) : temp_(std::move(temp)), temp_made_(temp_made) {}

  std::filesystem::path temp_;
  bool temp_made_ = false;
  std::filesystem::path path_;
  fs::FileHandle lock_;
};

// Removes the staging folders in `temp` that no running build holds, and `temp` itself when
// that leaves it empty: what the editor's start does. Only as deep as a build stages; a
// termination signal ends it between two entries, what is left staying for a later start.
void RemoveStaleStaging(const std::filesystem::path& temp);

}  // namespace velna::editor
