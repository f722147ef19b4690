#include "platform/sys/termination_signals.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace velna::sys {

namespace {

// All a signal handler may reach: whether one is installed, whether a signal came, and the
// exit code of an end at once (-1: the end waits for the program to look).
struct HandlerState {
  std::atomic<bool> installed{false};
  std::atomic<bool> requested{false};
  std::atomic<int> signal{0};  // the first that came
  std::atomic<int> end_at_once{-1};
  std::atomic<int> wake_fd{-1};
  std::atomic<bool> taken_up{false};
  // Handlers put in at load that no object has taken over yet, and what they replaced
  // (written once, before the program runs anything else).
  std::atomic<bool> at_load{false};
  struct sigaction load_old[std::size(TerminationSignals::kHandledSignals)] {};
};
// Constant-initialised: InstallAtLoad runs before any of the program's initialisers.
constinit HandlerState g_state;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Wakes a loop sleeping on `fd` (async-signal-safe).
void WakeLoop(int fd) {
  if (fd < 0) return;
  const char byte = 1;
  // A full pipe already holds a pending wake: the byte may be dropped.
  [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

extern "C" void NoteTermination(int signal) {
  const int saved = errno;
  int none = 0;
  g_state.signal.compare_exchange_strong(none, signal);
  g_state.requested.store(true);
  const int code = g_state.end_at_once.load();
  if (code >= 0) _exit(code);
  WakeLoop(g_state.wake_fd.load());
  errno = saved;
}

using Dispositions = struct sigaction[std::size(TerminationSignals::kHandledSignals)];

void SetHandlers(Dispositions& old) {
  struct sigaction note {};
  note.sa_handler = NoteTermination;
  sigemptyset(&note.sa_mask);
  // Signals that come together run the handler one at a time.
  for (const int s : TerminationSignals::kEndSignals) sigaddset(&note.sa_mask, s);
  // No SA_RESTART: a call that waits on something that never comes (an open of a FIFO, a
  // read of a device) must return to a program that can then end.
  note.sa_flags = 0;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (size_t i = 0; i < std::size(TerminationSignals::kHandledSignals); ++i) {
    const int s = TerminationSignals::kHandledSignals[i];
    sigaction(s, nullptr, &old[i]);
    // Started under nohup (a hang-up) or as a shell's background job (Ctrl-C, Ctrl-\ from its
    // terminal): the signal was meant not to end it.
    const bool meant_to_outlive = s == SIGHUP || s == SIGINT || s == SIGQUIT;
    if (meant_to_outlive && old[i].sa_handler == SIG_IGN) continue;
    sigaction(s, s == SIGPIPE ? &ignore : &note, nullptr);
  }
}

void RestoreHandlers(const Dispositions& old) {
  for (size_t i = 0; i < std::size(TerminationSignals::kHandledSignals); ++i)
    sigaction(TerminationSignals::kHandledSignals[i], &old[i], nullptr);
}

}  // namespace

void TerminationSignals::InstallAtLoad() {
  bool expected = false;
  if (!g_state.installed.compare_exchange_strong(expected, true)) return;
  SetHandlers(g_state.load_old);
  g_state.at_load.store(true);
}

TerminationSignals::TerminationSignals(int wake_fd) {
  bool expected = false;
  if (g_state.installed.compare_exchange_strong(expected, true)) {
    g_state.requested.store(false);
    g_state.signal.store(0);
    g_state.taken_up.store(false);
    g_state.end_at_once.store(-1);
    g_state.wake_fd.store(wake_fd);
    SetHandlers(old_);
  } else if (g_state.at_load.exchange(false)) {
    std::copy(std::begin(g_state.load_old), std::end(g_state.load_old), std::begin(old_));
    g_state.wake_fd.store(wake_fd);
    // A signal noted before there was a loop to wake: the loop hears of it as it first looks.
    if (g_state.requested.load()) WakeLoop(wake_fd);
  } else {
    return;
  }
  installed_ = true;
}

TerminationSignals::~TerminationSignals() {
  if (!installed_) return;
  RestoreHandlers(old_);
  g_state.end_at_once.store(-1);
  g_state.wake_fd.store(-1);
  g_state.requested.store(false);
  g_state.signal.store(0);
  g_state.installed.store(false);
}

bool TerminationSignals::Requested() const { return installed_ && g_state.requested.load(); }

bool TerminationSignals::Arrived() {
  return g_state.installed.load() && g_state.requested.load() && !g_state.taken_up.load();
}

int TerminationSignals::Received() {
  return g_state.installed.load() && g_state.requested.load() ? g_state.signal.load() : 0;
}

void TerminationSignals::EndTakenUp() { g_state.taken_up.store(true); }

TerminationSignals::EndAtOnce::EndAtOnce(const TerminationSignals* watch, int exit_code) {
  if (!watch || !watch->installed_ || exit_code < 0) return;
  g_state.end_at_once.store(exit_code);
  armed_ = true;
  // A signal that came just before would otherwise wait for the end of the dialog.
  if (g_state.requested.load()) _exit(exit_code);
}

TerminationSignals::EndAtOnce::~EndAtOnce() {
  if (armed_) g_state.end_at_once.store(-1);
}

}  // namespace velna::sys
