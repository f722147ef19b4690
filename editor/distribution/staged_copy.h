#pragma once
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// Game files are read below the game folder opened once (`root`), by their names there
// ("maps/a.map"): a link is followed only while it stays below that folder, so a link put
// anywhere, at any moment, leads to nothing outside it; no open waits on a FIFO. Errors read
// `shown` (the file's place in the game folder, as the author names it), CR LF, and the
// reason in the author's words.

// Copies the ordinary files of the folder `folder` (not its sub-folders or dot files) into
// `to`, in name order. A folder, or a file of it, that leads out of the game folder or is
// no folder or file (a FIFO, a device, a link to nothing) fails, naming it: the game would
// lack it.
bool CopyFolderFiles(int root, const std::filesystem::path& folder, const std::string& shown,
                     const std::filesystem::path& to, std::string& error);

// The refusal of two files the game takes for one (`first` put before `second`), each named by
// its place in the game folder: a setup that held both would install one over the other.
std::string SameFileRefusal(const std::string& first, const std::string& second);
// The refusal of a name the setup cannot carry (the one check of names the install builder and
// the installer stub keep), the file named `shown`; empty when it may ship.
std::string UnshippableName(const std::string& shown, std::string_view name);

// Keeps of `names` (entries of the open folder `dir`, which the author names `shown`, in name
// order) each game file once: a name the setup cannot carry (UnshippableName) fails, and
// so do two that the game takes for one file ("arena.map" and "arena.map.", the first by name
// named first), unless the file system says they are the very entry, which is then kept under
// its first name.
bool OneNameAFile(int dir, std::vector<std::string>& names, const std::string& shown, std::string& error);

// What CopyInside does when `name` is a folder: fail, naming it (a file the game needs), or
// pass it over (a folder merely named like a file that is staged).
enum class FolderFound { Fails, PassOver };

// Copies the regular file `name` as `to` the same way.
bool CopyInside(int root, const std::filesystem::path& name, const std::string& shown, const std::filesystem::path& to,
                std::string& error, FolderFound folder = FolderFound::Fails);

}  // namespace velna::editor
