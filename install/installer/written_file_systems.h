#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// A run flushes, before it is marked whole, only the file systems it wrote files to, each once
// (syncfs through a descriptor of one of the files written there), never every disk of the
// machine. More file systems than the state holds, or one whose file cannot be held: all are
// flushed.

// Notes the file system of the file just written, open as `fd`.
void NoteWrittenFile(InstallerState* state, int fd);
// Flushes (with `flush`) the file systems noted and lets go of them.
void ReleaseWrittenFiles(InstallerState* state, bool flush);

}  // namespace velna::install
