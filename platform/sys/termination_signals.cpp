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
  std::atomic<int> end_at_once{-1};
  std::atomic<int> wake_fd{-1};
  std::atomic<bool> taken_up{false};
};
HandlerState g_state;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void NoteTermination(int /*signal*/) {
  const int saved = errno;
  g_state.requested.store(true);
  const int code = g_state.end_at_once.load();
  if (code >= 0) _exit(code);
  if (const int fd = g_state.wake_fd.load(); fd >= 0) {
    const char byte = 1;
    // A full pipe already holds a pending wake: the byte may be dropped.
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(int wake_fd) {
  bool expected = false;
  if (!g_state.installed.compare_exchange_strong(expected, true)) return;
  g_state.requested.store(false);
  g_state.taken_up.store(false);
  g_state.end_at_once.store(-1);
  g_state.wake_fd.store(wake_fd);
  struct sigaction action {};
  action.sa_handler = NoteTermination;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a call that waits on something that never comes (an open of a FIFO, a
  // read of a device) must return to a program that can then end.
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, &old_term_);
  sigaction(SIGINT, &action, &old_int_);
  installed_ = true;
}

TerminationSignals::~TerminationSignals() {
  if (!installed_) return;
  sigaction(SIGTERM, &old_term_, nullptr);
  sigaction(SIGINT, &old_int_, nullptr);
  g_state.end_at_once.store(-1);
  g_state.wake_fd.store(-1);
  g_state.requested.store(false);
  g_state.installed.store(false);
}

bool TerminationSignals::Requested() const { return installed_ && g_state.requested.load(); }

bool TerminationSignals::Arrived() {
  return g_state.installed.load() && g_state.requested.load() && !g_state.taken_up.load();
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
