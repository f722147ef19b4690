// SETCNT, CNTOPS, RND and TIMER: the script's variables and its delayed events.
#include <cmath>

#include "gamedata/script/event_lookup.h"
#include "gamedata/script/script_text.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/argument_checks.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/counter_refs.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/percent_chance.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/world/timers.h"

namespace velna::runtime {
namespace {

// Stores the text as given; it need not be a number.
void SetCnt(CommandCall& c) {
  int32_t index = 0;
  const int32_t kind = ParseCounterRef(c.ctx, c.Arg(1), index);
  if (kind == kLocalCounter || kind == kGlobalCounter) StoreCounter(c.ctx, kind, index, c.Arg(2));
}

// Arithmetic on a counter that holds a 16-bit whole number; the result is stored as the
// shortest text of a single-precision value ("7", "2.5").
void CntOps(CommandCall& c) {
  int32_t index = 0;
  const int32_t kind = ParseCounterRef(c.ctx, c.Arg(1), index);
  if (kind == kBadCounter) return;
  const std::string& counter = CounterAt(c.ctx, kind, index);
  if (!TryInt16(counter)) {
    LogCommandError(c.ctx, std::string("지정한 카운터가 숫자가 아닙니다 : ") +
                               (kind == kLocalCounter ? " 지역 " : " 전역 ") +
                               std::to_string(index) + "  , " + counter);
    return;
  }
  float value = ToSingle(counter);
  if (!ApplyCounterOperation(c.ctx, value, c.Arg(2))) return;
  StoreCounter(c.ctx, kind, index, FormatSingle(value));
}

// A whole number from 0 to the maximum (default 1; one outside 0 to 255 counts as 1).
void Rnd(CommandCall& c) {
  int32_t index = 0;
  const int32_t kind = ParseCounterRef(c.ctx, c.Arg(1), index);
  // A maximum outside the byte range counts as 1.
  const uint8_t n = CheckByteRange(c.ctx, c.Arg(2)) ? ToByte(c.Arg(2)) : uint8_t{1};
  if (kind != kLocalCounter && kind != kGlobalCounter) return;
  const auto result = static_cast<int32_t>(std::floor(static_cast<float>(n + 1) * SingleRnd(c.ctx)));
  StoreCounter(c.ctx, kind, index, std::to_string(result));
}

// Starts (or restarts) a timer of the event: a positive count is 19 frames a unit, zero or
// a negative one that many frames.
void Timer(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::string& event = c.Arg(1);
  int32_t count = ToInt16(c.Arg(2));
  count = count > 0 ? count * 19 : -count;
  if (count > INT16_MAX) ThrowFault(kFaultOverflow);
  if (ToBoolean(c.Arg(3))) {
    // The timer that runs this event, whatever spelling of its name added it.
    for (GameTimer& t : ctx.Game.Timers) {
      if (t.Kind == kEventTimer && script::EventNamesEqual(t.EventName.Text(), event)) {
        t.Count = static_cast<int16_t>(count);
        return;
      }
    }
  }
  if (AddTimer(ctx, kEventTimer, static_cast<int16_t>(count), 0, event) < 0) return;
  // The once-a-second step comes about two seconds after a new timer.
  ctx.Frame.LastFpsTick = ctx.Frame.CurrentTick + 1000;
}

// Counters and timers are not drawn: these leave the picture as it was.
constexpr CommandEntry kCounterCommands[] = {
    {"SETCNT", &SetCnt, true},
    {"CNTOPS", &CntOps, true},
    {"RND", &Rnd, true},
    {"TIMER", &Timer, true},
};

}  // namespace

std::span<const CommandEntry> CounterCommands() { return kCounterCommands; }

}  // namespace velna::runtime
