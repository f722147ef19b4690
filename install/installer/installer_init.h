#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// Sets the state up for the setup file: variables, temporary files, the install log, the
// buffer. On failure shows the start-up error and gives 0.
int InitInstaller(InstallerState* state, const char* setup_path);
// Frees the buffer and removes the run's files from inside its folder (never through a link in
// its place); the end-install file only when no restart is needed (it then waits for the next
// start).
void CleanupInstaller(InstallerState* state);
// A new empty file "_qb…" in the run's private temporary folder; its name in `out`
// (kPathSize). 1 or 0.
int MakeTempFileName(const InstallerState* state, char* out);
// Why no setup can start, when it is a name in the per-user (Windows) folder held by something
// of another kind: the text naming it (`out`, 2 * kSystemPathSize), else "".
const char* TakenNameText(const InstallerState* state, char* out);
// The start-up error box, with why below it: TakenNameText, else `unwritten` (a file the start
// could not write, "" for none), else nothing known. 0.
int ReportInitError(const InstallerState* state, const char* unwritten = "");
// Creates the folder and its missing parents; 1 when it exists afterwards.
int MakeFolders(const char* folder);
// {ProgramFiles} and {CommonFiles}, each created when missing.
void InitProgramFilesFolder(InstallerState* state);
void InitCommonFilesFolder(InstallerState* state);

}  // namespace velna::install
