// The per-frame count of the game's timers: every slot counts down once a processed frame,
// and a timer that has run down hides a hit mark, runs the periodic timer event or runs its
// own event.
#include "runtime/world/timer_processing.h"

#include <algorithm>
#include <string>

#include "engine/characters/cls_characters.h"
#include "gamedata/script/event_lookup.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/startup/data_loading.h"
#include "runtime/world/timers.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

// The periodic timer's event as a public event number, or -1. A name that is no event is
// reported the first time only: the timer comes round every 95 frames, and a box each time
// would leave the game unplayable.
int16_t PeriodicEvent(RuntimeContext& ctx) {
  const std::string& name = ctx.Game.GameInfo.TimerEvent;
  if (!name.empty() && name == ctx.World.ReportedTimerEvent) {
    // Looked up again without a word: the game's events may have changed since.
    const int32_t index = script::GetIndexFromBackup(name, {}, 0, ctx.Game.BackupPublicEvents,
                                                     ctx.Game.BackupPublicEventCount);
    return index >= 0 && index <= INT16_MAX ? static_cast<int16_t>(index) : int16_t{-1};
  }
  const int16_t index = ResolveEventName(ctx, name, "타이머 이벤트는 무시됩니다.");
  if (index == -1 && !name.empty()) ctx.World.ReportedTimerEvent = name;
  return index;
}

void Fire(RuntimeContext& ctx, size_t slot) {
  GameTimer& t = ctx.Game.Timers[slot];
  switch (t.Kind) {
    case kHitMarkTimer: {
      if (clsCharacters* c = CharacterInSlot(ctx, t.Param)) {
        c->VisibleCharMark(false);
        c->Field15(0);
      }
      FreeTimer(t);
      break;
    }
    case kPeriodicTimer: {
      // Freed first, so the new periodic timer takes this slot back.
      FreeTimer(t);
      AddTimer(ctx, kPeriodicTimer, kPeriodicTimerCount, 0, "");
      const int16_t event = PeriodicEvent(ctx);
      if (event != -1) ctx.Calls.RunEvent(ctx, std::to_string(event), RunEventArgs{});
      break;
    }
    case kEventTimer: {
      // Freed before the event runs: a TIMER inside it may take this very slot.
      const std::string event = t.EventName;
      FreeTimer(t);
      ctx.Calls.RunEvent(ctx, event, RunEventArgs{});
      break;
    }
    default:
      // Free slots (and kinds the runtime does not know) rest at 0.
      t.Count = 0;
      break;
  }
}

}  // namespace

void ProcessTimers(RuntimeContext& ctx) {
  if (ctx.Ui.SystemMenuOpen || ctx.Run.Paused || ctx.Run.InTriggerLoop) return;
  auto& timers = ctx.Game.Timers;
  if (timers.empty() || timers[0].Kind == kFreeTimer) return;
  // Slots added by the events run here wait for the next frame.
  const size_t last = timers.size();
  for (size_t i = 0; i < last && i < timers.size(); ++i) {
    GameTimer& t = timers[i];
    // A count at the 16-bit floor stays there instead of wrapping to the top.
    t.Count = static_cast<int16_t>(std::max(t.Count - 1, INT16_MIN));
    if (t.Count <= 0) Fire(ctx, i);
  }
}

}  // namespace velna::runtime
