#pragma once
#include <stddef.h>

namespace velna::install {

// The most the installer puts behind the Windows folder's path: "\", a run folder, "\" and a
// run file's temporary ("_qb000000\_qblist.XXXXXX").
constexpr size_t kWindowsFolderRoom = 25;

// The per-user folder that stands in for the Windows folder: $XDG_DATA_HOME (when absolute),
// else ~/.local/share, then "velna/windows", plain (PlainSystemPath), in Windows form
// (kPathSize). 0 when there is no home folder, or the path has no Windows form or leaves no
// room for the names kept below it. Nothing is created.
int GetWindowsFolder(char* out);

// The temporary folder, created when missing: $TEMP, $TMP, $TMPDIR, then the Windows folder;
// the first that names a folder, or one that can be made. Windows form without a trailing
// "\" (kPathSize); 0 when none works.
int GetTempFolder(char* out);

}  // namespace velna::install
