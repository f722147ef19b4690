#include "install/installer/wizard.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "install/common/cp949_text.h"
#include "install/common/file_utils.h"
#include "install/common/ini_file.h"
#include "install/common/kernel_calls.h"
#include "install/common/path_utils.h"
#include "install/common/run_program.h"
#include "install/common/string_utils.h"
#include "install/common/system_paths.h"
#include "install/installer/end_install.h"
#include "install/installer/engine_texts.h"
#include "install/installer/install_log.h"
#include "install/installer/install_worker.h"
#include "install/installer/replace_query.h"
#include "install/installer/run_files.h"
#include "install/installer/wizard_texts.h"
#include "install/installer/written_file_systems.h"



namespace velna::install {
namespace {

void Post(Wizard* w, int code, int32_t value) {
  w->posted = code;
  w->posted_value = value;
}

const char* Text(const Wizard* w, WizardText which) { return WizardTextOf(w->state, which); }

// A text with the title in it (UTF-8).
void WithTitle(const Wizard* w, WizardText which, char* out, size_t size) {
  char text[2 * kSystemPathSize];
  CopyBounded(size, out, FormatWithPath(Text(w, which), w->state->title, text));
}

void ShowProgress(Wizard* w, const char* file) {
  // The page's text (1023) and the bar's label (1028) above the percentage.
  char text[kSystemPathSize];
  WithTitle(w, WizardText::Installing, text, sizeof text);
  AppendBounded(sizeof text, text, "\n");
  AppendBounded(sizeof text, text, Text(w, WizardText::Progress));
  const int percent = w->bar.exists ? static_cast<int>(w->bar.fraction * 100) : -1;
  UiProgress(w->ui, w->caption, text, file, percent);
}

// At each report: an abort the user asked for since the last one.
void LookForAbort(Wizard* w) {
  if (w->worker_running && UiAbortAsked(w->ui)) ConfirmAbort(w);
}

// Names are shown in the system's form: a full path as the system names it, a name below the
// install folder with "/" between its parts.
void OnFileName(void* user, const char* name) {
  Wizard* w = static_cast<Wizard*>(user);
  if (!w->worker_running) return;
  char host[kSystemPathSize], shown[kSystemPathSize];
  ShownText(name, host);
  if (!IsFullPath(name)) {
    for (char* c = host; *c != '\0'; ++c) *c = *c == '\\' ? '/' : *c;
  }
  ShowProgress(w, ShortenPath(host, UiFileLineWidth(w->ui), shown, sizeof shown));
  LookForAbort(w);
}

// Only the progress page counts: the install information read at the start is no progress.
void OnBytes(void* user, uint32_t count) {
  Wizard* w = static_cast<Wizard*>(user);
  if (!w->worker_running) return;
  w->state->bytes_done += count;
  if (w->state->space_needed != 0)
    ProgressBarSetFraction(&w->bar, w->state->bytes_done, w->state->space_needed);
  ShowProgress(w, nullptr);
  LookForAbort(w);
}

void OnError(void* user, const char* text) {
  Wizard* w = static_cast<Wizard*>(user);
  UiTell(w->ui, "error", w->caption, text);
}

int OnAsk(void* user, const char* text, bool retry_cancel) {
  Wizard* w = static_cast<Wizard*>(user);
  if (!retry_cancel) {
    UiTell(w->ui, "warning", w->caption, text);
    return 1;
  }
  const UiChoice choices[] = {{"retry", Text(w, WizardText::Retry)},
                              {"cancel", Text(w, WizardText::Cancel)}};
  return UiChoose(w->ui, "warning", w->caption, text, choices, 2, 1) == 0 ? 1 : 0;
}

// "No more query." is a check box: choosing it turns it on or off and asks again, its button
// showing whether it is on.
int OnReplaceQuery(void* user, const ReplaceQueryRequest* request) {
  Wizard* w = static_cast<Wizard*>(user);
  ReplaceQueryTexts texts;
  MakeReplaceQueryTexts(w->state, request, &texts);
  char text[6 * kSystemPathSize];
  snprintf(text, sizeof text, "%s\n%s\n%s\n%s", texts.existing_folder, texts.existing_file,
           texts.question, texts.new_file);
  char no_more_label[128];
  const UiChoice choices[] = {{"yes", texts.yes},
                              {"no", texts.no},
                              {"abort", texts.abort},
                              {"nomore", no_more_label}};
  bool no_more = false;
  for (;;) {
    snprintf(no_more_label, sizeof no_more_label, "[%c] %s", no_more ? 'x' : ' ',
             texts.no_more_query);
    // Escape and the close box do not close this question: it is asked again.
    constexpr int kClosed = 4;
    const int chosen =
        UiChoose(w->ui, "replace", texts.title, text, choices, 4, kClosed, texts.no_is_default);
    if (chosen == kClosed) continue;
    if (chosen == kUnanswered) {
      // Nobody left to answer: the installation stops and is undone.
      w->state->abort_requested = true;
      return 0;
    }
    if (chosen == 3) {
      no_more = !no_more;
      continue;
    }
    if (chosen == 2) {
      if (ConfirmAbort(w)) return 0;
      continue;
    }
    if (no_more) RememberReplaceAnswer(w->state, request, chosen == 0 ? 1 : -1);
    return chosen == 0 ? 1 : 0;
  }
}

int OnInUse(void* user, const char* path) {
  // Only a test marks files in use, through the answers file's environment.
  const Wizard* w = static_cast<const Wizard*>(user);
  const char* marks = w->ui->kind == UiKind::Answers ? getenv("VLNINST_IN_USE") : nullptr;
  char sys[kSystemPathSize];
  if (marks == nullptr || !ToSystemPath(path, sys, sizeof sys)) return 0;
  const size_t length = strlen(sys);
  for (const char* at = marks; at != nullptr; at = strchr(at, ':')) {
    if (*at == ':') ++at;
    if (strncmp(at, sys, length) == 0 && (at[length] == ':' || at[length] == '\0')) return 1;
  }
  return 0;
}

// Whole now: marked so, then the old contents go (the list, marked, goes with the run's folder).
// A later run finishes what a kill leaves of this, and rolls nothing back.
// 0 when what it wrote never reached the disk whole (said in a box): nothing is marked, all is
// to be undone.
int CommitInstall(InstallerState* state) {
  // The new files reach the disk before the installation counts as whole (each was written
  // without waiting for the disk).
  if (!ReleaseWrittenFiles(state, true)) return 0;
  if (!InstallLogFlush(state)) {
    char text[2 * kSystemPathSize];
    if (state->reports.error != nullptr)
      state->reports.error(state->reports.user,
                           FormatWithPath(WizardTextOf(state, WizardText::LogNotWritten), state->log_list, text));
    return 0;
  }
  InstallLogMarkFinished(state);
  // Read record by record: not for a run that kept nothing aside (a first install).
  if (state->backups_kept) InstallLogDiscardBackups(state);
  state->installed = true;
  return 1;
}


}  // namespace

void WizardInit(Wizard* w, InstallerState* state, InstallerUi* ui) {
  memset(w, 0, sizeof *w);
  w->state = state;
  w->ui = ui;
  InstallerReports& r = state->reports;
  r.user = w;
  r.file_name = OnFileName;
  r.bytes_done = OnBytes;
  r.error = OnError;
  r.ask = OnAsk;
  r.replace_query = OnReplaceQuery;
  r.in_use = OnInUse;
  UpdateCaption(w);
}

void UpdateCaption(Wizard* w) {
  InstallerCaption(w->state, w->caption, sizeof w->caption);
  // The windows' buttons read as the wizard's, in its language once it is known.
  w->ui->buttons[0] = Text(w, WizardText::Ok);
  w->ui->buttons[1] = Text(w, WizardText::Cancel);
  w->ui->ambiguous = Text(w, WizardText::AmbiguousAnswer);
}

int WizardBox(Wizard* w, const char* icon, const char* text, bool yes_no, bool no_default,
              int unanswered) {
  if (!yes_no) {
    UiTell(w->ui, icon, w->caption, text);
    return 1;
  }
  const UiChoice choices[] = {{"yes", Text(w, WizardText::Yes)}, {"no", Text(w, WizardText::No)}};
  const int chosen = UiChoose(w->ui, icon, w->caption, text, choices, 2, 1, no_default);
  return chosen == kUnanswered ? unanswered : chosen == 0;
}

int ConfirmAbort(Wizard* w) {
  // Nobody left to answer (input ended, the script ran out): the installation stops.
  if (!WizardBox(w, "question", EngineTextOf(w->state, EngineText::AbortQuestion), true, true, 1))
    return 0;
  w->state->abort_requested = true;
  return 1;
}

void WizardWait(const Wizard* w, long ms) {
  if (w->ui->kind == UiKind::Answers) return;
  // Waiting for no signal at all is a plain wait.
  const struct timespec wait = {ms / 1000, (ms % 1000) * 1000000};
  const sigset_t none = {};
  KernelWaitSignals(&none, &wait);
}

void StartThread(Wizard* w, void (*proc)(Wizard*)) { proc(w); }

void RunWizard(Wizard* w) {
  w->window = true;
  Post(w, kOpenWelcome, 0);
  while (w->window && w->posted != 0) {
    const int code = w->posted;
    w->posted = 0;
    InstallerWndProc(w, code, w->posted_value);
  }
  w->window = false;
}

void InstallerWndProc(Wizard* w, int code, int32_t value) {
  InstallerState* state = w->state;
  switch (code) {
    case kOpenWelcome:
      WelcomePageProc(w);
      break;
    case kWelcomeDone:
    case kFolderDone:
      if (value == 0) {
        w->status = kInstallCancelled;
        w->window = false;
      } else if (code == kWelcomeDone) {
        FolderPageProc(w);
      } else {
        ProgressPageProc(w);
      }
      break;
    case kWorkerDone:
      // Without its next-start record (or with a stale one of this game's left to run again)
      // the installation is not whole: it fails and is undone.
      if (!state->abort_requested && !WriteEndInstallInfo(state)) {
        WizardBox(w, "warning", EngineTextOf(state, EngineText::EndInstallError), false, false);
        state->abort_requested = true;
        w->status = kInstallFailed;
      }
      if (state->abort_requested) {
        if (w->status == kInstalled) w->status = kInstallCancelled;
        WizardWait(w, 100);
        // The bar runs back before anything is undone.
        while (ProgressBarStepBack(&w->bar)) {
        }
        ShowProgress(w, nullptr);
        if (RollbackWorker(state)) {
          // Something it made stays: never reported as undone. The run is kept, for every
          // start to undo or name.
          char text[2 * kSystemPathSize];
          state->kept = true;
          w->status = kInstallFailed;
          WizardBox(w, "warning",
                    FormatWithPath(EngineTextOf(state, EngineText::HalfUpdated),
                                   state->variables[kInstallDir], text),
                    false, false);
        }
        WizardWait(w, 100);
        Post(w, kRollbackDone, 0);
        break;
      }
      UiProgress(w->ui, w->caption, Text(w, WizardText::SystemUpdates), nullptr, -1);
      StartThread(w, FinishDelayThread);
      break;
    case kFinishDelayed: {
      // The restart question is the run's last: unanswered, the installation is undone.
      const int restart =
          state->restart_needed
              ? WizardBox(w, "question", Text(w, WizardText::RestartQuestion), true, false,
                          kUnanswered)
              : 0;
      if (restart == kUnanswered || !CommitInstall(state)) {
        if (restart == kUnanswered) {
          state->abort_requested = true;
          w->status = kInstallCancelled;
        } else {
          state->abort_requested = true;
          w->status = kInstallFailed;
        }
        InstallerWndProc(w, kWorkerDone, 1);
        break;
      }
      if (!state->restart_needed) {
        UiProgressClose(w->ui);
        w->completion_mode = false;
        StartThread(w, ShowCompletion);
        break;
      }
      if (restart == 1) {
        w->restart_requested = true;
      } else {
        WizardBox(w, "warning", Text(w, WizardText::RestartDeclined), false, false);
      }
      UiProgressClose(w->ui);
      w->window = false;
      break;
    }
    case kRollbackDone:
      UiProgressClose(w->ui);
      w->window = false;
      break;
    case kCompletionDone:
      w->window = false;
      break;
    default:
      break;
  }
}

void WelcomePageProc(Wizard* w) {
  char text[2 * kSystemPathSize];
  WithTitle(w, WizardText::Welcome, text, sizeof text);
  AppendBounded(sizeof text, text, "\n");
  AppendBounded(sizeof text, text, Text(w, WizardText::WelcomeAdvice));
  const UiChoice choices[] = {{"next", Text(w, WizardText::Next)},
                              {"cancel", Text(w, WizardText::Cancel)}};
  Post(w, kWelcomeDone, UiChoose(w->ui, "welcome", w->caption, text, choices, 2, 1) == 0 ? 1 : 0);
}

void ProgressPageProc(Wizard* w) {
  InstallerState* state = w->state;
  ProgressBarInit(&w->bar, 100);
  if (state->space_needed == 0) ProgressBarSetFraction(&w->bar, 1, 1);
  ShowProgress(w, nullptr);
  w->worker_running = true;
  const int result = InstallWorker(state);
  w->worker_running = false;
  // The page's part of the worker's last report: a failure becomes an abort.
  if (result == 0) {
    state->abort_requested = true;
    w->status = kInstallFailed;
  }
  InstallerWndProc(w, kWorkerDone, result);
}

void FinishDelayThread(Wizard* w) {
  WizardWait(w, 1000);
  Post(w, kFinishDelayed, 0);
}

void CompletedProc(Wizard* w) {
  char text[kSystemPathSize];
  WithTitle(w, WizardText::Completed, text, sizeof text);
  const UiChoice ok = {"ok", Text(w, WizardText::Ok)};
  UiChoose(w->ui, "completion", w->caption, text, &ok, 1, 0);
}

void ShowCompletion(Wizard* w) {
  InstallerState* state = w->state;
  CompletedProc(w);
  IniFlush(state->end_install_file);
  RemoveFile(state->end_install_file);
  char folder[kPathSize], sys[kSystemPathSize];
  // After a restart, the run's private temporary folder goes with its last file.
  GetPathFolder(state->end_install_file, folder);
  GetPathFileName(folder, sys);
  if (w->completion_mode && strncmp(sys, kRunPrefix, kRunPrefixLength) == 0) RemoveEmptyFolder(folder);
  // After a restart the install folder is not known: nothing opens then.
  if (!w->completion_mode && !IsBlank(state->variables[kInstallDir])) {
    CopyBounded(kPathSize, folder, state->variables[kInstallDir]);
    AddBackslash(folder);
    if (ToSystemPath(folder, sys, sizeof sys)) {
      if (w->ui->kind == UiKind::Answers) {
        UiNote(w->ui, "open", sys);
      } else {
        char opener[kSystemPathSize];
        char* argv[] = {opener, sys, nullptr};
        const int standard[3] = {-1, -1, -1};
        if (FindProgram("xdg-open", opener)) StartProgram(opener, argv, __environ, standard);
      }
    }
  }
  if (!w->completion_mode) Post(w, kCompletionDone, 0);
}

int RestartWindows(const InstallerState* state, InstallerUi* ui) {
  UiHandOver(ui);
  return RunProgram(state->program_path, "-B", true);
}

const char* ShortenPath(const char* path, int width, char* out, size_t size) {
  const char* rest = path;
  bool cut = false;
  for (;;) {
    int shown = cut ? 4 : 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(rest); *c != 0; ++c) {
      if ((*c & 0xC0) != 0x80) shown += *c < 0x80 ? 1 : 2;
    }
    const char* sep = strchr(rest, '/');
    if (shown < width || sep == nullptr) break;
    rest = sep + 1;
    cut = true;
  }
  CopyBounded(size, out, cut ? ".../" : "");
  AppendBounded(size, out, rest);
  return out;
}

void ShowStartError(Wizard* w, WizardText which, const char* detail) {
  char text[3 * kSystemPathSize];
  UiTell(w->ui, "error", w->caption, WithDetail(Text(w, which), detail, text));
}

}  // namespace velna::install
