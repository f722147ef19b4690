#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// The finishing steps after a worker that ended without an abort.
// Removes the RunOnce record named by the title, left by an earlier run that never finished.
// 0 when it is there and cannot be removed.
int DeleteRunOnceValue(InstallerState* state);
// Writes the title and language into the end-install file; when a restart is needed, also the
// RunOnce record that runs "-i" with it at the next start, and else removes the one an earlier
// run left (DeleteRunOnceValue). 0 when any of it cannot be written.
int WriteEndInstallInfo(InstallerState* state);
// Reads [General] Title and Language of an install information or end-install file. 0 when the
// file cannot be read (missing, or set aside: OpenRegularOrSetAside), the names left as they were.
int ReadPackageNames(InstallerState* state, const char* file);
// At the next start ("-i"): the registrations the end-install file holds, in their order.
void EndInstallProc(InstallerState* state, const char* end_install_file);

}  // namespace velna::install
