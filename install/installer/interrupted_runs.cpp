#include "install/installer/interrupted_runs.h"

#include <fcntl.h>
#include <ftw.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/ini_file.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/engine_texts.h"
#include "install/installer/ini_entries.h"
#include "install/installer/install_log.h"
#include "install/installer/installer_init.h"
#include "install/installer/registry_store.h"

namespace velna::install {
namespace {

constexpr char kRunsSection[] = "Runs";

void RunIndexPath(const InstallerState* state, char* out) {
  JoinPath(state->variables[kWinDir], "installs.ini", out);
}

// A next-start record that runs the end-install file (its line ends with the file's path): the
// file is still needed.
int NamesEndInstallFile(void* user, const char*, const char* raw) {
  InstallerState* state = static_cast<InstallerState*>(user);
  const size_t length = strlen(raw), file_length = strlen(state->end_install_file);
  if (length >= file_length && strcmp(raw + length - file_length, state->end_install_file) == 0)
    state->restart_needed = true;
  return 1;
}

// Removes a dead run's files, and what a write killed half-way left beside them (links are not
// followed); the end-install file is CleanupInstaller's.
int RemoveRunFile(const char* path, const struct stat*, int kind, FTW* at) {
  if (kind != FTW_D && strcmp(path + at->base, "_qbend") != 0) unlink(path);
  return 0;
}

// One run of the index: undone when it was killed, its leftovers removed when it ended after
// its list went; left alone while it runs. A folder that is not this user's own, or that others
// may write to, holds nothing to act on: its entry just goes.
int VisitRun(void* user, const char* folder, const char*) {
  InstallerState* state = static_cast<InstallerState*>(user);
  CopyBounded(kPathSize, state->temp_folder, folder);
  NameRunFiles(state);
  char sys[kSystemPathSize], list[kSystemPathSize];
  struct stat facts;
  if (!ToSystemPath(folder, sys, sizeof sys) || !ToSystemPath(state->log_list, list, sizeof list) ||
      lstat(sys, &facts) != 0 || (facts.st_mode & (S_IFMT | 022)) != S_IFDIR ||
      facts.st_uid != geteuid()) {
    AddToRunIndex(state, false);
    return 1;
  }
  const int fd = open(list, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);  // the run is still going
    return 1;
  }
  state->log_list_fd = fd;
  state->restart_needed = false;
  if (fd >= 0) {
    // Undone only inside the folder it installed to (and the installer's own).
    IniReadString(kLogFolder, kLogInstallDir, "", state->variables[kInstallDir], kPathSize,
                  state->log_file);
    RollbackWorker(state);
  } else {
    // No list: the run was whole (or had made nothing yet). Its end-install file stays while a
    // next start is to run it.
    StoreForEachValue(state, kRunOnceKey, NamesEndInstallFile, state);
  }
  nftw(sys, RemoveRunFile, 4, FTW_PHYS);
  CleanupInstaller(state);
  state->variables[kInstallDir][0] = '\0';
  return 1;
}

}  // namespace

void NameRunFiles(InstallerState* state) {
  char* const files[] = {state->info_file, state->log_file, state->log_list,
                         state->end_install_file};
  for (int i = 0; i < 4; ++i)
    JoinPath(state->temp_folder, NthText("_qbinfo\0_qblog\0_qblist\0_qbend\0", i), files[i]);
}

int AddToRunIndex(const InstallerState* state, bool add) {
  char index[kPathSize];
  RunIndexPath(state, index);
  return IniWriteString(kRunsSection, state->temp_folder, add ? "1" : nullptr, index);
}

void RollBackInterruptedRuns(InstallerState* state) {
  char index[kPathSize];
  RunIndexPath(state, index);
  IniForEachEntry(index, kRunsSection, VisitRun, state);
  state->temp_folder[0] = '\0';
}

}  // namespace velna::install
