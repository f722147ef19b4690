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

// Called by loading resources, a new game and map entry (pending_game_systems.h).
void ReopenStartWindows(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ReopenStartWindows"); }
void CharacterInfoKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("CharacterInfoKeyDown"); }

// Called by the world step through the context's Systems table (game_system_calls.h).
void DecideNPCAttack(RuntimeContext& ctx, int32_t) { ctx.LogNotBuiltOnce("DecideNPCAttack"); }
void ShootSkill(RuntimeContext& ctx, int16_t, int16_t, uint8_t, int16_t, int16_t, int16_t, int16_t, uint8_t, bool,
                int16_t) {
  ctx.LogNotBuiltOnce("ShootSkill");
}
void ReadySkill(RuntimeContext& ctx, bool, const std::string&) { ctx.LogNotBuiltOnce("ReadySkill"); }

}  // namespace velna::runtime
