/*
 * Carries termination signals into Qt's event loop over a socket pair: the handlers are given
 * pipe_[1], the notifier watches pipe_[0], and Drain empties that end before it calls on_signal_.
 */
#include "platform/qt/qt_termination_signal.h"

#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/sys/termination_signals.h"

namespace velna::qt {

TerminationSignal::TerminationSignal(std::function<void()> OnSignal) : on_signal_(std::move(OnSignal)) {
  // Non-blocking, so that Drain's read loop ends at an empty socket instead of stalling the event
  // loop.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_) != 0) return;
  signals_ = std::make_unique<sys::TerminationSignals>(pipe_[1]);
  if (!signals_->Installed()) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Drain(); });
  installed_ = true;
}

TerminationSignal::~TerminationSignal() {
  // The handlers go first: none may write to a closed pipe.
  signals_.reset();
  // The notifier goes before the descriptor it watches is closed.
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

}  // namespace velna::qt
