#include "install/installer/interrupted_runs.h"

#include <fcntl.h>
#include <sys/file.h>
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

namespace velna::install {
namespace {

constexpr char kRunsSection[] = "Runs";

void RunIndexPath(const InstallerState* state, char* out) {
  JoinPath(state->variables[kWinDir], "installs.ini", out);
}

// One run of the index: undone when it was killed, its leftovers removed when it ended after
// its list went; left alone while it runs.
int VisitRun(void* user, const char* folder, const char*) {
  InstallerState* state = static_cast<InstallerState*>(user);
  CopyBounded(kPathSize, state->temp_folder, folder);
  NameRunFiles(state);
  char sys[kSystemPathSize];
  const int fd = ToSystemPath(state->log_list, sys, sizeof sys)
                     ? open(sys, O_RDWR | O_CLOEXEC | O_NOFOLLOW)
                     : -1;
  if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);  // the run is still going
    return 1;
  }
  // No list: the run was whole (or had made nothing yet), and an end-install file that waits
  // for the next start stays.
  state->restart_needed = fd < 0;
  state->log_list_fd = fd;
  if (fd >= 0) RollbackWorker(state);
  CleanupInstaller(state);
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
