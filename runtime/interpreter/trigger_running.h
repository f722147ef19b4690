#pragma once
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

// TriggerRunning is set while a command or a script function works and cleared on every
// way out of it, a fault included.
class TriggerRunningScope {
 public:
  explicit TriggerRunningScope(RuntimeContext& ctx) : flag_(ctx.Run.TriggerRunning) { flag_ = true; }
  ~TriggerRunningScope() { flag_ = false; }
  TriggerRunningScope(const TriggerRunningScope&) = delete;
  TriggerRunningScope& operator=(const TriggerRunningScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace velna::runtime
