#pragma once
#include <signal.h>
#include <stdint.h>
#include <sys/types.h>

#include "install/common/install_limits.h"

namespace velna::install {

// Where the installer's pages and boxes show: an answers file ($VLNINST_ANSWERS, for tests:
// each question takes the next line, every text goes to standard output), zenity when a display
// and the program are there (started without a shell, its arguments a vector), else the
// terminal. Texts are UTF-8.
enum class UiKind { Answers, Terminal, Zenity };

// One button of a question: `key` is what the answers file and the terminal take.
struct UiChoice {
  const char* key;
  const char* label;
};

struct InstallerUi {
  UiKind kind;
  char* answers;  // the answers file's text (malloc'd), none in the other back-ends
  size_t answers_length, answers_at;
  char next[kLineSize];  // the answers file's next line, read ahead
  bool has_next;
  size_t next_at;         // where that line starts
  bool unexpected;        // a question the answers file did not answer: the run ends with 3
  uint32_t file_reports;  // file names shown so far; "abort <k>" asks to abort at the k-th
  sigset_t interrupt;     // the terminal's Ctrl-C, held back and looked for at each report
  int progress_fd;        // zenity's progress window: its input, and the process
  pid_t progress_pid;
  int progress_errors;    // its standard error, read without waiting

  int shown_percent;
  const char* buttons[2];  // OK and Cancel of the windows (the progress window's, a box's OK),
                           // as the wizard reads them
  const char* ambiguous;   // the terminal's words for a letter that begins more than one answer
                           // (%s the letter, %s those answers), as the wizard reads them
  char zenity[kSystemPathSize];  // the program found on the search path
  bool zenity_in_utf8;  // the session's locale does not read UTF-8: zenity starts in C.UTF-8
  bool windows_lost;  // zenity showed no window: the terminal took over
  bool input_ended;   // the terminal's input ended at a question
};

// Picks the back-end from the environment. 0 when the answers file cannot be read. Only a run
// that another run of the installer started (`handed_over`) goes on where its answers stopped.
int UiOpen(InstallerUi* ui, bool handed_over);
void UiClose(InstallerUi* ui);
// What UiChoose gives when nobody is there to answer: the input ended, the answers file holds
// no answer, no window could be shown. The run then stops.
constexpr int kUnanswered = -1;

// When zenity shows no window (it does not start, cannot open the display, loses it or its
// connection to it, is killed or ends other than by a button) the run says so on standard error
// and the terminal asks that question and those after it; a run whose terminal's input then
// ends fails (255), in words. At the terminal a letter that begins more than one answer is
// named with them and asked again.
// A question with `count` buttons; the index chosen. A window closed (Escape, its close box)
// gives `fallback`; a question nobody answers gives kUnanswered. `tag` names the question in the
// answers file. With `no_default` the second button, not the first, answers Enter in a window.
int UiChoose(InstallerUi* ui, const char* tag, const char* caption, const char* text,
             const UiChoice* choices, int count, int fallback, bool no_default = false);
// A box with only OK: shown, nothing to answer in a text back-end. `icon`: "error",
// "warning" or "info".
void UiTell(InstallerUi* ui, const char* icon, const char* caption, const char* text);
// The folder page: 0 Install, 1 Browse, 2 Cancel; the folder (system form) in `folder`, which
// holds the shown folder on entry. `typed` is set when the user typed it.
int UiFolder(InstallerUi* ui, const char* caption, const char* text, const UiChoice* choices,
             const char* browse_title, char* folder, size_t size, bool* typed);
// Shows the progress page: its text, the current file (or none) and the percentage (-1 keeps).
void UiProgress(InstallerUi* ui, const char* caption, const char* text, const char* file,
                int percent);
void UiProgressClose(InstallerUi* ui);
// 1 when the user asked to abort since the last look (Ctrl-C, Cancel, the script).
int UiAbortAsked(InstallerUi* ui);
// Something the answers transcript records that is no question (a page opened, a folder shown).
void UiNote(InstallerUi* ui, const char* tag, const char* text);
// Before another run of the installer takes over: the answers not yet used are its own
// (VLNINST_ANSWERS_AT names where they begin), and what was shown is flushed.
void UiHandOver(InstallerUi* ui);
// Writes formatted text to standard output at once (nothing waits in a buffer when another
// run of the installer takes over).
void Out(const char* format, ...);
// The width in characters a file line may take on the progress page.
int UiFileLineWidth(const InstallerUi* ui);

// The zenity back-end (installer_ui_zenity.cpp).
// The program's path on the search path in `out` (kSystemPathSize); 0 when it is not there.
int FindProgram(const char* name, char* out);
bool ZenityAvailable(InstallerUi* ui);
int ZenityChoose(InstallerUi* ui, const char* icon, const char* caption, const char* text,
                 const UiChoice* choices, int count, int fallback, bool no_default = false);
int ZenityFolder(InstallerUi* ui, const char* caption, const char* text, const UiChoice* choices,
                 const char* browse_title, char* folder, size_t size, bool* typed);
void ZenityProgress(InstallerUi* ui, const char* caption, const char* text, const char* file,
                    int percent);
void ZenityProgressClose(InstallerUi* ui);
int ZenityCancelled(InstallerUi* ui);

}  // namespace velna::install
