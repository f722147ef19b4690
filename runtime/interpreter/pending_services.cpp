// Stand-ins for the services of later parts (see pending_services.h). A part that lands
// defines its function in its own file and removes the stand-in here.
#include "runtime/interpreter/pending_services.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

int16_t FindItemIndex(RuntimeContext& ctx, std::string_view) {
  ctx.LogNotBuiltOnce("FindItemIndex");
  return -1;
}

int16_t FindInInventory(RuntimeContext& ctx, uint8_t, std::string_view) {
  ctx.LogNotBuiltOnce("FindInInventory");
  return -1;
}

bool HasSkill(RuntimeContext& ctx, std::string_view) {
  ctx.LogNotBuiltOnce("HasSkill");
  return false;
}

bool GetStat(RuntimeContext& ctx, int16_t, int16_t&) {
  ctx.LogNotBuiltOnce("GetStat");
  return false;
}

bool GetNPCStat(RuntimeContext& ctx, int16_t, int16_t, int16_t&) {
  ctx.LogNotBuiltOnce("GetNPCStat");
  return false;
}

// The pause of a single game is a flag; in a session the pause goes through the master,
// whose messages are not built yet.
void SetPause(RuntimeContext& ctx, bool Pause, std::string_view, bool FromNetwork) {
  if (ctx.Session.NetRole.empty()) {
    ctx.Run.Paused = Pause;
    return;
  }
  if (!FromNetwork) ctx.LogNotBuiltOnce("SetPause in a session (PAUSE and DEPAUSE messages)");
}

}  // namespace velna::runtime
