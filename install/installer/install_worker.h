#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// Installs the program files ("Src\" entries) into {InstallDir}, recording each written file and
// created folder in the install log. 1 when done (or stopped by an abort), 0 after a failure
// that was shown. The reader is left on the first library entry.
int InstallSourceFiles(InstallerState* state);
// The library entries. Not built yet: says so, and fails when there are any.
int InstallDllFiles(InstallerState* state);
// The installation run: program files, then libraries. 0 only for a failure without an abort.
int InstallWorker(InstallerState* state);

}  // namespace velna::install
