#include "install/installer/end_install.h"

#include <stdio.h>
#include <string.h>

#include "install/common/ini_file.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/installer/library_install.h"
#include "install/installer/registry_store.h"

namespace velna::install {
namespace {

void RunEach(InstallerState* state, const char* file, const char* section,
             int (*run)(InstallerState*, const char*)) {
  char key[16], path[kPathSize];
  for (int n = 1;; ++n) {
    snprintf(key, sizeof key, "%d", n);
    if (IniReadString(section, key, nullptr, path, kPathSize, file) == nullptr) return;
    run(state, path);
  }
}

}  // namespace

int DeleteRunOnceValue(InstallerState* state) {
  char raw[kLineSize];
  return !StoreGet(state, kRunOnceKey, state->title, raw) ||
         StoreSet(state, kRunOnceKey, state->title, nullptr, true);
}

int WriteEndInstallInfo(InstallerState* state) {
  const char* file = state->end_install_file;
  if (!IniWriteString("General", "Title", state->title, file) ||
      !IniWriteInt("General", "Language", state->language, file))
    return 0;
  // A record of this game's that an earlier run left would run at the next start.
  if (!state->restart_needed) return DeleteRunOnceValue(state);
  char program[kPathSize], command[2 * kPathSize + 8];
  if (IsBlank(state->program_path)) {
    JoinPath(state->variables[kWinDir], "VlnInst10.exe", program);
  } else {
    CopyBounded(kPathSize, program, state->program_path);
  }
  QuotePath(program);
  snprintf(command, sizeof command, "sz:%s -i%s", program, file);
  // Undone with the rest until the installation is whole; after that a later run keeps this
  // file while the record names it.
  return StoreSet(state, kRunOnceKey, state->title, command, true);
}

int ReadPackageNames(InstallerState* state, const char* file) {
  if (!IniReadable(file)) return 0;
  IniReadString("General", "Title", "", state->title, kPathSize, file);
  state->language = IniReadInt("General", "Language", 0, file);
  return 1;
}

void EndInstallProc(InstallerState* state, const char* end_install_file) {
  RunEach(state, end_install_file, "RegisterServer", RunDllRegisterServer);
  RunEach(state, end_install_file, "RegisterTypeLibrary", RegisterFileTypeLibrary);
}

}  // namespace velna::install
