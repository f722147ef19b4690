// The command words whose commands are not built yet. Each is dispatched like any other
// and logs once that it is not built, so a script that uses one is never silently cut.
#include <string>

#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/command_executor.h"

namespace velna::runtime {
namespace {

// Every command word is built now; a word whose command has not landed is listed below as
// {"WORD", &NotBuilt}.
[[maybe_unused]] void NotBuilt(CommandCall& c) {
  c.ctx.LogNotBuiltOnce("script command " + std::string(c.Word));
}


}  // namespace

std::span<const CommandEntry> PendingCommands() { return {}; }

}  // namespace velna::runtime
