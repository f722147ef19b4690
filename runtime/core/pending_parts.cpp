// Stand-ins for the parts of the runtime that later work builds. Each says plainly that it
// is not built yet: the start-up steps show a message and end the program, the per-frame
// steps log once and return. A part that lands defines its function in its own file and
// removes the stand-in here.
#include <string>

#include "engine/layer5/cls_layer5.h"
#include "platform/sys/program_end.h"
#include "runtime/core/pending_game_systems.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"

namespace velna::runtime {

// -------------------------------------------------------------------- the game systems


}  // namespace velna::runtime
