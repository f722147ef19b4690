#pragma once
#include <stdint.h>

#include "install/common/progress_model.h"
#include "install/installer/installer_state.h"
#include "install/installer/installer_ui.h"
#include "install/installer/wizard_texts.h"

namespace velna::install {

// The wizard's codes between its parts; each handled by InstallerWndProc.
enum WizardCode {
  kOpenWelcome = 100,  // the main window's first timer
  kWelcomeDone = 1124,
  kFolderDone = 1134,
  kFinishDelayed = 1144,
  kWorkerDone = 1154,
  kCompletionDone = 1164,
  kRollbackDone = 1174,
};

// How a run of the wizard ends (its exit status): installed (also when another wizard of the
// package was running), failed and undone, or aborted or cancelled by the player.
enum WizardStatus { kInstalled = 0, kInstallFailed = 1, kInstallCancelled = 2 };

// The wizard of one run. One thread: the pages, the worker, the rollback and the delays run in
// turn; what each of them posts waits in `posted` until the loop hands it on.
struct Wizard {
  InstallerState* state;
  InstallerUi* ui;
  char caption[kSystemPathSize];  // UTF-8
  bool window;                    // the main window exists: the loop runs
  bool restart_requested;
  bool worker_running;
  int status;  // a WizardStatus
  bool completion_mode;  // "~i": no main window, nothing opened
  int posted;
  int32_t posted_value;
  ProgressBarModel bar;
};

// Sets up the wizard for the state and wires the engine's reports to it.
void WizardInit(Wizard* w, InstallerState* state, InstallerUi* ui);
// The caption from the state's title and language.
void UpdateCaption(Wizard* w);
// Runs the pages from the welcome page until the main window goes.
void RunWizard(Wizard* w);
void InstallerWndProc(Wizard* w, int code, int32_t value);
void WelcomePageProc(Wizard* w);
void FolderPageProc(Wizard* w);
void ProgressPageProc(Wizard* w);
// The completion page; then the end-install file goes and (but in "~i") the folder opens.
void ShowCompletion(Wizard* w);
void CompletedProc(Wizard* w);
// Waits a second (not with an answers file), then posts kFinishDelayed.
void FinishDelayThread(Wizard* w);
// Runs a part of the wizard in turn (one thread).
void StartThread(Wizard* w, void (*proc)(Wizard*));
// The next start in place of a reboot: this installer's copy run with "-B". 1 when it ran.
int RestartWindows(const InstallerState* state, InstallerUi* ui);
// The path (system form) cut from the left (".../rest") until it is narrower than `width`
// characters; a wide (non-ASCII) character counts two.
const char* ShortenPath(const char* path, int width, char* out, size_t size);
// The error box of a setup that cannot start (InitError, CorruptSetup, AlreadyRunning); the
// `detail` (UTF-8), when not empty, below the text: the file at fault and why.
void ShowStartError(Wizard* w, WizardText which, const char* detail = "");
// The abort confirmation; 1 for Yes (the abort flag is then set).
int ConfirmAbort(Wizard* w);
// A box with the state's texts; `icon` "error", "warning" or "question". Question boxes give
// 1 for Yes, 0 for No (also for a window closed), `unanswered` when nobody answers.
int WizardBox(Wizard* w, const char* icon, const char* text, bool yes_no, bool no_default,
              int unanswered = 0);
// Waits `ms` on the clock, not when an answers file speaks.
void WizardWait(const Wizard* w, long ms);

}  // namespace velna::install
