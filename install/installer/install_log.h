#pragma once
#include <stddef.h>
#include <sys/types.h>

#include "install/installer/installer_state.h"

namespace velna::install {

// The install log: an INI file of counts, created folders and library lines, and a list of the
// files written (a length byte and the name each). A replaced file's record ends in "*"; the
// old file waits beside it in the "_qb" backup that LogSiblingName names by the record's offset.
constexpr char kLogFolder[] = "Folder";
constexpr char kLogSourceFile[] = "SourceFile";
constexpr char kLogLibraries[] = "DLLFiles";
// Beside the library lines: each registry store value changed ("key\x1Fname\x1Fold form",
// empty when there was none) and each rename scheduled for the next start ("target\x1Ftemp").
constexpr char kLogStore[] = "Store";
constexpr char kLogRename[] = "Rename";

// Creates the list anew and opens it. 1 or 0.
int InstallLogOpen(InstallerState* state);
// Adds one record; 0 when it could not be written (a name over 255 bytes among them).
int InstallLogAdd(InstallerState* state, const char* section, const char* text);
// A temporary name beside a file (system forms): "_qb", the list's length when its record was
// added (`serial`) and a tag; kBackupTag for the backup of a replaced file, whose record is the
// one at that offset. 1, or 0 when it does not fit `size`.
constexpr int kBackupTag = 0xFF;
int LogSiblingName(const char* sys_path, off_t serial, int tag, char* out, size_t size);
// The next record of "Folder" or "DLLFiles", newest first; 0 when there are no more. `buf`
// holds kPathSize + 10. (The rollback reads the written files from the list itself.)
int InstallLogNext(InstallerState* state, const char* section, char* buf);
// After a finished installation: the backups of replaced files are no longer needed.
void InstallLogDiscardBackups(InstallerState* state);
// The installation is whole: its list goes, so no later run rolls it back.
void InstallLogCommit(InstallerState* state);
// Closes the list and deletes both files.
void InstallLogClose(InstallerState* state);

// Undoes what the log records: written files deleted (replaced ones put back), newest first;
// libraries this run brought deleted when their line lets it; store values (counts,
// registrations) put back as they were; renames scheduled for the next start and the
// end-install file withdrawn; created folders removed when empty, innermost first. Shows
// nothing and never stops early.
void RollbackWorker(InstallerState* state);
// Moves a replaced file's backup over the new file again (or drops a backup that is the file
// itself); system forms; 1 when it did.
int RestoreReplacedFile(const char* sys_backup, const char* sys_path);
// Removes the folder when it is empty; 1 also when there is nothing to remove.
int RemoveEmptyFolder(const char* path);

}  // namespace velna::install
