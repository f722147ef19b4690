#include "install/installer/interrupted_runs.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/folder_names.h"
#include "install/common/ini_file.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/engine_texts.h"
#include "install/installer/ini_entries.h"
#include "install/installer/install_log.h"
#include "install/installer/installer_init.h"
#include "install/installer/registry_store.h"
#include "install/installer/run_files.h"

namespace velna::install {
namespace {

constexpr char kRunsSection[] = "Runs";
// An INI key holds no "=": in the run index's keys one stands for it, a byte no Windows-form
// path holds and a code behind it.
constexpr char kEscapedEquals = '3';

// A run folder's key holds up to twice its bytes.
constexpr size_t kIndexKeySize = 2 * kPathSize;

// The index's key of a run folder, or the run folder of a key: "=" taken to its escape and
// back, into `out` of `size` bytes.
void IndexKeyOf(const char* folder, char* out, size_t size, bool to_key) {
  size_t at = 0;
  for (const char* c = folder; *c != '\0' && at + 2 < size; ++c) {
    if (to_key && *c == '=') {
      out[at++] = kNameEscapeLead;
      out[at++] = kEscapedEquals;
    } else if (!to_key && c[0] == kNameEscapeLead && c[1] == kEscapedEquals) {
      out[at++] = '=';
      ++c;
    } else {
      out[at++] = *c;
    }
  }
  out[at] = '\0';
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

// In the Windows folder: a temporary of the installer ("_qb" and six characters: a stub being
// copied) or of a rewritten settings file ("….ini.XXXXXX") that nobody holds locked was left by
// a kill. Run folders are the run index's: one it lacks (the index lost or emptied) is added,
// with an identity no list holds, to be judged as any other run.
int RemoveLeftover(void* user, int folder, const char* name, bool is_folder) {
  const size_t length = strlen(name);
  const char* ini = length > 11 ? name + length - 11 : name;
  const bool ours = strncmp(name, kRunPrefix, kRunPrefixLength) == 0 && length == 9;
  if (is_folder && ours) {
    InstallerState* state = static_cast<InstallerState*>(user);
    JoinPath(state->variables[kWinDir], name, state->temp_folder);
    AddToRunIndex(state, true);
  }
  if (!is_folder && (ours || (ini[0] == '.' && (ini[1] | 0x20) == 'i' && (ini[2] | 0x20) == 'n' &&
                              (ini[3] | 0x20) == 'i' && ini[4] == '.'))) {
    const int fd = KernelOpenAt(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && KernelLock(fd, LOCK_EX | LOCK_NB) == 0) KernelUnlinkAt(folder, name);
    CloseFile(fd);
  }
  return 0;
}

// A run's own file in its folder (`user`: whether the end-install file goes too).
int RemoveRunFileNamed(void* user, int folder, const char* name, bool) {
  if (IsRunFileName(name) || (*static_cast<bool*>(user) && strcmp(name, RunFileName(kRunEnd)) == 0))
    KernelUnlinkAt(folder, name);
  return 0;
}

int VisitRun(void* user, const char* key, const char* value) {
  InstallerState* state = static_cast<InstallerState*>(user);
  IndexKeyOf(key, state->temp_folder, kPathSize, false);
  // The game's folder as the entry names it: the run is named by it when its folder or log is
  // lost (an entry of an older installer, "1", names none).
  char named[kPathSize];
  CopyBounded(kPathSize, named, IsFullPath(value) ? value : state->temp_folder);
  const char* folder = state->temp_folder;
  char sys[kSystemPathSize];  // ToSystemPath empties what it refuses
  struct stat facts;
  int fd = -1, run = -1;
  bool finished = false;
  // Only a folder the installer names: "_qb" and six characters (as runs name their folders),
  // right in the Windows folder. (An entry made before its data folder moved just goes: the run
  // folder of its name in this one has its own entry, made when it was found there.)
  char name[kPathSize], here[kPathSize];
  JoinPath(state->variables[kWinDir], GetPathFileName(folder, name), here);
  const bool ours =
      strncmp(name, kRunPrefix, kRunPrefixLength) == 0 && strlen(name) == 9 && strcmp(here, folder) == 0;
  NameRunFiles(state);
  // Undone only inside the folder it installed to (and the installer's own); without a log that
  // says which, the run folder stands for it.
  const bool there =
      ours && ToSystemPath(state->temp_folder, sys, sizeof sys) && KernelLinkStat(sys, &facts) == 0;
  // Without a log that names it, the install folder is the run folder's own: nothing outside
  // it is undone.
  CopyBounded(kPathSize, state->variables[kInstallDir], state->temp_folder);
  if (ours && !there) goto keep;
  if (there)
    IniReadString(kLogFolder, kLogInstallDir, state->temp_folder, state->variables[kInstallDir],
                  kPathSize, state->log_file);
  // Judged and undone through the folder as it was opened: one swapped for a link meanwhile
  // loses nothing behind the link.
  run = there ? open(sys, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
  if (run < 0 || fstat(run, &facts) != 0 || facts.st_uid != KernelOwnUser() || OthersMayWrite(run, facts)) {
    // A run folder of this installer that another may have changed (another's, open to
    // others, a link) is kept; any other entry just goes.
    if (there) goto keep;
    CloseFile(run);
    AddToRunIndex(state, false);
    return 1;
  }
  // Its owner holds it from the making of its list to the end of its clean-up.
  if (KernelLock(run, LOCK_EX | LOCK_NB) != 0) {
    close(run);  // the run is still going
    return 1;
  }
  if (ToSystemPath(state->log_list, sys, sizeof sys)) fd = OpenRegularOrSetAside(sys, O_RDWR, true);
  if (fd < 0) {
    JoinPath(state->temp_folder, RunFileName(kRunDone), state->log_list);
    finished = ToSystemPath(state->log_list, sys, sizeof sys) &&
               (fd = OpenRegularOrSetAside(sys, O_RDWR, true)) >= 0;
  }
  // Without a list it can trust (one set aside counts as missing), a run whose install
  // information is still there, or whose log names its install folder, is kept: at the end
  // the list is marked finished before either goes.
  if (fd < 0 && (FileExists(state->info_file) ||
                 IniKeyExists(kLogFolder, kLogInstallDir, state->log_file)))
    goto keep;
  state->log_list_fd = fd;
  state->run_folder_fd = run;
  state->restart_needed = false;
  if (fd >= 0 && !finished) {
    if (RollbackWorker(state, true)) {
      close(fd);
      state->log_list_fd = state->run_folder_fd = -1;
      goto keep;
    }
    // Named when it had an install folder: one killed before it had any changed nothing.
    if (strcmp(state->variables[kInstallDir], state->temp_folder) != 0)
      CopyBounded(kPathSize, state->undone, state->variables[kInstallDir]);
  } else {
    // Whole: what it replaced goes, as it was about to. Its end-install file stays while a
    // next start is to run it.
    if (finished) {
      InstallLogDiscardBackups(state);
      state->installed = true;
    }
    StoreForEachValue(state, kRunOnceKey, NamesEndInstallFile, state);
  }
  CleanupInstaller(state);
  state->installed = false;
  return 1;
keep:
  // A run that cannot be undone: neither undone nor dropped, so that its backups stay and every
  // start tells the user which folder it left half updated.
  CloseFile(run);
  CopyBounded(kPathSize, state->half_updated,
              strcmp(state->variables[kInstallDir], state->temp_folder) != 0 ? state->variables[kInstallDir]
                                                                              : named);
  return 1;
}

}  // namespace

void NameRunFiles(InstallerState* state) {
  char* const files[] = {state->info_file, state->log_file, state->log_list, nullptr,
                         state->end_install_file};
  for (int i = kRunInfo; i <= kRunEnd; ++i) {
    if (files[i] != nullptr)
      JoinPath(state->temp_folder, RunFileName(static_cast<RunFile>(i)), files[i]);
  }
}

int HoldWindowsFolder(const InstallerState* state) {
  char sys[kSystemPathSize];
  if (!ToSystemPath(state->variables[kWinDir], sys, sizeof sys) ||
      !MakeFolders(state->variables[kWinDir]))
    return -1;
  // A folder of its own is made private; the mode of what a link points to is left alone.
  int fd = open(sys, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    KernelChangeMode(fd, 0700);
  } else {
    fd = open(sys, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd >= 0 && KernelLock(fd, LOCK_EX) != 0) {
    close(fd);
    fd = -1;
  }
  return fd;
}

void RemoveRunFiles(const char* sys_folder, bool with_end) {
  const int folder = open(sys_folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  RemoveRunFilesIn(folder, with_end);
  CloseFile(folder);
}

void RemoveRunFilesIn(int folder, bool with_end) {
  // Nothing of the run is left to undo: its list is marked finished first, then its log and
  // install information go, and the rest. A folder that holds either of those two without a
  // list lost its list.
  KernelRenameAt(folder, RunFileName(kRunList), RunFileName(kRunDone));
  KernelUnlinkAt(folder, RunFileName(kRunLog));
  KernelUnlinkAt(folder, RunFileName(kRunInfo));
  ForEachName(folder, RemoveRunFileNamed, &with_end);
}

void RemoveLeftovers(InstallerState* state) {
  char sys[kSystemPathSize];
  const int folder = ToSystemPath(state->variables[kWinDir], sys, sizeof sys)
                         ? open(sys, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                         : -1;
  ForEachName(folder, RemoveLeftover, state);
  CloseFile(folder);
}

void RunIndexPath(const InstallerState* state, char* out) {
  JoinPath(state->variables[kWinDir], "installs.ini", out);
}

int AddToRunIndex(const InstallerState* state, bool add) {
  char index[kPathSize], key[kIndexKeySize];
  RunIndexPath(state, index);
  IndexKeyOf(state->temp_folder, key, sizeof key, true);
  // An entry that is there keeps the game's folder it may name.
  if (add && IniKeyExists(kRunsSection, key, index)) return 1;
  return IniWriteString(kRunsSection, key, add ? "1" : nullptr, index);
}

int NameGameInRunIndex(const InstallerState* state, const char* game_folder) {
  char index[kPathSize], key[kIndexKeySize];
  RunIndexPath(state, index);
  IndexKeyOf(state->temp_folder, key, sizeof key, true);
  const int held = HoldWindowsFolder(state);
  const int written = held >= 0 && IniKeyExists(kRunsSection, key, index) &&
                      IniWriteString(kRunsSection, key, game_folder, index);
  CloseFile(held);
  return written;
}

bool InRunIndex(const InstallerState* state) {
  char index[kPathSize], key[kIndexKeySize];
  RunIndexPath(state, index);
  IndexKeyOf(state->temp_folder, key, sizeof key, true);
  return IniKeyExists(kRunsSection, key, index) != 0;
}

void RollBackInterruptedRuns(InstallerState* state) {
  char index[kPathSize];
  RunIndexPath(state, index);
  IniForEachEntry(index, kRunsSection, VisitRun, state);
  state->temp_folder[0] = '\0';
  state->variables[kInstallDir][0] = '\0';
}

}  // namespace velna::install
