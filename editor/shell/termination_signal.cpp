/*
 * Turns SIGTERM and SIGINT into an ordinary call from the Qt event loop. The handler only writes a
 * byte into a socket pair; the notifier on the other end wakes the loop, and Drain empties the
 * socket and runs the callback there. The shared descriptor marks that an instance is installed,
 * and the destructor puts the earlier handlers back.
 */
#include "editor/shell/termination_signal.h"

#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace velna::editor {

namespace {

// The writing end of the installed pipe: all a signal handler may reach.
std::atomic<int> g_signal_pipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void WriteSignalByte(int /*signal*/) {
  // The handler can interrupt code that is about to read errno, so the write must not change it.
  const int saved = errno;
  const int fd = g_signal_pipe.load();
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe already holds a pending end: the byte may be dropped.
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

TerminationSignal::TerminationSignal(std::function<void()> OnSignal) : on_signal_(std::move(OnSignal)) {
  // A later instance stays inert: installed_ remains unset, so its destructor leaves the handlers
  // alone.
  if (g_signal_pipe.load() >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_) != 0) return;
  // Published before the handlers go in, or an early signal would find -1 and be lost.
  g_signal_pipe.store(pipe_[1]);
  struct sigaction action {};
  action.sa_handler = WriteSignalByte;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &old_term_);
  sigaction(SIGINT, &action, &old_int_);
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Drain(); });
  installed_ = true;
}

TerminationSignal::~TerminationSignal() {
  if (installed_) {
    // Handlers go first, then the descriptor, then the sockets, so that a later signal does not
    // write to a closed one.
    sigaction(SIGTERM, &old_term_, nullptr);
    sigaction(SIGINT, &old_int_, nullptr);
    g_signal_pipe.store(-1);
  }
  notifier_.reset();
  for (int fd : pipe_)
    if (fd >= 0) ::close(fd);
}

void TerminationSignal::Drain() {
  char bytes[64];
  bool signalled = false;
  while (::read(pipe_[0], bytes, sizeof bytes) > 0) signalled = true;
  if (signalled && on_signal_) on_signal_();
}

}  // namespace velna::editor
