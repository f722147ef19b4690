// The installer's pages as zenity windows: each started as a program with its arguments given
// one by one (no shell sees the texts), its answer read from its exit code and output.
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "install/common/file_utils.h"
#include "install/common/kernel_calls.h"
#include "install/common/run_program.h"
#include "install/common/string_utils.h"
#include "install/installer/display_check.h"
#include "install/installer/installer_ui.h"
#include "install/installer/zenity_environment.h"

namespace velna::install {
namespace {

// The most a pipe holds unless raised (the kernel's default).
constexpr size_t kMaxPipeSize = 65536;

// Up to ten options, each "--name=value" (or a bare word when the value is none).
struct Args {
  char* argv[12];
  int count;
  char store[6 * kLineSize];
  size_t used;
};

void Add(Args* args, const char* option, const char* value = nullptr) {
  char* at = args->store + args->used;
  const int n = snprintf(at, sizeof args->store - args->used, value != nullptr ? "--%s=%s" : "%s",
                         option, value);
  if (n < 0 || args->used + static_cast<size_t>(n) + 1 > sizeof args->store || args->count > 10)
    return;
  args->argv[args->count++] = at;
  args->argv[args->count] = nullptr;
  args->used += static_cast<size_t>(n) + 1;
}

void Start(Args* args, const char* kind, const char* caption) {
  args->count = 0;
  args->used = 0;
  Add(args, "zenity");
  Add(args, kind);
  Add(args, "title", caption);
}

// Gtk's words when zenity cannot open its display. Their first letter comes once in them: a
// match that breaks starts again at the letter that broke it.
constexpr char kNoDisplay[] = "cannot open display";

// What zenity's standard error said so far: how much of Gtk's words a match has reached, and
// whether they came whole.
struct ErrorsSeen {
  size_t matched;
  bool no_display;
};

// Passes `n` bytes of zenity's standard error on to the installer's, looking for Gtk's words.
void PassOn(ErrorsSeen* seen, const char* text, ssize_t n) {
  if (KernelWrite(2, text, static_cast<size_t>(n)) < 0) {
  }
  for (ssize_t i = 0; i < n; ++i) {
    seen->matched = text[i] == kNoDisplay[seen->matched] ? seen->matched + 1 : text[i] == kNoDisplay[0];
    if (seen->matched == sizeof kNoDisplay - 1) {
      seen->no_display = true;
      seen->matched = 0;
    }
  }
}

// Passes zenity's standard error on to the installer's, to its end (what is there, for the
// progress window's); whether Gtk said there that it cannot open the display.
bool PassErrors(int fd) {
  char text[256];
  ErrorsSeen seen = {};
  ssize_t n;
  while ((n = KernelRead(fd, text, sizeof text)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) PassOn(&seen, text, n);
  }
  return seen.no_display;
}

// zenity shows no window: said on standard error, and the terminal asks from here on (its
// Ctrl-C held back, as a terminal run's is) and shows the progress page anew. -1.
int LoseWindows(InstallerUi* ui, const char* why) {
  char line[kSystemPathSize + 96];
  const int n =
      snprintf(line, sizeof line, "vlninst10: %s %s; the questions go on in the terminal.\n",
               ui->zenity, why);
  if (n > 0 && KernelWrite(2, line, static_cast<size_t>(n) < sizeof line ? n : sizeof line - 1) < 0) {
  }
  ZenityProgressClose(ui);
  ui->shown_percent = -2;
  ui->kind = UiKind::Terminal;
  ui->windows_lost = true;
  KernelBlockSignals(&ui->interrupt);
  return -1;
}

// What zenity's exit `status` tells: the button's code (1 for Cancel), or -1 when its window was
// lost (killed, its display or its connection to it gone, or ended as no button ends it): the
// terminal then asks.
int Ended(InstallerUi* ui, int status) {
  char why[40];
  if (WIFSIGNALED(status)) {
    snprintf(why, sizeof why, "was ended by signal %d", WTERMSIG(status));
    return LoseWindows(ui, why);
  }
  const int code = WEXITSTATUS(status);
  if (code == kZenityCancelCode) return 1;
  if (code == 0 || code == kZenityEscapeCode) return code;
  // No press ends zenity so: the display's answer tells which it lost.
  if (code == 1)
    return LoseWindows(ui, DisplayAnswers() ? "lost its connection to the display" : "lost its display");
  // zenity refusing its arguments, say: it showed no window.
  snprintf(why, sizeof why, "ended with status %d", code);
  return LoseWindows(ui, why);
}

// Runs zenity with a pipe on its output and one on its standard error (its input when `input`
// is given: it then keeps running, its standard error in progress_errors). Without `input`: its
// exit code, its first output line in `out`; -1 when it did not run or could not show its
// window (the terminal then asks).
int Run(InstallerUi* ui, Args* args, char* out, int* input = nullptr, pid_t* pid = nullptr) {
  int fds[2], errors[2];
  pid_t child = 0;
  if (KernelPipe(fds, O_CLOEXEC) != 0) return LoseWindows(ui, "could not be started");
  const int side = input != nullptr ? 0 : 1;
  // The progress window's standard error is read at each look: it must never wait for that.
  if (KernelPipe(errors, O_CLOEXEC | (input != nullptr ? O_NONBLOCK : 0)) != 0) {
    close(fds[0]);
    close(fds[1]);
    return LoseWindows(ui, "could not be started");
  }
  int standard[3] = {-1, -1, errors[1]};
  standard[side] = fds[side];
  char** env = ZenityEnvironment(__environ, ui->zenity_in_utf8);
  // Its window goes with the setup, also with one killed.
  child = env != nullptr ? StartProgram(ui->zenity, args->argv, env, standard, nullptr, true) : -1;
  const int r = child > 0 ? 0 : -1;
  free(env);
  close(fds[side]);
  close(errors[1]);
  // A window that did not start has nothing to read or wait for.
  if (r != 0) {
    close(fds[1 - side]);
    close(errors[0]);
    return LoseWindows(ui, "could not be started");
  }
  if (input != nullptr) {
    *input = fds[1];
    *pid = child;
    ui->progress_errors = errors[0];
    return 0;
  }
  // Both read as they come, to their ends: either may be more than a pipe holds. Its answer is
  // its output's first line.
  struct pollfd pipes[2] = {{fds[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
  ErrorsSeen seen = {};
  size_t got = 0;
  while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
    if (KernelPoll(pipes, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (struct pollfd& p : pipes) {
      if (p.fd < 0 || p.revents == 0) continue;
      char text[256];
      const ssize_t n = KernelRead(p.fd, text, sizeof text);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(p.fd);
        p.fd = -1;
      } else if (&p == pipes) {
        const size_t kept = static_cast<size_t>(n) < kLineSize - 1 - got ? static_cast<size_t>(n) : kLineSize - 1 - got;
        memcpy(out + got, text, kept);
        got += kept;
      } else {
        PassOn(&seen, text, n);
      }
    }
  }
  for (const struct pollfd& p : pipes)
    if (p.fd >= 0) close(p.fd);
  out[got] = '\0';
  out[strcspn(out, "\n")] = '\0';
  int status = -1;
  while (KernelWaitChild(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (seen.no_display) return LoseWindows(ui, "cannot open the display");
  return Ended(ui, status);
}

}  // namespace

int FindProgram(const char* name, char* out) {
  for (const char* at = getenv("PATH"); at != nullptr && *at != '\0';) {
    const size_t length = strcspn(at, ":");
    snprintf(out, kSystemPathSize, "%.*s/%s", static_cast<int>(length), at, name);
    if (length > 0 && KernelAccess(out, X_OK) == 0) return 1;
    at += length + (at[length] == ':' ? 1 : 0);
  }
  return 0;
}

bool ZenityAvailable(InstallerUi* ui) {
  if (IsBlank(getenv("DISPLAY")) && IsBlank(getenv("WAYLAND_DISPLAY"))) return false;
  if (!FindProgram("zenity", ui->zenity)) return false;
  // A closed progress window must not end the installer: its writes just fail.
  sigset_t pipe_signal = {};
  pipe_signal.__val[0] = 1ul << (SIGPIPE - 1);  // sigaddset, without its import
  KernelBlockSignals(&pipe_signal);
  // zenity reads its arguments in the session's codeset: with none that reads UTF-8 (C, POSIX,
  // a locale the system lacks) it starts in C.UTF-8, where the system has that.
  const locale_t session = newlocale(LC_ALL_MASK, "", nullptr);
  const locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
  ui->zenity_in_utf8 =
      utf8 != nullptr && (session == nullptr || strcmp(nl_langinfo_l(CODESET, session), "UTF-8") != 0);
  if (session != nullptr) freelocale(session);
  if (utf8 != nullptr) freelocale(utf8);
  return true;
}

int ZenityChoose(InstallerUi* ui, const char* icon, const char* caption, const char* text,
                 const UiChoice* choices, int count, int fallback, bool no_default) {
  Args args;
  Start(&args,
        count > 1                      ? "--question"
        : strcmp(icon, "error") == 0   ? "--error"
        : strcmp(icon, "warning") == 0 ? "--warning"
                                       : "--info",
        caption);
  Add(&args, "--no-markup");
  Add(&args, "text", text);
  Add(&args, "ok-label", choices[0].label);
  if (count > 1) Add(&args, "cancel-label", choices[1].label);
  for (int i = 2; i < count; ++i) Add(&args, "extra-button", choices[i].label);
  if (no_default && count > 1) Add(&args, "--default-cancel");
  char out[kLineSize];
  const int code = Run(ui, &args, out);
  if (code < 0) return kUnanswered;  // no window could be shown
  // zenity ends every extra button with Escape's status and prints its label; Escape and the
  // close box end with that status too, printing nothing (as do OK and Cancel).
  for (int i = 2; i < count; ++i) {
    if (strcmp(out, choices[i].label) == 0) return i;
  }
  return code == 0 ? 0 : code == 1 && count > 1 ? 1 : fallback;
}

int ZenityFolder(InstallerUi* ui, const char* caption, const char* text, const UiChoice* choices,
                 const char* browse_title, char* folder, size_t size, bool* typed) {
  Args args;
  Start(&args, "--entry", caption);
  // The entry's label reads "\" escapes and takes "_" for a mnemonic: both are doubled.
  char label[2 * kLineSize];
  size_t at = 0;
  for (const char* c = text; *c != '\0' && at + 2 < sizeof label; ++c) {
    if (*c == '_' || *c == '\\') label[at++] = *c;
    label[at++] = *c;
  }
  label[at] = '\0';
  Add(&args, "text", label);
  Add(&args, "entry-text", folder);
  Add(&args, "ok-label", choices[0].label);
  Add(&args, "cancel-label", choices[2].label);
  Add(&args, "extra-button", choices[1].label);
  char out[kLineSize];
  int code = Run(ui, &args, out);
  if (code == 0) *typed = strcmp(out, folder) != 0;
  // Browse ends as an extra button does (see ZenityChoose); OK prints the folder.
  if (code > 0 && strcmp(out, choices[1].label) == 0) {
    Start(&args, "--file-selection", browse_title);
    Add(&args, "--directory");
    Add(&args, "filename", folder);
    code = Run(ui, &args, out) == 0 ? 1 : 3;  // a cancelled browser leaves the page as it was
  } else if (code != 0) {
    return 2;  // Cancel, Escape or the close box
  }
  if (code < 3) CopyBounded(size, folder, out);
  return code;
}

namespace {

// The progress window reads its text as markup with "\" escapes (its "#" lines are plain):
// "&", "<" and ">" become entities, "\" is doubled.
void EscapeMarkup(const char* text, char* out, size_t size) {
  size_t at = 0;
  for (const char* c = text; *c != '\0' && at + 6 < size; ++c) {
    if (*c == '\\') {
      out[at++] = '\\';
      out[at++] = '\\';
    } else if (*c == '&' || *c == '<' || *c == '>') {
      at += static_cast<size_t>(
          snprintf(out + at, 7, "&%s;", *c == '&' ? "amp" : *c == '<' ? "lt" : "gt"));
    } else {
      out[at++] = *c;
    }
  }
  out[at] = '\0';
}

}  // namespace

void ZenityProgress(InstallerUi* ui, const char* caption, const char* text, const char* file,
                    int percent) {
  if (ui->progress_fd < 0) {
    Args args;
    Start(&args, "--progress", caption);
    char escaped[2 * kLineSize];
    EscapeMarkup(text, escaped, sizeof escaped);
    Add(&args, "text", escaped);
    Add(&args, "--auto-close");
    Add(&args, "ok-label", ui->buttons[0]);
    Add(&args, "cancel-label", ui->buttons[1]);
    if (Run(ui, &args, nullptr, &ui->progress_fd, &ui->progress_pid) != 0) return;
    // Without a window manager a window opens over those already shown: a question asked while
    // this one is still starting would open under it. zenity reads its input only once its
    // window is shown: more empty lines (NULs, which it passes over) than a pipe holds are
    // written, and the write ends once it has read (at once when it was closed meanwhile).
    // One that ended without reading them all (EPIPE) showed no window: Gtk said it cannot open
    // the display, or its end tells why. A stop (Ctrl-Z, then fg) cuts the write short, with what
    // it wrote or with nothing: the rest is written.
    char blanks[kMaxPipeSize + 1] = {};
    if (!WriteExact(ui->progress_fd, blanks, sizeof blanks)) {
      const bool no_display = PassErrors(ui->progress_errors);
      int status = 0;
      while (KernelWaitChild(ui->progress_pid, &status, 0) < 0 && errno == EINTR) {
      }
      close(ui->progress_fd);
      ui->progress_fd = -1;
      close(ui->progress_errors);
      if (no_display) {
        LoseWindows(ui, "cannot open the display");
      } else if (Ended(ui, status) >= 0) {
        LoseWindows(ui, "showed no progress window");
      }
      return;
    }
  }
  char line[kLineSize];
  int n = file != nullptr ? snprintf(line, sizeof line, "# %s\n", file) : 0;
  if (percent >= 0 && percent != ui->shown_percent)
    n += snprintf(line + n, sizeof line - static_cast<size_t>(n), "%d\n", percent);
  ui->shown_percent = percent;
  if (n > 0 && KernelWrite(ui->progress_fd, line, static_cast<size_t>(n)) < 0) {
    // a window closed meanwhile: its Cancel is seen at the next look
  }
}

void ZenityProgressClose(InstallerUi* ui) {
  if (ui->progress_fd < 0) return;
  // At 100 % the window closes itself.
  if (KernelWrite(ui->progress_fd, "100\n", 4) < 0) {
  }
  close(ui->progress_fd);
  ui->progress_fd = -1;
  while (KernelWaitChild(ui->progress_pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  PassErrors(ui->progress_errors);
  close(ui->progress_errors);
}

int ZenityCancelled(InstallerUi* ui) {
  if (ui->progress_fd < 0) return 0;
  PassErrors(ui->progress_errors);
  int status = 0;
  if (KernelWaitChild(ui->progress_pid, &status, WNOHANG) != ui->progress_pid) return 0;
  // Its window was closed or cancelled; a new one opens at the next report.
  close(ui->progress_fd);
  ui->progress_fd = -1;
  PassErrors(ui->progress_errors);
  close(ui->progress_errors);
  // A window killed or whose display went is no Cancel: the terminal shows the progress.
  return Ended(ui, status) < 0 ? 0 : 1;
}

}  // namespace velna::install
