/*
 * One mutex guards all four flags, so the worker's passing and the dialog's closing cannot
 * interleave.
 */
#include "install/packager/pause_gate.h"

namespace velna::install {

// The caller must hold `lock`; the wait releases it while blocked.
void PauseGate::WaitOpen(std::unique_lock<std::mutex>& lock) {
  if (!open_) {
    waiting_ = true;
    held_.notify_all();
  }
  opened_.wait(lock, [this] { return open_; });
  waiting_ = false;
}

void PauseGate::Pass() {
  std::unique_lock lock(mutex_);
  WaitOpen(lock);
}

void PauseGate::EnterReport() {
  std::unique_lock lock(mutex_);
  WaitOpen(lock);
  // Set under the lock that saw the gate open, so Close cannot slip in between.
  in_report_ = true;
}

bool PauseGate::FinishReport() {
  std::lock_guard lock(mutex_);
  in_report_ = false;
  const bool pending = question_pending_;
  question_pending_ = false;
  return pending;
}

bool PauseGate::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
  if (in_report_) question_pending_ = true;
  return !in_report_;
}

void PauseGate::Open() {
  {
    std::lock_guard lock(mutex_);
    open_ = true;
    question_pending_ = false;
  }
  opened_.notify_all();
}

bool PauseGate::Hold(std::chrono::milliseconds most) {
  std::unique_lock lock(mutex_);
  open_ = false;
  // With the gate closed no new report can begin, so only `waiting_` needs a wake-up.
  return held_.wait_for(lock, most, [this] { return waiting_ || in_report_; });
}

}  // namespace velna::install
