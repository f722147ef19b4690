/*
 * Runs a caller's steps from a C library exit hook, which shares with the object a heap-allocated
 * Hook whose armed flag decides whether they still run.
 */
#include "platform/sys/steps_before_exit.h"

#include <stdlib.h>

#include <atomic>
#include <exception>
#include <utility>

namespace velna::sys {

struct StepsBeforeExit::Hook {
  std::atomic<bool> armed{true};
  std::function<void()> steps;
};

namespace {

extern "C" void RunAtExit(int /*status*/, void* arg) {
  auto* hook = static_cast<StepsBeforeExit::Hook*>(arg);
  if (hook->armed.exchange(false)) {
    // Nothing may leave a hook of exit's.
    try {
      hook->steps();
    } catch (...) {
    }
  }
  delete hook;
}

}  // namespace

StepsBeforeExit::StepsBeforeExit(std::function<void()> steps) : hook_(new Hook) {
  hook_->steps = std::move(steps);
  if (::on_exit(RunAtExit, hook_) != 0) {
    // A refused hook never reaches RunAtExit, so it is freed here.
    delete hook_;
    hook_ = nullptr;
  }
}

StepsBeforeExit::~StepsBeforeExit() {
  if (hook_) hook_->armed.store(false);
}

}  // namespace velna::sys
