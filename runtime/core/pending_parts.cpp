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

namespace {

[[noreturn]] void EndNotBuilt(RuntimeContext& ctx, const std::string& what) {
  ctx.Log(what + ": not built yet; the runtime ends");
  ShowRuntimeMessage(ctx, what + ": not built yet.\r\n\r\nThe runtime cannot go on without it and ends now.");
  throw sys::ProgramEnd(1, what + ": not built yet");
}

}  // namespace

// ---------------------------------------------------------------- start-up: message, end
void StartMaster(RuntimeContext& ctx) { EndNotBuilt(ctx, "StartMaster"); }
bool JoinMaster(RuntimeContext& ctx, const std::string&) { EndNotBuilt(ctx, "JoinMaster"); }

// -------------------------------------------------------------------- the game systems
void DrawPlayerMark(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("DrawPlayerMark"); }

// Called by loading resources, a new game and map entry (pending_game_systems.h).
void InitializeInventoryLabels(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("InitializeInventoryLabels"); }
void FillSkillList(RuntimeContext& ctx, bool) { ctx.LogNotBuiltOnce("FillSkillList"); }
void FillInventoryList(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("FillInventoryList"); }
void DrawCharacterInfoPanel(RuntimeContext& ctx, bool) { ctx.LogNotBuiltOnce("DrawCharacterInfoPanel"); }
void DrawStatusPanel(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("DrawStatusPanel"); }
void ReopenStartWindows(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ReopenStartWindows"); }
void CharacterInfoKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("CharacterInfoKeyDown"); }
int16_t FindSkill(RuntimeContext& ctx, std::string_view) {
  ctx.LogNotBuiltOnce("FindSkill");
  return 0;
}
void SendNetCommand(RuntimeContext& ctx, std::string_view, const std::string&) {
  ctx.LogNotBuiltOnce("SendNetCommand");
}

// Called by the world step through the context's Systems table (game_system_calls.h).
void DecideNPCAttack(RuntimeContext& ctx, int32_t) { ctx.LogNotBuiltOnce("DecideNPCAttack"); }
void ShootSkill(RuntimeContext& ctx, int16_t, int16_t, uint8_t, int16_t, int16_t, int16_t, int16_t, uint8_t, bool,
                int16_t) {
  ctx.LogNotBuiltOnce("ShootSkill");
}
bool DamageNPC(RuntimeContext& ctx, int16_t, int16_t, int16_t, bool) {
  ctx.LogNotBuiltOnce("DamageNPC");
  return false;
}
void DamagePlayer(RuntimeContext& ctx, int16_t, int16_t) { ctx.LogNotBuiltOnce("DamagePlayer"); }
void ChangeStat(RuntimeContext& ctx, int16_t, int32_t) { ctx.LogNotBuiltOnce("ChangeStat"); }
void ReadySkill(RuntimeContext& ctx, bool, const std::string&) { ctx.LogNotBuiltOnce("ReadySkill"); }

}  // namespace velna::runtime
