#include "platform/sys/termination_signals.h"

#include <unistd.h>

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
  struct sigaction load_old_term {};
  struct sigaction load_old_int {};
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

void SetHandlers(struct sigaction* old_term, struct sigaction* old_int) {
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a call that waits on something that never comes (an open of a FIFO, a
  // read of a device) must return to a program that can then end.
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, old_term);
  sigaction(SIGINT, &action, old_int);
}

}  // namespace

void TerminationSignals::InstallAtLoad() {
  bool expected = false;
  if (!g_state.installed.compare_exchange_strong(expected, true)) return;
  SetHandlers(&g_state.load_old_term, &g_state.load_old_int);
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
    SetHandlers(&old_term_, &old_int_);
  } else if (g_state.at_load.exchange(false)) {
    old_term_ = g_state.load_old_term;
    old_int_ = g_state.load_old_int;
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
  sigaction(SIGTERM, &old_term_, nullptr);
  sigaction(SIGINT, &old_int_, nullptr);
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
