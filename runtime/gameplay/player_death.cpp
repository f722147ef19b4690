// The death check after the player's HP changed.
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/player_stats.h"

namespace velna::runtime {
namespace {

// DeathEventRunning is set only while the death event runs, also when the run unwinds.
class DeathEventFlag {
 public:
  explicit DeathEventFlag(RuntimeContext& ctx) : flag_(ctx.Entry.DeathEventRunning) { flag_ = true; }
  ~DeathEventFlag() { flag_ = false; }
  DeathEventFlag(const DeathEventFlag&) = delete;
  DeathEventFlag& operator=(const DeathEventFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void CheckPlayerHP(RuntimeContext& ctx) {
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  if (p.Vital > 0) {
    if (p.Vital > TotalMaxVital(ctx)) ChangeStat(ctx, 1, TotalMaxVital(ctx));
    return;
  }
  const std::string event = ctx.Game.GameInfo.StartPosition.DeathEvent;
  if (!event.empty()) {
    ctx.Systems.DrawStatusPanel(ctx);
    bool went_on = true;
    {
      DeathEventFlag running(ctx);
      went_on = ctx.Calls.RunEvent(ctx, event, {});
    }
    if (!went_on) {
      if (p.Vital <= 0) ChangeStat(ctx, 1, 0);
      return;
    }
    if (p.Vital > 0) return;
  }
  ctx.Systems.PlaySound(ctx, p.DeathSound);
  ctx.Run.Paused = true;
  ctx.Interface.OpenGameMenu(ctx, true, 0);
}

}  // namespace velna::runtime
