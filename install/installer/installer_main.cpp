#include "install/installer/installer_main.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "install/archive/archive_format.h"
#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/known_folders.h"
#include "install/common/path_utils.h"
#include "install/common/run_program.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/drives.h"
#include "install/installer/end_install.h"
#include "install/installer/engine_texts.h"
#include "install/installer/entry_info.h"
#include "install/installer/extract_entry.h"
#include "install/installer/installer_init.h"
#include "install/installer/next_start.h"
#include "install/installer/start_descriptors.h"
#include "install/installer/wizard.h"
#include "install/installer/wizard_texts.h"

namespace velna::install {
namespace {

constexpr uint32_t kMaxInfoSize = 1u << 20;

// The setup file this program runs from, in Windows form.
int OwnPath(const InstallerState* state, char* out, char* sys, size_t size) {
  if (state->setup_file[0] == '\0' || strlen(state->setup_file) >= size) return 0;
  CopyBounded(size, sys, state->setup_file);
  return FromSystemPath(sys, out);
}

// The rest of the line (UTF-8 from the command line) as a Windows-form path.
int LinePath(const char* rest, char* out) {
  out[0] = '\0';
  if (rest[0] == '/') return FromSystemPath(rest, out);
  return Utf8ToCp949(rest, out, kPathSize);
}

// A setup read through a descriptor of the file itself ("/proc/self/fd/N") lies in the folder
// the descriptor's file is in, when that folder has a Windows form.
void FindSetupFolder(InstallerState* state, const char* setup) {
  char sys[kSystemPathSize], real[kSystemPathSize], folder[kPathSize];
  if (!ToSystemPath(setup, sys, sizeof sys) || !IsHeldDescriptorPath(sys)) return;
  const ssize_t n = readlink(sys, real, sizeof real - 1);
  if (n <= 0 || real[0] != '/') return;
  real[n] = '\0';
  char* slash = strrchr(real, '/');
  slash[slash == real ? 1 : 0] = '\0';
  if (!FromSystemPath(real, folder)) return;
  CopyBounded(kPathSize, state->variables[kInstallFileDir], folder);
  GetPathRoot(folder, state->variables[kInstallFileDrive]);
}

// Another wizard of the same package and language runs: it holds this lock.
int HoldSingleInstance(const Wizard* w) {
  uint32_t hash = 2166136261u;
  for (const char* c = w->caption; *c != '\0'; ++c)
    hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
  char name[32], path[kPathSize], sys[kSystemPathSize];
  snprintf(name, sizeof name, "QBBG-%08x.lock", hash);
  JoinPath(w->state->variables[kWinDir], name, path);
  const int fd = ToSystemPath(path, sys, sizeof sys)
                     ? open(sys, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)
                     : -1;
  if (fd < 0) return 1;  // no lock to be had: nothing tells of another wizard
  if (KernelLock(fd, LOCK_EX | LOCK_NB) == 0) return 1;  // held until this process ends
  close(fd);
  return 0;
}

int Install(Wizard* w, const char* rest) {
  InstallerState* state = w->state;
  char setup[kPathSize], sys[kSystemPathSize];
  LinePath(rest, setup);
  if (!InitInstaller(state, setup)) return -1;
  OwnPath(state, state->program_path, sys, sizeof sys);
  FindSetupFolder(state, setup);
  // Read through the setup the starting installer held, when it handed one over.
  const char* held = state->setup_held;
  state->reader = ArchiveOpen(setup, StubSize, held);
  // A volume that is no regular file (a link, a FIFO) is named in the box.
  char refused[kSystemPathSize];
  refused[0] = '\0';
  struct stat facts;
  // Volumes are found by the setup's name: one read through a descriptor has none to find them by.
  char volume[kPathSize];
  const bool unnamed = state->reader != nullptr && state->reader->volume_count > 1 &&
                       !ArchiveVolumePath(setup, 1, volume);
  int64_t extracted = -1;
  bool sound = !unnamed && state->reader != nullptr && ToSystemPath(setup, sys, sizeof sys) &&
               fstat(state->reader->file, &facts) == 0;
  if (sound) {
    ArchiveSetVolumeCallback(state->reader, AskForVolume, state);
    const uint64_t needed =
        state->reader->volume_count == 1 ? state->reader->total : state->reader->volume_size;
    ArchiveEntryInfo info;
    // A setup whose header disagrees with its entries, or that holds nothing but its install
    // information, is refused before anything is made.
    sound = static_cast<uint64_t>(facts.st_size) >= needed && state->reader->entry_count > 1 &&
            ArchiveCheckEntries(setup, StubSize, refused, held) != 0 &&
            IsCurrentEntry(state, "QBII") &&
            GetEntryInfo(state, &info) && info.size <= kMaxInfoSize &&
            (extracted = ExtractEntryToFile(state, state->info_file)) >= 0;
  }
  if (!sound) {
    // A setup read whole whose information could not be written is no damaged setup.
    char text[2 * kSystemPathSize];
    if (extracted == kNotWritten)
      FormatWithPath(WizardTextOf(state, WizardText::InfoNotWritten), state->info_file, text);
    if (state->reader != nullptr) ArchiveClose(state->reader);
    state->reader = nullptr;
    CleanupInstaller(state);
    if (extracted == kNotWritten) {
      UiTell(w->ui, "error", w->caption, text);
    } else {
      ShowStartError(w, unnamed ? WizardText::NameUnreadable : WizardText::CorruptSetup, refused);
    }
    return -1;
  }
  // Its own copy of the install information unreadable (set aside, say): no game is installed
  // untitled into a folder nobody chose.
  if (!ReadPackageNames(state, state->info_file)) {
    char text[2 * kSystemPathSize];
    FormatWithPath(WizardTextOf(state, WizardText::InfoNotRead), state->info_file, text);
    ArchiveClose(state->reader);
    state->reader = nullptr;
    CleanupInstaller(state);
    UiTell(w->ui, "error", w->caption, text);
    return -1;
  }
  UpdateCaption(w);
  if (state->undone[0] != '\0') WarnWithPath(state, EngineText::RunUndone, state->undone);
  if (state->half_updated[0] != '\0')
    WarnWithPath(state, EngineText::HalfUpdated, state->half_updated);
  // This game's setup already running is no success: nothing was installed.
  int status = -1;
  if (HoldSingleInstance(w)) {
    state->messages_enabled = true;
    RunWizard(w);
    // A setup found damaged while its files were extracted ends as a damaged setup does.
    status = state->setup_damaged ? -1 : w->status;
  } else {
    ShowStartError(w, WizardText::AlreadyRunning);
  }
  ArchiveClose(state->reader);
  state->reader = nullptr;
  CleanupInstaller(state);
  if (w->restart_requested) RestartWindows(state, w->ui);
  return status;
}

int AfterRestart(Wizard* w, const char* line, const char* rest) {
  InstallerState* state = w->state;
  char file[kPathSize], own[kPathSize], sys[kSystemPathSize];
  LinePath(rest, file);
  GetWindowsFolder(state->variables[kWinDir]);
  if (!IsWindowsNT()) DeleteWininitBak(state);
  if (FileExists(file) && ReadPackageNames(state, file)) {
    UpdateCaption(w);
    UiNote(w->ui, "finishing", EngineTextOf(state, EngineText::Finishing));
    WizardWait(w, 1000);
    EndInstallProc(state, file);
  }
  if (!OwnPath(state, own, sys, sizeof sys)) return 0;
  char next[kSystemPathSize];
  CopyBounded(sizeof next, next, line);
  next[0] = '~';
  UiHandOver(w->ui);
  char* argv[] = {sys, next, nullptr};
  KernelExecute(sys, argv);
  return 0;
}

int Completion(Wizard* w, const char* rest) {
  InstallerState* state = w->state;
  LinePath(rest, state->end_install_file);
  if (!FileExists(state->end_install_file) || !ReadPackageNames(state, state->end_install_file)) {
    UiTell(w->ui, "error", w->caption, WizardTextOf(state, WizardText::NoEndInstallFile));
    return -1;
  }
  UpdateCaption(w);
  w->completion_mode = true;
  ShowCompletion(w);
  return 0;
}

// The setup file started by the player: the stub copied into the Windows folder, then run there.
// Both read the file that was started, through the descriptor the loader holds on it.
int BareStart(Wizard* w) {
  InstallerState* state = w->state;
  char own[kPathSize], sys[kSystemPathSize], why[2 * kSystemPathSize];
  struct stat facts;
  sys[0] = '\0';
  // A path without a Windows form (":" or "\" in it) still names the file.
  const int named = OwnPath(state, own, sys, sizeof sys);
  const int held = HeldDescriptor(state->setup_held);
  if (held < 0) {
    // The loader could not read the file it was started from (one the user may run, not read).
    const int error = state->setup_unread != 0 ? state->setup_unread : EBADF;
    ShowStartError(w, WizardText::InitError,
                   FormatWithPaths(WizardTextOf(state, WizardText::SetupUnreadable),
                                   named ? own : state->setup_file, strerror(error), why));
    return -1;
  }
  if (sys[0] != '/' || fstat(held, &facts) != 0) {
    ShowStartError(w, WizardText::InitError);
    return -1;
  }
  if (facts.st_size == StubSize) {
    // Nothing to install is no success.
    UiTell(w->ui, "warning", w->caption, WizardTextOf(state, WizardText::MustBeInvoked));
    return -1;
  }
  if (facts.st_size < StubSize) {
    ShowStartError(w, WizardText::CorruptSetup);
    return -1;
  }
  char target[kSystemPathSize];
  if (!PlaceStubCopy(state, state->setup_held, target, sizeof target)) {
    ReportInitError(state);
    return -1;
  }
  char line[kSystemPathSize + 32];
  snprintf(line, sizeof line, "-I%s", sys);
  if (!named) {
    // The setup is named through its folder, held open for the copy to inherit.
    char* name = strrchr(sys, '/');
    *name = '\0';
    const int folder = open(sys[0] != '\0' ? sys : "/", O_PATH | O_DIRECTORY);
    snprintf(line, sizeof line, "-I/proc/self/fd/%d/%s", folder, name + 1);
    *name = '/';
    if (!FromSystemPath(line + 2, own)) {
      // Its own name has no Windows form either (bytes that are no text, or too long): it is
      // named by the descriptor of the file itself.
      close(folder);
      snprintf(line, sizeof line, "-I%s", state->setup_held);
    }
  }
  const bool answers_left = w->ui->has_next;
  UiHandOver(w->ui);
  // The copy reads the setup through the same descriptor, handed over behind the line.
  fcntl(held, F_SETFD, 0);
  char* argv[] = {target, line, state->setup_held, nullptr};
  KernelExecute(target, argv);
  fcntl(held, F_SETFD, FD_CLOEXEC);
  // The Windows folder lies on a file system that runs nothing (noexec): this process installs,
  // with the answers the copy would have taken.
  w->ui->has_next = answers_left;
  return Install(w, line + 2);
}

}  // namespace

int InstallerMain(int argc, char** argv) {
  KeepStandardDescriptors();
  // A write past a file-size limit then fails, and is told at its file, rather than killing the
  // run without a word.
  signal(SIGXFSZ, SIG_IGN);
  // Without a zone named, every conversion of a file's time looks at the zone file again (a
  // system call a file); named as the same file, it is read once.
  setenv("TZ", ":/etc/localtime", 0);
  InstallerUi ui;
  if (!UiOpen(&ui, argc > 2)) {
    Out("[error] vlninst10: the answers file cannot be read\n");
    return 3;
  }
  InstallerState state;
  memset(&state, 0, sizeof state);
  state.language = 1;
  state.log_list_fd = state.run_folder_fd = -1;
  // The loader that inflated this program names the setup file in its place, then the
  // descriptor it holds on it (or the error that left it none), then the line.
  state.setup_file = argc > 0 ? argv[0] : "";
  const char* held = argc > 1 ? argv[1] : "";
  // Named in the process list as its setup file, as a program run from its own file is.
  const char* slash = strrchr(state.setup_file, '/');
  prctl(PR_SET_NAME, slash != nullptr ? slash + 1 : state.setup_file);
  Wizard w;
  WizardInit(&w, &state, &ui);
  const char* line = argc > 2 ? argv[2] : "";
  const char* rest = strlen(line) >= 2 ? line + 2 : "";
  int result;
  const bool bare = strncmp(line, "-I", 2) != 0 && strncmp(line, "-i", 2) != 0 &&
                    strncmp(line, "~i", 2) != 0 && strncmp(line, "-B", 2) != 0;
  if (bare) {
    HoldSetup(held, state.setup_held);
    if (state.setup_held[0] == '\0') state.setup_unread = atoi(held);
  } else {
    // Only a bare start reads its own file; an installation reads the setup the starting
    // installer held, handed over behind its line.
    const int own = HeldDescriptor(held);
    if (own > 2) close(own);
    if (strncmp(line, "-I", 2) == 0) HoldSetup(argc > 3 ? argv[3] : "", state.setup_held);
  }
  if (strncmp(line, "-I", 2) == 0) {
    result = Install(&w, rest);
  } else if (strncmp(line, "-i", 2) == 0) {
    result = AfterRestart(&w, line, rest);
  } else if (strncmp(line, "~i", 2) == 0) {
    result = Completion(&w, rest);
  } else if (strncmp(line, "-B", 2) == 0) {
    UiHandOver(&ui);
    result = NextStart(&state);
  } else {
    result = BareStart(&w);
  }
  UiClose(&ui);
  // With the terminal's input ended nobody chose to cancel: the run failed.
  if (ui.input_ended && result != kInstalled) result = -1;
  // A damaged setup, an installer that cannot start or a failed installation says so whatever
  // the answers did.
  return result == -1 || result == kInstallFailed || !ui.unexpected ? result : 3;
}

}  // namespace velna::install
