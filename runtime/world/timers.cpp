#include "runtime/world/timers.h"

#include <limits>

#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {

int16_t AddTimer(RuntimeContext& ctx, uint8_t Kind, int16_t Count, int16_t Param,
                 const std::string& EventName) {
  auto& timers = ctx.Game.Timers;
  size_t slot = 0;
  while (slot < timers.size() && timers[slot].Kind != kFreeTimer) ++slot;
  if (slot == timers.size()) {
    if (slot > static_cast<size_t>(std::numeric_limits<int16_t>::max())) ThrowFault(kFaultOverflow);
    timers.emplace_back();
  }
  TimerRecord& t = timers[slot];
  t.Kind = Kind;
  t.Count = Count;
  t.Param = Param;
  t.EventName = EventName;
  t.MapName = ctx.Map.CurrentMapName;
  return static_cast<int16_t>(slot);
}

}  // namespace velna::runtime
