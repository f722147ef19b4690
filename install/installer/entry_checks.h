#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// What an archive entry's name makes of it.
enum class EntryKind {
  Library,  // not a program file: the library entries begin here
  Source,   // a program file or folder below the install folder
  Refused,  // a name no program file may have: an archive error
  TooLong,  // its target path does not fit: a file error
  Blocked,  // a link or a file in its folder lies on its way: refused, naming both
};

// Checks a program-file name ("Src\" and a relative path; a trailing "\" makes a folder) and
// builds its target below {InstallDir} into `target` (kPathSize). Refused: "Src" without "\",
// "/", ":", empty parts, "." and "..", names of only blanks and dots with a blank among them,
// control bytes, bytes that are no CP949 text.
EntryKind CheckSourceEntry(const InstallerState* state, const char* name, char* target);

// The most bytes a name the install log's list records for the setup's program files adds to
// the install folder's path: a target's ("\", its name and the mark behind it), or a file's made
// beside one ("\_qb", a serial of up to 8 and a tag of up to 2 hex digits with "_" between, in
// the target's folder). The setup (Windows form; read through `held` as ArchiveOpen reads it)
// is read for its names as far as its volumes are there.
size_t SourceReach(const char* setup_path, const char* held = "");

// Checks an expanded library destination: a file below {InstallDir}, {WinSysDir} or
// {CommonFiles} whose relative part passes the program-file name rules, with no link on the
// way (Blocked, with what lies there in `blocker`, kPathSize). Refused otherwise; TooLong over
// 259 bytes, as for a program file's target.
EntryKind CheckLibraryDestination(const InstallerState* state, const char* path,
                                  char* blocker = nullptr);

// 1 when a name in `path` (Windows form) ends in a blank or holds a line break: the game keeps
// such a name without its blank (fs::KeptName), and the run's records hold a value a line, so
// such a folder is not the one written to or recorded.
int HoldsUnkeptName(const char* path);

// 1 when no existing part of `path` below the folder `base` (both Windows form) is a symbolic
// link or anything but a folder, so that writing there stays inside `base`. Otherwise 0, and
// the part that lies on the way goes to `blocker` (kPathSize; empty when there is none).
int StaysInsideFolder(const char* base, const char* path, char* blocker = nullptr);

}  // namespace velna::install
