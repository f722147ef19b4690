/*
 * Carries out the work left for the next start and puts a copy of the stub into the Windows
 * folder. NextStart makes the scheduled renames before it runs the RunOnce records, so a recorded
 * program meets the files under their final names. Both lists are walked by callbacks that return
 * 1 for every entry, a failed one included. PlaceStubCopy is separate from that path and does its
 * work under the folder's lock.
 */
#include "install/installer/next_start.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/archive/archive_format.h"
#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/known_folders.h"
#include "install/common/path_utils.h"
#include "install/common/run_program.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/ini_entries.h"
#include "install/installer/interrupted_runs.h"
#include "install/installer/registry_store.h"
#include "install/installer/run_files.h"

namespace velna::install {
namespace {

// The entry's key is the name the file is to get and its value the name it has now; rename
// replaces a file already standing at the target.
int ApplyRename(void*, const char* target, const char* temp) {
  char sys_target[kSystemPathSize], sys_temp[kSystemPathSize];
  if (ToSystemPath(target, sys_target, sizeof sys_target) &&
      ToSystemPath(temp, sys_temp, sizeof sys_temp))
    rename(sys_temp, sys_target);
  return 1;
}

int RunRecord(void* user, const char* name, const char* raw) {
  InstallerState* state = static_cast<InstallerState*>(user);
  // Removed before it runs, so that a record that fails is not run at every start; one that
  // cannot be removed now is left to a later start, never run twice.
  if (!StoreSet(state, kRunOnceKey, name, nullptr, false) || strncmp(raw, "sz:", 3) != 0) return 1;
  // A copy, because the split below writes NULs into the text.
  char command[kLineSize];
  CopyBounded(sizeof command, command, raw + 3);
  char* program = command;
  char* arguments = nullptr;
  // The record `sz:"C:\A B\x.exe" /s` gives the program `C:\A B\x.exe` and the arguments `/s`.
  // Without quotes the first blank ends the program, so a path with blanks has to be quoted.
  if (program[0] == '"') {
    ++program;
    char* close = strchr(program, '"');
    // Without a closing quote nothing is run, though the record is already gone.
    if (close == nullptr) return 1;
    *close = '\0';
    arguments = close + 1;
  } else {
    arguments = strchr(program, ' ');
    if (arguments != nullptr) *arguments++ = '\0';
  }
  if (arguments != nullptr) TrimLeft(arguments);
  RunProgram(program, arguments, true);
  return 1;
}

}  // namespace

int NextStart(InstallerState* state) {
  char wininit[kPathSize];
  // Fills the variable that StorePath builds the store's path from, so it has to come before the
  // RunOnce walk.
  if (!GetWindowsFolder(state->variables[kWinDir])) return -1;
  JoinPath(state->variables[kWinDir], "WININIT.INI", wininit);
  if (IniForEachEntry(wininit, "Rename", ApplyRename, nullptr)) RemoveFile(wininit);
  // RunRecord deletes entries of the very section walked here, so the walk has to bear that.
  StoreForEachValue(state, kRunOnceKey, RunRecord, state);
  return 0;
}

void DeleteWininitBak(const InstallerState* state) {
  char path[kPathSize];
  JoinPath(state->variables[kWinDir], "WININIT.BAK", path);
  RemoveFile(path);
}

int PlaceStubCopy(InstallerState* state, const char* own, char* target, size_t size) {
  char folder[kPathSize], path[kPathSize], sys_folder[kSystemPathSize];
  if (!GetWindowsFolder(folder)) return 0;
  CopyBounded(kPathSize, state->variables[kWinDir], folder);
  JoinPath(folder, "VlnInst10.exe", path);
  // The copy is made under the folder's lock, and locked itself while it lives: the clean-up of
  // another start never takes it for a leftover.
  const int held = HoldWindowsFolder(state);
  if (held < 0 || !ToSystemPath(folder, sys_folder, sizeof sys_folder) ||
      !ToSystemPath(path, target, size)) {
    CloseFile(held);
    return 0;
  }
  // Two halves: the stub as read from the setup file, and behind it what is read back from the
  // finished copy.
  unsigned char* stub = static_cast<unsigned char*>(malloc(2 * StubSize));
  char temp[kSystemPathSize + 16];
  snprintf(temp, sizeof temp, "%s%s", sys_folder, kRunTemplate);
  const int in = open(own, O_RDONLY | O_CLOEXEC);
  const int out = mkstemp(temp);
  // The chain stops at the first failure. The mode is set because mkstemp makes a file its owner
  // may read and write but not run.
  bool done = stub != nullptr && in >= 0 && out >= 0 && KernelLock(out, LOCK_EX) == 0 &&
              ReadExact(in, stub, StubSize) &&
              WriteExact(out, stub, StubSize) && KernelChangeMode(out, 0700) == 0;
  CloseFile(in);
  // A write error may show only at close, so its result counts too. The folder's lock is still
  // held until after the rename and the check.
  if (out >= 0 && close(out) != 0) done = false;
  done = done && rename(temp, target) == 0;
  if (!done && out >= 0) unlink(temp);
  // Only a copy that holds exactly this stub is started.
  const int check = done ? open(target, O_RDONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
  // The seek catches a longer file: one of StubSize + 1 bytes could pass the comparison, but its
  // end lies elsewhere.
  done = check >= 0 && ReadExact(check, stub + StubSize, StubSize) &&
         memcmp(stub, stub + StubSize, StubSize) == 0 && KernelSeek(check, 0, SEEK_END) == StubSize;
  CloseFile(check);
  close(held);
  free(stub);
  return done ? 1 : 0;
}

}  // namespace velna::install
