#pragma once
#include <functional>

namespace velna::sys {

// A library may end the process with exit() from under the program: the window toolkit does
// when its display goes (a desktop session ending, a remote display dropped). While one of
// these lives, `steps` run first, once, on the thread that called exit; exit then goes on with
// the status it was given. The steps must not reach the display: it may be gone.
class StepsBeforeExit {
 public:
  explicit StepsBeforeExit(std::function<void()> steps);
  // An end of the program's own after this (main's return) runs nothing.
  ~StepsBeforeExit();
  StepsBeforeExit(const StepsBeforeExit&) = delete;
  StepsBeforeExit& operator=(const StepsBeforeExit&) = delete;

  // False when the C library refused the hook.
  bool Armed() const { return hook_ != nullptr; }

  struct Hook;

 private:
  // Owned by the C library's list of exit hooks once handed to it: a hook cannot be taken back,
  // so it is only disarmed here, and freed as exit runs it.
  Hook* hook_ = nullptr;
};

}  // namespace velna::sys
