#pragma once
#include <stddef.h>

namespace velna::install {

// The one list of the names the installer gives its own files, used to name them, to find
// them again and to clean up after a run that was killed. Every name begins with "_qb".
//  - a run's files in its private folder: these fixed names (kRunFiles, in the order of
//    RunFile), and "name.XXXXXX" while one of them is rewritten;
//  - temporary files and run folders: "_qb" and six characters;
//  - a file made beside a target, and the backup of what the target was: "_qb", a serial and a
//    tag, in hex, with "_" between (RunSiblingName).
constexpr char kRunFiles[] = "_qbinfo\0_qblog\0_qblist\0_qbdone\0_qbend\0";
enum RunFile { kRunInfo, kRunLog, kRunList, kRunDone, kRunEnd };
constexpr char kRunPrefix[] = "_qb";
constexpr size_t kRunPrefixLength = sizeof kRunPrefix - 1;
// The template of a temporary file (mkstemp), behind a folder's path.
constexpr char kRunTemplate[] = "/_qbXXXXXX";

// The fixed name of a run file.
const char* RunFileName(RunFile which);
// 1 when a name (no folder) in a run's own folder is one of these, but the end-install file
// itself (removed only once nothing waits for it).
bool IsRunFileName(const char* name);
// "_qb<serial>_<tag>" beside the file `sys_path` (system form) in `out`; 1, or 0 when it does
// not fit `size`.
int RunSiblingName(const char* sys_path, unsigned long serial, int tag, char* out, size_t size);
// The serial and tag of a name (no folder) of that form; false for any other name.
bool ReadRunSiblingName(const char* name, unsigned long* serial, unsigned long* tag);

}  // namespace velna::install
