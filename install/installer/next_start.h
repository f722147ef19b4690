#pragma once
#include <stddef.h>

#include "install/installer/installer_state.h"

namespace velna::install {

// The next start ("-B"), in place of a reboot: the renames "WININIT.INI" schedules under
// [Rename] are made and the file goes; then each RunOnce record is removed and run, in turn.
int NextStart(InstallerState* state);
// Removes "WININIT.BAK" from the Windows folder.
void DeleteWininitBak(const InstallerState* state);
// Copies the first StubSize bytes of the setup file `own` (system form) to "VlnInst10.exe" in
// the Windows folder: written beside it, renamed over it, and read back; 1 when the file there
// (its path in `target`) is byte for byte this stub.
int PlaceStubCopy(InstallerState* state, const char* own, char* target, size_t size);

}  // namespace velna::install
