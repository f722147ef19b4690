#pragma once
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/interpreter_state.h"

namespace velna::runtime {

// Held by every blocking wait of a script command. It saves the wait state and the loop
// flags and puts them back when the wait ends, however it ends: an event that runs while
// the wait pumps (a contact, a key) may wait itself, and its end must not end the outer
// wait or clear the flags the outer wait still needs.
class BlockingWaitGuard {
 public:
  explicit BlockingWaitGuard(RuntimeContext& ctx)
      : ctx_(ctx),
        wait_(ctx.Interpreter.Wait),
        in_trigger_loop_(ctx.Run.InTriggerLoop),
        sleeping_(ctx.Run.Sleeping) {
    ctx.Run.InTriggerLoop = true;
  }
  ~BlockingWaitGuard() {
    ctx_.Interpreter.Wait = wait_;
    ctx_.Run.InTriggerLoop = in_trigger_loop_;
    ctx_.Run.Sleeping = sleeping_;
  }
  BlockingWaitGuard(const BlockingWaitGuard&) = delete;
  BlockingWaitGuard& operator=(const BlockingWaitGuard&) = delete;

 private:
  RuntimeContext& ctx_;
  WaitState wait_;
  bool in_trigger_loop_;
  bool sleeping_;
};

}  // namespace velna::runtime
