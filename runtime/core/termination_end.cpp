/*
 * Turns a pending termination request into a ProgramEnd exception, setting QuitRequested first so
 * that it already holds during unwinding.
 */
#include "runtime/core/termination_end.h"

#include "platform/sys/program_end.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

void EndIfTerminationRequested(RuntimeContext& ctx) {
  if (!ctx.TerminationRequested()) return;
  ctx.Run.QuitRequested = true;
  ctx.Log("ended by a termination signal");
  throw sys::ProgramEnd(0, "ended by a termination signal");
}

}  // namespace velna::runtime
