#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// A run flushes, before it is marked whole, only the file systems it wrote to, each once
// (syncfs through a descriptor of one of the files or folders written there), never every disk
// of the machine; and a flush that fails fails the run. A file on a file system beyond those
// the state holds (or one that cannot be held) is flushed by itself at once.

// Notes the file system of the file or folder just written, open as `fd`. 0 when it had to be
// flushed at once and that failed.
int NoteWrittenFile(InstallerState* state, int fd);
// Flushes (with `flush`) the file systems noted and lets go of them. 0 when a flush failed,
// after the box naming the first that failed (by the folder it is mounted at) was shown.
int ReleaseWrittenFiles(InstallerState* state, bool flush);

}  // namespace velna::install
