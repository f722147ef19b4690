/*
 * Keeps the game's timer list: adds timers, frees their slots and turns the list into saved
 * records and back. A freed slot stays in the list, marked by its kind, until AddTimer reuses it,
 * so the other timers keep their slot numbers. New and restored event names both pass through
 * KeepEventName.
 */
#include "runtime/world/timers.h"

#include <limits>

#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {

namespace {

constexpr std::string_view kTimerName = "a timer's event name";

// The name kept in `into`; false (said once) when no event can have it or the account has no
// room for it.
bool KeepEventName(RuntimeContext& ctx, KeptText& into, std::string_view name) {
  if (PastLongestScriptName(name)) {
    ctx.ScriptTexts.SayRefused(kTimerName, name.size(), "no event's name is that long, so no timer keeps it");
    return false;
  }
  return ctx.ScriptTexts.Keep(into, name, kTimerName);
}

}  // namespace

int16_t AddTimer(RuntimeContext& ctx, uint8_t Kind, int16_t Count, int16_t Param, std::string_view EventName) {
  auto& timers = ctx.Game.Timers;
  size_t slot = 0;
  while (slot < timers.size() && timers[slot].Kind != kFreeTimer) ++slot;
  // Only growth can overflow: with slots 0 to 32767 all taken the next would be 32768, past
  // int16_t. A free slot among them is still reused.
  if (slot == timers.size() && slot > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
    ThrowFault(kFaultOverflow);
  KeptText name;
  // The name is kept before the list is touched, so a refused one leaves no half-filled slot.
  if (!KeepEventName(ctx, name, EventName)) return -1;
  if (slot == timers.size()) timers.emplace_back();
  GameTimer& t = timers[slot];
  t.Kind = Kind;
  t.Count = Count;
  t.Param = Param;
  t.EventName = std::move(name);
  t.MapName = ctx.Map.CurrentMapName;
  return static_cast<int16_t>(slot);
}

void FreeTimer(GameTimer& Timer) {
  // The kind alone marks the slot free; Count, Param and MapName keep their old values.
  Timer.Kind = kFreeTimer;
  Timer.EventName.Clear();
}

void RestoreTimers(RuntimeContext& ctx, const std::vector<TimerRecord>& Saved) {
  auto& timers = ctx.Game.Timers;
  timers.clear();
  timers.reserve(Saved.size());
  for (const TimerRecord& s : Saved) {
    GameTimer& t = timers.emplace_back();
    t.Kind = s.Kind;
    t.Count = s.Count;
    t.Param = s.Param;
    t.Unused = s.Unused;
    t.MapName = s.MapName;
    // A refused name costs the timer only its name: the slot stays, so later ones keep their
    // numbers.
    if (s.Kind != kFreeTimer && !KeepEventName(ctx, t.EventName, s.EventName)) t.EventName.Clear();
  }
}

std::vector<TimerRecord> SavedTimers(const RuntimeContext& ctx) {
  std::vector<TimerRecord> saved;
  saved.reserve(ctx.Game.Timers.size());
  for (const GameTimer& t : ctx.Game.Timers)
    saved.push_back(TimerRecord{t.Kind, t.Count, t.Param, t.Unused, t.EventName, t.MapName});
  return saved;
}

}  // namespace velna::runtime
