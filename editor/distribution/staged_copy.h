#pragma once
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/fs/checked_open.h"

namespace velna::editor {

// A file chosen for the game disk: where it is and what it was when chosen. Each is copied
// through the checked open at the moment of copying: a link is never followed, a FIFO never
// waited on, and only the very file chosen (same device, inode and size) is staged.
struct StagedSource {
  std::filesystem::path Path;
  fs::FileIdentity Identity;
};

// The regular file at `path` itself (a link is not followed); nullopt for anything else.
std::optional<StagedSource> ChooseStaged(const std::filesystem::path& path);

// The regular file `path` leads to through its links, taken as the file chosen: for the
// runtime beside the editor, often a link to where it was built.
std::optional<StagedSource> ChooseStagedThroughLinks(const std::filesystem::path& path);

// What a copy keeps of the file it was made from.
struct StagedMode {
  mode_t Mode = 0644;
  struct timespec Written {};
};

// The chosen file whole, with its mode and time; false, with the file and the reason in
// `error`, when it is no longer the file chosen or cannot be read.
bool ReadStaged(const StagedSource& from, std::vector<char>& data, StagedMode& mode, std::string& error);

// Writes `data` as `to`, made anew (a link or FIFO in its place is removed, never written
// through), with the given mode and time.
bool WriteStaged(const std::filesystem::path& to, std::span<const char> data, const StagedMode& mode,
                 std::string& error);

// Copies the chosen file as `to` the same way, with its mode and time.
bool CopyStaged(const StagedSource& from, const std::filesystem::path& to, std::string& error);

// The folder `name` below the open folder `at` (AT_FDCWD: `name` is a whole path), opened now
// without following a link in its place. Not open for a link or a file (errno ENOTDIR) or a
// missing name (ENOENT); what is below it is then read through the descriptor, so a link put
// in its place later leads nowhere else.
fs::FileHandle OpenFolderNoLinks(int at, const std::filesystem::path& name);

// Copies the ordinary files of the open folder `from` (not its sub-folders, dot files, links
// or FIFOs) into `to`, in name order, each only while it is the file listed; `shown` is the
// folder's path for the errors. False at the first that fails.
bool CopyFolderFilesAt(int from, const std::filesystem::path& shown, const std::filesystem::path& to,
                       std::string& error);

// Copies the regular file `name` of the open folder `root` as `to`, following links only
// while they stay below that folder: a link leading out, or to no regular file, fails with
// `shown` and the reason in `error`.
bool CopyInside(int root, const std::filesystem::path& name, const std::filesystem::path& shown,
                const std::filesystem::path& to, std::string& error);

}  // namespace velna::editor
