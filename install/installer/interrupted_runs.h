#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// Names the run's own files in its private temporary folder (temp_folder): the install
// information, the install log and its list, the end-install file. A later run finds a killed
// run's log by these names.
void NameRunFiles(InstallerState* state);

// Creates the Windows folder (in state->variables[kWinDir]) when it is missing, makes it
// private (not through a link), and waits for its lock: the descriptor that holds it, to be
// closed when the run has undone what killed runs left and made its own folder and list, so
// that no other run ever finds one of them half-made. -1 when it cannot be had. What the folder
// holds is trusted file by file when it is read, whatever the folder's past.
int HoldWindowsFolder(const InstallerState* state);
// Removes the run's own files (named as kRunFiles names them; the end-install file only
// `with_end`) from its folder (system form), from inside the folder as it was opened: a link in
// its place is never entered, nor is any subfolder.
void RemoveRunFiles(const char* sys_folder, bool with_end);
// The same in the folder open as `folder` (-1: none), whatever its path names meanwhile.
void RemoveRunFilesIn(int folder, bool with_end);
// Removes the temporaries a killed run left in the Windows folder (a stub being copied, a
// settings file being rewritten) that nobody holds.
// A run folder there that the run index lacks (the index lost or emptied) is added to it.
void RemoveLeftovers(InstallerState* state);

// The runs of this user, by their private folders, in "installs.ini" of the Windows folder: a
// run adds itself once its folder is made, before it makes anything else, and takes itself out
// as its folder goes. (Keys hold the folder's path, "=" escaped; the value is "1" until the
// game's folder is chosen, then that folder.)
int AddToRunIndex(const InstallerState* state, bool add);
// Writes the game's folder (the outermost one the run makes for it, as its log records) into
// the run's entry, under the Windows folder's lock: a run whose folder or log is lost later is
// still named by the game's folder. 0 when it cannot be written.
int NameGameInRunIndex(const InstallerState* state, const char* game_folder);
// Whether the index names the run folder temp_folder.
bool InRunIndex(const InstallerState* state);
// The run index's path (kPathSize).
void RunIndexPath(const InstallerState* state, char* out);

// Finds the runs of the index that were killed (a list of written files whose lock nobody
// holds), undoes each from its install log and removes its files and folder; one undone that
// had an install folder is named in `undone`. A run still going is left alone; one that ended
// whole loses its leftovers, and its end-install file unless a next-start record names it. A
// run that cannot be undone (its folder gone, its list lost or not to be trusted, the game left
// half updated) is kept and named in `half_updated`. An entry whose folder is not the user's
// own or writable by others is dropped unread, as is one that is not a run folder ("_qb" and
// six characters) right in the Windows folder. A kept run is named by the game's folder its log
// records, else by the one its entry records, else by its own folder. Only the run's own files are removed from its
// folder, never a subfolder. A run killed after its install was marked whole loses the backups
// it was dropping.
// Uses the state, which has only its folder variables yet, for each run in turn.
void RollBackInterruptedRuns(InstallerState* state);

}  // namespace velna::install
