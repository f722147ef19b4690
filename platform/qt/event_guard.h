#pragma once
#include <functional>

namespace velna::qt {

// The boundary between the toolkit's event loop and the program's handlers: every handler
// a widget runs for the user goes through it, so nothing the program throws crosses the
// toolkit's loop. Without a guard the handler runs directly.
class EventGuard {
 public:
  virtual ~EventGuard() = default;
  virtual void Run(const std::function<void()>& handler) = 0;
};

inline void RunGuarded(EventGuard* guard, const std::function<void()>& handler) {
  if (!handler) return;
  if (guard)
    guard->Run(handler);
  else
    handler();
}

}  // namespace velna::qt
