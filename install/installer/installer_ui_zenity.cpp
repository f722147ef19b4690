// The installer's pages as zenity windows: each started as a program with its arguments given
// one by one (no shell sees the texts), its answer read from its exit code and output.
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <netdb.h>
#include <netinet/in.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "install/common/kernel_calls.h"
#include "install/common/run_program.h"
#include "install/common/string_utils.h"
#include "install/installer/installer_ui.h"

namespace velna::install {
namespace {

// zenity's status for a window closed by Escape or its close box (ZENITY_ESC).
constexpr int kEscapeCode = 50;
constexpr char kEscapeStatus[] = "50";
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

// Passes zenity's standard error on to the installer's, to its end (what is there, for the
// progress window's); whether Gtk said there that it cannot open the display.
bool PassErrors(int fd) {
  char text[256];
  size_t matched = 0;
  bool no_display = false;
  ssize_t n;
  while ((n = KernelRead(fd, text, sizeof text)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0 && KernelWrite(2, text, static_cast<size_t>(n)) < 0) {
    }
    for (ssize_t i = 0; i < n; ++i) {
      matched = text[i] == kNoDisplay[matched] ? matched + 1 : text[i] == kNoDisplay[0];
      if (matched == sizeof kNoDisplay - 1) {
        no_display = true;
        matched = 0;
      }
    }
  }
  return no_display;
}

// How long a display's server has to answer: a live one answers at once (over the network
// within a round trip); one going away may take the connection and never answer it.
constexpr int kAnswerMs = 10000;
// The start of a server's answer that shows it alive: an X server's reply header, a Wayland
// compositor's first event header.
constexpr size_t kAnswerSize = 8;

// Whether a server at `address` answers `hello` within kAnswerMs: connected, asked, and the
// start of its answer read. A server that is going away may still hold its listening socket,
// so taking the connection shows nothing; its end, or none in time, is no answer.
bool Answers(int family, const void* address, unsigned length, const void* hello, size_t size) {
  const int fd = KernelSocket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return true;  // nothing learnt of the display
  const long long end = KernelMilliseconds() + kAnswerMs;
  struct pollfd look = {fd, POLLOUT, 0};
  bool ready = KernelConnect(fd, address, length) == 0;
  if (!ready && errno == EINPROGRESS) ready = KernelPoll(&look, 1, kAnswerMs) == 1;
  ready = ready && KernelSend(fd, hello, size) == static_cast<long>(size);
  char answer[kAnswerSize];
  size_t got = 0;
  look.events = POLLIN;
  for (long long left; ready && got < sizeof answer && (left = end - KernelMilliseconds()) > 0;) {
    const int r = KernelPoll(&look, 1, static_cast<int>(left));
    const ssize_t n = r == 1 ? KernelRead(fd, answer + got, sizeof answer - got) : 0;
    if (n > 0) got += static_cast<size_t>(n);
    ready = n > 0 || (r < 0 && errno == EINTR);
  }
  close(fd);
  return got == sizeof answer;
}

// Whether a server at the local socket `path` (in the abstract namespace with `abstract`)
// answers `hello`.
bool AnswersAt(const char* path, bool abstract, const void* hello, size_t size) {
  struct sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const size_t length = strlen(path);
  if (length + 1 + abstract > sizeof address.sun_path) return false;
  memcpy(address.sun_path + abstract, path, length);
  return Answers(AF_UNIX, &address,
                 static_cast<unsigned>(offsetof(struct sockaddr_un, sun_path) + abstract + length),
                 hello, size);
}

// The X connection setup (little-endian, protocol 11.0) with the display's MIT-MAGIC-COOKIE-1
// when the authority file has one for this machine: a server behind a proxy that checks it
// (ssh's forwarding) closes a connection without it unanswered. A server itself answers either
// way (a refusal is an answer). Its size.
constexpr char kCookieName[] = "MIT-MAGIC-COOKIE-1";
constexpr size_t kCookieSize = 16;
constexpr size_t kHelloSize = 12;
size_t XHello(long display, bool cookie, char* hello) {
  memset(hello, 0, kHelloSize);
  hello[0] = 'l';
  hello[2] = 11;
  char path[kSystemPathSize], number[24], file[16384];
  const char* named = getenv("XAUTHORITY");
  const char* home = getenv("HOME");
  const int made = !IsBlank(named) ? snprintf(path, sizeof path, "%s", named)
                   : home != nullptr ? snprintf(path, sizeof path, "%s/.Xauthority", home)
                                     : -1;
  const int fd = cookie && made > 0 && static_cast<size_t>(made) < sizeof path
                     ? open(path, O_RDONLY | O_CLOEXEC)
                     : -1;
  const ssize_t length = fd >= 0 ? KernelRead(fd, file, sizeof file) : -1;
  if (fd >= 0) close(fd);
  struct utsname machine;
  if (length <= 0 || KernelMachineNames(&machine) != 0) return kHelloSize;
  snprintf(number, sizeof number, "%ld", display);
  // Each entry: its family (local 256, any 65535), then its address, display number, name and
  // data, each after its length (16 bits, big-endian). A number left empty is any display's.
  const unsigned char* at = reinterpret_cast<const unsigned char*>(file);
  const unsigned char* const stop = at + length;
  while (stop - at >= 2) {
    const unsigned family = at[0] << 8 | at[1];
    const unsigned char* field[4];
    size_t size[4];
    at += 2;
    for (int i = 0; i < 4; ++i) {
      if (stop - at < 2 || stop - at - 2 < (at[0] << 8 | at[1])) return kHelloSize;
      size[i] = static_cast<size_t>(at[0] << 8 | at[1]);
      field[i] = at + 2;
      at += 2 + size[i];
    }
    const bool here = family == 65535 || (family == 256 && size[0] == strlen(machine.nodename) &&
                                          memcmp(field[0], machine.nodename, size[0]) == 0);
    const bool shown_there =
        size[1] == 0 || (size[1] == strlen(number) && memcmp(field[1], number, size[1]) == 0);
    if (here && shown_there && size[2] == sizeof kCookieName - 1 &&
        memcmp(field[2], kCookieName, size[2]) == 0 && size[3] == kCookieSize) {
      // The name's and the data's lengths, then both, each padded to 4 bytes.
      hello[6] = sizeof kCookieName - 1;
      hello[8] = kCookieSize;
      memcpy(hello + kHelloSize, kCookieName, sizeof kCookieName - 1);
      memcpy(hello + kHelloSize + 20, field[3], kCookieSize);
      return kHelloSize + 20 + kCookieSize;
    }
  }
  return kHelloSize;
}

// Whether the display zenity shows on still answers: when its server goes, zenity ends as a
// Cancel does (status 1, nothing said). The Wayland compositor (asked for a sync) and the X
// server: local at its sockets (abstract first, as X clients try it), else over TCP.
bool DisplayAnswers() {
  char path[kSystemPathSize];
  const char* wayland = getenv("WAYLAND_DISPLAY");
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (!IsBlank(wayland)) {
    // wl_display (object 1) sync, its callback object 2: answered by the callback's "done".
    const uint32_t sync[] = {1, 12u << 16, 2};
    const int n = wayland[0] == '/' ? snprintf(path, sizeof path, "%s", wayland)
                  : runtime != nullptr ? snprintf(path, sizeof path, "%s/%s", runtime, wayland)
                                       : -1;
    if (n > 0 && static_cast<size_t>(n) < sizeof path && AnswersAt(path, false, sync, sizeof sync))
      return true;
  }
  const char* x = getenv("DISPLAY");
  if (IsBlank(x)) return false;
  const char* colon = strrchr(x, ':');
  if (colon == nullptr) return false;
  const long display = strtol(colon + 1, nullptr, 10);
  char hello[kHelloSize + 20 + kCookieSize];
  // "host:N", "unix:N" or ":N", a protocol before the host ("tcp/host:N") when named.
  char host[kSystemPathSize];
  const char* slash = static_cast<const char*>(memchr(x, '/', static_cast<size_t>(colon - x)));
  const char* from = slash != nullptr ? slash + 1 : x;
  const bool brackets = *from == '[' && colon > from + 1 && colon[-1] == ']';
  snprintf(host, sizeof host, "%.*s", static_cast<int>(colon - from) - 2 * brackets, from + brackets);
  if (host[0] == '\0' || strcmp(host, "unix") == 0 || (slash != nullptr && strncmp(x, "unix/", 5) == 0)) {
    const size_t size = XHello(display, true, hello);
    snprintf(path, sizeof path, "/tmp/.X11-unix/X%ld", display);
    return AnswersAt(path, true, hello, size) || AnswersAt(path, false, hello, size);
  }
  // Over the network: the machine's own cookie only to the machine itself (ssh's forwarding).
  char port[24];
  snprintf(port, sizeof port, "%ld", 6000 + display);
  struct addrinfo wanted = {};
  wanted.ai_socktype = SOCK_STREAM;
  struct addrinfo* found = nullptr;
  if (getaddrinfo(host, port, &wanted, &found) != 0) return false;
  bool answers = false;
  for (const struct addrinfo* a = found; a != nullptr && !answers; a = a->ai_next) {
    const bool loopback =
        a->ai_family == AF_INET
            ? (ntohl(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr) >> 24) == 127
            : a->ai_family == AF_INET6 &&
                  IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr);
    const size_t size = XHello(display, loopback, hello);
    answers = Answers(a->ai_family, a->ai_addr, a->ai_addrlen, hello, size);
  }
  freeaddrinfo(found);
  return answers;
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

// What zenity's exit `status` tells: its code, or -1 when its window was lost (killed, or its
// display gone): the terminal then asks.
int Ended(InstallerUi* ui, int status) {
  char why[40];
  if (WIFSIGNALED(status)) {
    snprintf(why, sizeof why, "was ended by signal %d", WTERMSIG(status));
    return LoseWindows(ui, why);
  }
  // OK, Cancel and Escape (the extra buttons' status too) are the player's; any other end
  // (zenity refusing its arguments, say) showed no window.
  const int code = WEXITSTATUS(status);
  if (code != 0 && code != 1 && code != kEscapeCode) {
    snprintf(why, sizeof why, "ended with status %d", code);
    return LoseWindows(ui, why);
  }
  if (code == 1 && !DisplayAnswers()) return LoseWindows(ui, "lost its display");
  return code;
}

// The environment zenity starts in: the installer's, with LC_ALL=C.UTF-8 in place of the
// session's locale when that does not read UTF-8 (zenity then refuses every text that is not
// ASCII). malloc'd but for the installer's own.
char** ZenityEnvironment(const InstallerUi* ui) {
  if (!ui->zenity_in_utf8) return __environ;
  size_t n = 0;
  while (__environ[n] != nullptr) ++n;
  char** env = static_cast<char**>(malloc((n + 2) * sizeof *env));
  if (env == nullptr) return __environ;
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (strncmp(__environ[i], "LC_ALL=", 7) != 0) env[kept++] = __environ[i];
  }
  env[kept++] = const_cast<char*>("LC_ALL=C.UTF-8");
  env[kept] = nullptr;
  return env;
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
  char** env = ZenityEnvironment(ui);
  child = StartProgram(ui->zenity, args->argv, env, standard);
  const int r = child > 0 ? 0 : -1;
  if (env != __environ) free(env);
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
  // Read first: its output is a line, its errors may be more than a pipe holds.
  const bool no_display = PassErrors(errors[0]);
  close(errors[0]);
  ssize_t got = 0, n;
  while (got < static_cast<ssize_t>(kLineSize) - 1 &&
         ((n = KernelRead(fds[0], out + got, kLineSize - 1 - static_cast<size_t>(got))) > 0 ||
          (n < 0 && errno == EINTR)))
    got += n > 0 ? n : 0;
  out[got] = '\0';
  out[strcspn(out, "\n")] = '\0';
  close(fds[1 - side]);
  int status = -1;
  while (KernelWaitChild(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (no_display) return LoseWindows(ui, "cannot open the display");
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
  // Escape and the close box end a window with a status of their own, not Cancel's.
  setenv("ZENITY_ESC", kEscapeStatus, 1);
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
  // zenity ends every extra button with ZENITY_ESC's status (1 without it) and prints its label;
  // Escape and the close box end with that status too, printing nothing (as do OK and Cancel).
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
    // One that ended without reading them all showed no window: Gtk said it cannot open the
    // display, or its end tells why.
    char blanks[kMaxPipeSize + 1] = {};
    if (KernelWrite(ui->progress_fd, blanks, sizeof blanks) != static_cast<ssize_t>(sizeof blanks)) {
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
