#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// Names the run's own files in its private temporary folder (temp_folder): the install
// information, the install log and its list, the end-install file. A later run finds a killed
// run's log by these names.
void NameRunFiles(InstallerState* state);

// The runs of this user, by their private folders, in "installs.ini" of the Windows folder: a
// run adds itself before it makes anything and takes itself out when its folder is gone.
int AddToRunIndex(const InstallerState* state, bool add);

// Finds the runs of the index that were killed (a list of written files whose lock nobody
// holds), undoes each from its install log and removes its files and folder. A run still going
// is left alone; one that ended whole loses its leftovers, and its end-install file unless a
// next-start record names it. An entry whose folder is gone, not the user's own or writable by
// others is dropped unread. Uses the state, which has only its folder variables yet, for each
// run in turn.
void RollBackInterruptedRuns(InstallerState* state);

}  // namespace velna::install
