#pragma once
#include <stddef.h>
#include <sys/types.h>

#include "install/installer/installer_state.h"

namespace velna::install {

// The install log: an INI file of counts, library lines, store values and renames, and a list
// of the names the run made, the folders it created among them (behind a "\\"): a head (a
// record of no name), then for each a length byte, the name, a FileRecord and a check. A
// replaced file's record ends in "*"; the old file waits beside it in the "_qb" backup that
// RunSiblingName names by the record's offset and tag.
constexpr char kLogFolder[] = "Folder";
constexpr char kLogLibraries[] = "DLLFiles";
// Beside the library lines: each registry store value changed ("key\x1Fname\x1Fold form",
// empty when there was none) and each rename scheduled for the next start ("target\x1Ftemp").
constexpr char kLogStore[] = "Store";
constexpr char kLogRename[] = "Rename";

// The key of [Folder] that holds the outermost folder the run made for its install folder (or
// the install folder): a rollback undoes nothing outside it but in the installer's own
// per-user folder.
constexpr char kLogInstallDir[] = "InstallDir";

// What tells a name the run made from a later one of the same name: the identity (IdentityOf)
// of the file it was made with; none (0) for a temporary file's name recorded just before its
// exclusive create (and again, with the identity, just after it). A replaced target also has the old file's identity and the tag
// of its backup's name.
struct FileRecord {
  uint64_t made, old;
  uint8_t tag;
};
// The record of a name that holds nothing yet (a folder, a name about to be made).
inline constexpr FileRecord kNoRecord{0, 0, 0};
// The longest name of the list, its mark included: its length is one byte.
constexpr size_t kMaxListName = 255;
// Backup names take tags from here on; temporary files the ones below.
constexpr int kBackupTag = 0x80;

// Creates the list anew and opens it, and the folder that holds it (run_folder_fd). 1 or 0.
int InstallLogOpen(InstallerState* state);
// Adds one record of "Folder", "DLLFiles", "Store" or "Rename"; 0 when it could not be written.
// A folder's goes to the list (not flushed); every other record is on disk before the call
// returns.
int InstallLogAdd(InstallerState* state, const char* section, const char* text);
// Adds a name the run has made (Windows form) to the list, with the `mark` behind it when there
// is one ("*" for a replaced target); with `flushed`, on disk (with every record before it)
// before anything is done with it; 0 when it could not be written (a name over 255 bytes among
// them).
int InstallLogAddFile(InstallerState* state, const char* name, const FileRecord& record,
                      bool flushed = true, char mark = '\0');
// The list on disk with every record so far. 0 when the flush failed.
int InstallLogFlush(InstallerState* state);
// What a file is, apart from its name: its inode number and, where the file system keeps it,
// its birth time (so that a later file given a freed inode number differs); of the open file
// `fd`, or of what a name (system form) is when `fd` is AT_FDCWD, a link not followed. 0 when
// there is nothing.
uint64_t IdentityOf(int fd, const char* sys_path);
// IdentityOf a name.
uint64_t IdentityAt(const char* sys_path);
// 1 when a rollback may touch the path: below the install folder, the outermost folder the run
// made for it (undo_scope) or the installer's own per-user folder (the Windows folder's parent),
// with no ".." and through no link.
int MayUndo(const InstallerState* state, const char* path);
// The installation is whole: the list takes its finished name (kRunDone), so a run killed while
// it drops the backups is finished, never undone, by a later run.
void InstallLogMarkFinished(InstallerState* state);
// After a finished installation: the backups of replaced files are no longer needed (each
// removed only while it is still the old file, and only where a rollback may act).
void InstallLogDiscardBackups(InstallerState* state);
// Removes one of the run's files (its path) from inside the run's folder as it was opened; with
// none open (run_folder_fd), nothing.
void RemoveRunFile(const InstallerState* state, const char* path);
// Closes the list and deletes both files.
void InstallLogClose(InstallerState* state);

// Undoes what the log records, newest first: each name the run made deleted and each replaced
// file put back, while the name still holds what the run made (a library the run brought is
// one of them); store values (counts, registrations) put back as they were; renames scheduled
// for the next start and the end-install file withdrawn; created folders removed when empty,
// innermost first. Reads each record once. Shows nothing. For a `killed` run also what a power
// loss cut from the list's end. 1 when the install folder is left half updated (see
// RollbackSourceFiles): the run is to be kept, never called undone; a `killed` run's store
// values and renames are then left as they are, for the start that finishes its undo.
int RollbackWorker(InstallerState* state, bool killed = false);
// Removes the folders the log records, newest first, when they are empty: those a rollback may
// touch (a folder the log names outside what the run made stays).
void RemoveLoggedFolders(InstallerState* state);
// Moves a replaced file's backup over the new file again (or drops a backup that is the file
// itself); system forms; 1 when it did.
int RestoreReplacedFile(const char* sys_backup, const char* sys_path);
// Removes the folder when it is empty; 1 also when there is nothing to remove.
int RemoveEmptyFolder(const char* path);

}  // namespace velna::install
