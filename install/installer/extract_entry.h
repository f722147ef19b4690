#pragma once
#include <stdint.h>

#include "install/installer/installer_state.h"

namespace velna::install {

// What the install log learns of an extraction: nothing (the run's own files), the temporary
// file (once its exclusive create made it the run's) and a replaced target with its backup
// (before the backup is made), or also a target that is new (before it is put in place).
enum class ExtractRecord { None, Replaced, All };

// Extracts the reader's current entry to `target` (Windows form): the data go into a new "_qb"
// file beside it, which replaces the target only once the entry's CRC-32 has checked out, so a
// damaged entry leaves the old file as it was. Programs (ELF or "#!" data) get mode 0777,
// other files 0666, each less the umask (as tar makes them); the last-write time is the entry's. The bytes written, or after the error
// has been shown (when messages are enabled) -1, or kNotWritten when the entry read whole but
// its file could not be written. When the log is asked for, whatever the
// target was (a file, a link) is kept in a second "_qb" name for the rollback; `replaced`
// tells whether there was anything. "_qb" names that other files hold are passed over.
// `others` (FindOtherSpellings, `other_count` of them) are the files the target replaces under
// other names: each goes once the new file is in place, kept in a "_qb" backup as a replaced
// target is, so that a rollback brings it back under its own name and a finished run leaves
// only the new name.
constexpr int64_t kNotWritten = -2;
int64_t ExtractEntryToFile(InstallerState* state, const char* target,
                           ExtractRecord record = ExtractRecord::None, bool* replaced = nullptr,
                           const char (*others)[kPathSize] = nullptr, int other_count = 0);

// Moves the file or folder `path` (Windows form) aside into a "_qb" backup as a replaced file,
// the log knowing it first: what the setup makes under a name the game takes for it (a folder
// for a file, a file for a folder) replaces it, and a rollback brings it back once that is
// gone. 1 when done.
int SetAsideReplacedFile(InstallerState* state, const char* path);

// The local time of an MS-DOS date-time (date in the high word).
time_t DosTimeToLocal(uint32_t stamp);

}  // namespace velna::install
