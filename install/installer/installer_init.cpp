#include "install/installer/installer_init.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/folder_walk.h"
#include "install/common/kernel_calls.h"
#include "install/common/known_folders.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/engine_texts.h"
#include "install/installer/entry_checks.h"
#include "install/installer/install_log.h"
#include "install/installer/interrupted_runs.h"
#include "install/installer/registry_store.h"
#include "install/installer/run_files.h"
#include "install/installer/wizard_texts.h"
#include "install/installer/written_file_systems.h"

namespace velna::install {
int MakeFolders(const char* folder) {
  FolderWalk walk;
  for (const char* made = CreateNextFolder(&walk, folder); made != nullptr;
       made = CreateNextFolder(&walk, nullptr)) {
  }
  return FolderExists(folder);
}

namespace {

// A folder this run makes is in its install log (when it has one), so that it goes again
// unless something is installed into it.
void InitSpecialFolder(InstallerState* state, char* value, const char* registry_name,
                       const char* parent, const char* fallback) {
  char stored[kLineSize];
  if (StoreGetString(state, kCurrentVersionKey, registry_name, stored) && IsFullPath(stored) &&
      strlen(stored) < kPathSize) {
    CopyBounded(kPathSize, value, stored);
  } else {
    JoinPath(parent, fallback, value);
  }
  const bool existed = FolderExists(value);
  MakeFolders(value);  // its result is not needed: the folder page checks the install folder
  if (!existed && state->log_file[0] != '\0' && FolderExists(value))
    InstallLogAdd(state, kLogFolder, value);
}


}  // namespace

const char* TakenNameText(const InstallerState* state, char* out) {
  // The folder "system", the files "installs.ini" and "VlnInst10.exe": a name that holds the
  // other kind stops every start.
  static const char* const kNames[] = {"system", "installs.ini", "VlnInst10.exe"};
  char path[kPathSize];
  for (const char* name : kNames) {
    JoinPath(state->variables[kWinDir], name, path);
    const FileKind kind = GetFileFacts(path, true).kind;
    if (kind != FileKind::Missing && (kind == FileKind::Folder) != (name[0] == 's'))
      return FormatWithPath(WizardTextOf(state, WizardText::PathTaken), path, out);
  }
  return "";
}

int ReportInitError(const InstallerState* state, const char* unwritten) {
  char detail[2 * kSystemPathSize], text[3 * kSystemPathSize];
  const char* why;
  if (HoldsUnkeptName(state->variables[kWinDir])) {
    why = FormatWithPath(WizardTextOf(state, WizardText::NameUnkept), state->variables[kWinDir], detail);
  } else if (state->variables[kWinDir][0] != '\0') {
    why = TakenNameText(state, detail);
    if (why[0] == '\0' && unwritten[0] != '\0')
      why = FormatWithPath(WizardTextOf(state, WizardText::NotWritten), unwritten, detail);
  } else {
    // No per-user folder: there is no home, or its path does not do.
    const char* home = getenv("HOME");
    const char* data = getenv("XDG_DATA_HOME");
    why = WizardTextOf(state, (home != nullptr && home[0] == '/') || (data != nullptr && data[0] == '/')
                                  ? WizardText::DataPathTooLong
                                  : WizardText::NoHome);
  }
  if (state->reports.error != nullptr)
    state->reports.error(state->reports.user,
                         WithDetail(WizardTextOf(state, WizardText::InitError), why, text));
  return 0;
}

void InitProgramFilesFolder(InstallerState* state) {
  // The stand-in system is the user's: its "Program Files" lies beside its Windows folder, not
  // at the root of the drive, where a user may not write.
  char parent[kPathSize];
  GetPathFolder(state->variables[kWinDir], parent);
  InitSpecialFolder(state, state->variables[kProgramFiles], "ProgramFilesDir", parent,
                    "Program Files");
}

void InitCommonFilesFolder(InstallerState* state) {
  InitSpecialFolder(state, state->variables[kCommonFiles], "CommonFilesDir",
                    state->variables[kProgramFiles], "Common Files");
}

int MakeTempFileName(const InstallerState* state, char* out) {
  char sys[kSystemPathSize];
  if (!ToSystemPath(state->temp_folder, sys, sizeof sys)) return 0;
  const size_t length = strlen(sys);
  if (length + sizeof kRunTemplate > sizeof sys) return 0;
  memcpy(sys + length, kRunTemplate, sizeof kRunTemplate);
  const int fd = mkstemp(sys);
  if (fd < 0) return 0;
  close(fd);
  if (!FromSystemPath(sys, out)) {
    unlink(sys);
    return 0;
  }
  return 1;
}

int InitInstaller(InstallerState* state, const char* setup_path) {
  state->language = 1;
  state->log_list_fd = state->run_folder_fd = -1;
  CopyBounded(kPathSize, state->setup_path, setup_path);
  GetPathFolder(setup_path, state->variables[kInstallFileDir]);
  GetPathRoot(state->variables[kInstallFileDir], state->variables[kInstallFileDrive]);
  // The Windows folder stands in per user, private to them. Its lock is held until this run's
  // folder and list are made, so that no other run takes them for a killed run's.
  char sys[kSystemPathSize], unwritten[kPathSize] = "";
  // A data folder whose path would not be kept as given is refused before anything is made.
  const int held = GetWindowsFolder(state->variables[kWinDir]) && !HoldsUnkeptName(state->variables[kWinDir])
                       ? HoldWindowsFolder(state)
                       : -1;
  if (held < 0) return ReportInitError(state);
  state->holds_folder = true;
  GetPathRoot(state->variables[kWinDir], state->variables[kWinDrive]);
  JoinPath(state->variables[kWinDir], "system", state->variables[kWinSysDir]);
  bool made = MakeFolders(state->variables[kWinSysDir]) && GetTempFolder(state->variables[kTempDir]);
  if (made) {
    // What a killed run left is undone before anything is made (a run folder the index lost
    // is named in it first).
    RemoveLeftovers(state);
    RollBackInterruptedRuns(state);
    // This run's temporary files live in a folder of its own, so no name is ever shared, and a
    // later run finds its log there by name: beside the run index in the private Windows
    // folder, where a restart keeps it (a temporary folder may be emptied by one). The index
    // names it before it exists: a kill leaves nothing the next run does not know.
    made = false;
    for (unsigned n = 0; n < 1000000 && !made; ++n) {
      char name[16];
      snprintf(name, sizeof name, "%s%06u", kRunPrefix, n);
      JoinPath(state->variables[kWinDir], name, state->temp_folder);
      // A name the index holds is a run's, its folder there or lost.
      if (GetFileFacts(state->temp_folder).kind != FileKind::Missing || InRunIndex(state)) continue;
      // The folder before its entry: a kill between leaves a folder, which the next start adds
      // to the index; an entry without its folder is a run whose folder was lost.
      if (!ToSystemPath(state->temp_folder, sys, sizeof sys) || KernelMakeFolder(sys, 0700) != 0)
        break;
      // The index's first write may be the first to reach its disk: a failed one is named.
      made = AddToRunIndex(state, true);
      if (!made) {
        KernelRemoveFolder(sys);
        RunIndexPath(state, unwritten);
        break;
      }
    }
    if (!made) state->temp_folder[0] = '\0';  // no folder of its own: nothing to clean up
    NameRunFiles(state);
    state->buffer = static_cast<unsigned char*>(malloc(kArchiveBufferSize));
    made = made && InstallLogOpen(state) && state->buffer != nullptr;
  }
  close(held);
  state->holds_folder = false;
  if (!made) {
    CleanupInstaller(state);
    return ReportInitError(state, unwritten);
  }
  InitProgramFilesFolder(state);
  InitCommonFilesFolder(state);
  return 1;
}

void CleanupInstaller(InstallerState* state) {
  free(state->buffer);
  state->buffer = nullptr;
  // The folders this run made and nothing was installed into go again (a rollback has taken
  // its own already).
  if (!state->installed && !state->kept) RemoveLoggedFolders(state);
  CloseFile(state->log_list_fd);
  state->log_list_fd = -1;
  ReleaseWrittenFiles(state, false);
  char sys[kSystemPathSize];
  // The run's files go from inside its folder, never through a link put in its place. The
  // end-install file waits only for a next start that a finished installation asked for; the
  // folder and its place in the run index then stay.
  if (!state->kept && state->temp_folder[0] != '\0' &&
      ToSystemPath(state->temp_folder, sys, sizeof sys)) {
    RemoveRunFiles(sys, !state->restart_needed);
    // The folder and its entry go together under the Windows folder's lock, which every start
    // holds while it judges runs and names its own: no other run has taken the name meanwhile,
    // so the entry is this run's. (The index is rewritten whole: never beside another run's
    // change to it.) The entry first: a kill between leaves the folder, which the next start
    // finds; a folder that stays keeps its entry.
    const int held = state->holds_folder ? -1 : HoldWindowsFolder(state);
    const bool listed = InRunIndex(state);
    if ((!listed || AddToRunIndex(state, false)) && KernelRemoveFolder(sys) != 0 && errno != ENOENT &&
        listed)
      AddToRunIndex(state, true);
    CloseFile(held);
  }
  // Its lock held to here: no other start takes the run for a killed one while it ends.
  CloseFile(state->run_folder_fd);
  state->run_folder_fd = -1;
}

}  // namespace velna::install
