#pragma once

namespace velna::runtime {

class RuntimeContext;

// When an end was asked from outside (SIGTERM, SIGINT, SIGHUP), the runtime ends as its quit command
// ends it: nothing is asked and nothing is saved; the shutdown steps run. Every wait calls
// it, so the end comes from wherever the runtime waits. Throws sys::ProgramEnd(0).
void EndIfTerminationRequested(RuntimeContext& ctx);

}  // namespace velna::runtime
