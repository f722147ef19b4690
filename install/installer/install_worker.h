#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

struct ListedFolders;

// Installs the program files ("Src\" entries) into {InstallDir}, recording each written file and
// created folder in the install log. 1 when done (or stopped by an abort), 0 after a failure
// that was shown. The reader is left on the first library entry.
int InstallSourceFiles(InstallerState* state);
// The reports to whoever drives the engine; none once an abort was asked for.
void ReportFileName(const InstallerState* state, const char* name);
void ReportBytes(const InstallerState* state, uint32_t count);
// Whether to replace an existing file: the remembered answer for its kind (0 program file,
// 1 library), else the replace query. 1 replaces; 0 keeps (also when nobody can be asked).
int AskReplace(InstallerState* state, int32_t kind, const ArchiveEntryInfo& entry,
               const ArchiveEntryInfo& existing);
// Creates the missing folders of `folder`, outermost first, each recorded in the install log
// (and put in `listed`, where given). 1 when the folder exists afterwards.
int CreateLoggedFolders(InstallerState* state, const char* folder, ListedFolders* listed = nullptr);
// The installation run: program files, then libraries. 0 only for a failure without an abort.
int InstallWorker(InstallerState* state);

}  // namespace velna::install
