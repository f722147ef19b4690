#pragma once
#include <functional>
#include <memory>

class QSocketNotifier;

namespace velna::sys {
class TerminationSignals;
}

namespace velna::qt {

// The termination signals (sys::TerminationSignals) turned into a call on the toolkit's loop.
// The handler (the platform's) notes the signal, so work that keeps the loop from running can
// look for it between its steps, and writes a byte to a pipe whose reading end the loop
// watches; OnSignal runs there (once for the signals that came together).
// One at a time in a process: a signal handler has nowhere but a global to write to. The
// handlers found before come back when it goes.
class TerminationSignal {
 public:
  explicit TerminationSignal(std::function<void()> OnSignal);
  ~TerminationSignal();
  TerminationSignal(const TerminationSignal&) = delete;
  TerminationSignal& operator=(const TerminationSignal&) = delete;

  // False when the pipe or the handlers could not be set up (another one is installed).
  bool Installed() const { return installed_; }

 private:
  void Drain();

  std::function<void()> on_signal_;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<sys::TerminationSignals> signals_;
  bool installed_ = false;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velna::qt
