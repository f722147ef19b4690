#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "platform/fs/checked_open.h"

namespace velna::fs {

// Files the programs make from what others hand them (a download, a staging copy) are made
// through these: in a folder held open once it was checked, so the file stays in that folder
// whatever later happens to the path that led there, and never through a link or a FIFO.

// The folder at `path`, held open (links on the way to it are followed: it is the caller's
// own). Not open when it is no folder or cannot be opened.
FileHandle OpenFolder(const std::filesystem::path& path);

// The folder `name` inside the folder `dir`, made first when `make` and it is missing. A link
// there is never followed: the handle is not open, errno ENOTDIR or ELOOP (a link or no
// folder), or the error of making it.
FileHandle OpenSubfolder(int dir, const std::string& name, bool make);

// Makes `name` in the folder `dir` anew for writing, exclusively: whatever stands there
// (a link, a FIFO, a file left over) is removed first and never followed or waited on. Not
// open, with errno set, when it cannot be made (a folder there stays).
FileHandle CreateFreshAt(int dir, const std::string& name, mode_t mode = 0666);

// CreateFreshAt in the folder that holds `path`.
FileHandle CreateFresh(const std::filesystem::path& path, mode_t mode = 0666);

}  // namespace velna::fs
