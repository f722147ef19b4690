#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// The reader's current entry: name, size, local time and version. 1 or 0.
int GetEntryInfo(InstallerState* state, ArchiveEntryInfo* info);
// 1 when the current entry's name equals `name` without regard to ASCII case.
int IsCurrentEntry(InstallerState* state, const char* name);
// Fills size, local last-write time and version of the file `info->name` names; 0 when there
// is no such file.
int GetExistingFileInfo(ArchiveEntryInfo* info);

}  // namespace velna::install
