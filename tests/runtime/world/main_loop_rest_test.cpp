// The main loop at rest: while its passes would only count, it sleeps until an event comes,
// a pass that may act is due, or half a second has gone by (to look at an end asked from
// outside); the passes it slept through run when it wakes, each at its own tick, before
// the events that woke it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/program_end.h"
#include "runtime/screen/window_input_state.h"
#include "runtime/world/main_loop.h"
#include "runtime/screen/window_input_state.h"
#include "runtime/world/timer_processing.h"
#include "runtime/world/timers.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

constexpr int kTenSeconds = 223;  // passes of 45 ms

// A runtime whose loop rests, with the tick of each pass it ran.
struct RestRun {
  RestRun() {
    h.MakeBackBuffer();
    h.ctx->Render.CheckRest = false;  // frames left as they were, as in a player's game
    // As start-up leaves it: the loop can see that no key is held.
    h.window.keys.Acquire();
    h.TraceFrameParts(kTenSeconds);
    // The tick of each pass, as the pass itself sees it.
    h.ctx->Calls.ProcessPlayerInput = [this](RuntimeContext& x) { pass_ticks.push_back(x.Frame.CurrentTick); };
  }
  // Times the loop woke: the pumps that could wait and the waits that delivered nothing.
  size_t Wakes() const {
    const auto& p = h.window.pumps;
    return static_cast<size_t>(std::count_if(p.begin(), p.end(), [](const auto& x) { return x.max_wait > 0; })) +
           h.window.waits.size();
  }
  static std::vector<int64_t> EveryFrameFrom(int64_t first, size_t n) {
    std::vector<int64_t> ticks;
    for (size_t i = 0; i < n; ++i) ticks.push_back(first + static_cast<int64_t>(i) * 45);
    return ticks;
  }
  RuntimeHarness h{false};
  std::vector<int64_t> pass_ticks;
};

struct RestTest : ::testing::Test, RestRun {};

TEST_F(RestTest, AStillScreenWakesTwiceASecondAndEveryPassRunsAtItsTick) {
  MainLoop(*h.ctx);
  EXPECT_EQ(h.frames_drawn, kTenSeconds);
  EXPECT_EQ(pass_ticks, EveryFrameFrom(1000, kTenSeconds)) << "each pass at its own tick, none dropped";
  EXPECT_LE(Wakes(), 10'000u / kRestSliceMs + 1) << "woken only to look at an end asked from outside";
  EXPECT_EQ(h.ctx->Render.FramesComposed, 1) << "the first frame only";
  EXPECT_EQ(h.window.present_ticks.size(), 1u);
  for (const auto& w : h.window.waits) EXPECT_LE(w.max_wait, kRestSliceMs);
  // The once-a-second step keeps its passes: 23, 46, ... as in a loop that never rests.
  EXPECT_EQ(std::count(h.trace.begin(), h.trace.end(), "ProcessSecondTick"), 9);
  EXPECT_EQ(h.ctx->Frame.LastFpsTick, 1000 + 207 * 45);
}

TEST_F(RestTest, AnEventEndsTheRestAndComesAfterThePassesDueBeforeIt) {
  int64_t delivered_at = -1;
  size_t passes_before = 0;
  h.window.At(2000, [&](window::WindowEvents&) {
    delivered_at = h.clock.Peek();
    passes_before = pass_ticks.size();
  });
  MainLoop(*h.ctx);
  EXPECT_EQ(delivered_at, 2000) << "the rest ends when the event comes";
  // The passes due at 1000, 1045, ..., 1990 ran before it, as in a loop that never rests.
  EXPECT_EQ(passes_before, 23u);
  EXPECT_EQ(pass_ticks, EveryFrameFrom(1000, kTenSeconds));
}

// A click held over a box that the game then closes itself (here a timer's event): the loop
// does not rest on the held click; the next pass runs it, when it is due.
TEST_F(RestTest, AClickHeldOverABoxRunsInThePassAfterTheBoxClosed) {
  h.ctx->Calls.ProcessTimers = [](RuntimeContext& x) { ProcessTimers(x); };
  std::vector<std::pair<int64_t, int64_t>> runs;  // the pass's tick and the clock
  h.ctx->Calls.RunEvent = [&](RuntimeContext& x, const std::string& name, const RunEventArgs& args) {
    if (name == "종") {
      x.Ui.KeyWaitActive = false;
      return true;
    }
    EXPECT_EQ(name, "5");
    EXPECT_EQ(args.Params, std::vector<std::string>{"330"});
    runs.push_back({x.Frame.CurrentTick, h.clock.Peek()});
    return true;
  };
  h.ctx->Ui.KeyWaitActive = true;
  h.ctx->WindowInput.Held = {HeldWindowEvent{5, false, {"330"}}};
  AddTimer(*h.ctx, kEventTimer, 40, 0, "종");
  MainLoop(*h.ctx);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 1000 + 40 * 45) << "the pass after the one whose timer closed the box";
  EXPECT_EQ(runs[0].second, runs[0].first) << "when it is due, not after a rest";
}

TEST_F(RestTest, AKeyHeldKeepsEveryPassAtItsTime) {
  h.window.keys.SetKey(0x1E, true);  // A
  MainLoop(*h.ctx);
  EXPECT_TRUE(h.window.waits.empty());
  EXPECT_EQ(h.frame_ticks, EveryFrameFrom(1000, kTenSeconds)) << "each frame drawn when due";
}

TEST_F(RestTest, ATimerWakesTheLoopForThePassThatFiresIt) {
  h.ctx->Calls.ProcessTimers = [](RuntimeContext& x) { ProcessTimers(x); };
  std::vector<std::pair<int64_t, int64_t>> runs;  // the pass's tick and the clock
  h.ctx->Calls.RunEvent = [&](RuntimeContext& x, const std::string& name, const RunEventArgs&) {
    EXPECT_EQ(name, "종");
    runs.push_back({x.Frame.CurrentTick, h.clock.Peek()});
    return true;
  };
  AddTimer(*h.ctx, kEventTimer, 40, 0, "종");
  MainLoop(*h.ctx);
  // Counted down once a pass, the first one too: fired by the 40th, of 1000 + 39 * 45, when
  // it is due and not later.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].first, 1000 + 39 * 45);
  EXPECT_EQ(runs[0].second, 1000 + 39 * 45);
  EXPECT_LE(Wakes(), 10'000u / kRestSliceMs + 2);
}

// A key pressed while the loop catches up (by a hook of a pass it slept through) is taken by
// the next pass, as in a loop that never rests, and no pass is dropped for it.
TEST_F(RestTest, AKeyPressedWhileCatchingUpIsTakenByTheNextPass) {
  struct Case {
    const char* what;
    size_t pressed_in;  // the pass whose hook presses it, counted from 1
    bool timer;         // an event timer fires in the 40th pass
  };
  const Case cases[] = {
      {"amid the passes caught up after half a second", 5, false},
      {"in the last of them", 12, false},
      {"in the last before the pass that fires a timer", 39, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RestRun t;
    size_t taken_in = 0;
    t.h.ctx->Calls.ProcessPlayerInput = [&](RuntimeContext& x) {
      t.pass_ticks.push_back(x.Frame.CurrentTick);
      if (t.pass_ticks.size() != k.pressed_in) return;
      t.h.window.At(t.h.clock.Peek(), [&](window::WindowEvents&) { taken_in = t.pass_ticks.size() + 1; });
    };
    if (k.timer) {
      t.h.ctx->Calls.ProcessTimers = [](RuntimeContext& x) { ProcessTimers(x); };
      t.h.ctx->Calls.RunEvent = [](RuntimeContext&, const std::string&, const RunEventArgs&) { return true; };
      AddTimer(*t.h.ctx, kEventTimer, 40, 0, "종");
    }
    MainLoop(*t.h.ctx);
    EXPECT_EQ(taken_in, k.pressed_in + 1);
    EXPECT_EQ(t.pass_ticks, EveryFrameFrom(1000, kTenSeconds));
    EXPECT_LE(t.Wakes(), 10'000u / kRestSliceMs + 3);
  }
}

// An event held while a box waited (a click over it) that is still held as a pass ends, its
// box closed, runs in the next pass when that pass is due: the loop does not rest first, also
// when the pass was the last of those it caught up after a rest.
TEST(RestRuns, AnEventStillHeldAsAPassEndsRunsInTheNextPassWithoutARest) {
  for (const int16_t event : {7, 0}) {
    SCOPED_TRACE("event " + std::to_string(event));
    RestRun t;
    std::vector<std::pair<std::string, int64_t>> ran;  // the event and the clock
    t.h.ctx->Calls.RunEvent = [&](RuntimeContext&, const std::string& name, const RunEventArgs&) {
      ran.push_back({name, t.h.clock.Peek()});
      return true;
    };
    int64_t held_in = -1;  // the tick of the pass that held it
    t.h.ctx->Calls.ProcessPlayerInput = [&](RuntimeContext& x) {
      t.pass_ticks.push_back(x.Frame.CurrentTick);
      const bool last_due = x.Frame.CurrentTick + 45 > t.h.clock.Peek();
      if (held_in < 0 && t.pass_ticks.size() >= 30 && last_due) {
        held_in = x.Frame.CurrentTick;
        x.WindowInput.Held = {HeldWindowEvent{event, false, {"1", "2"}}};
      }
    };
    MainLoop(*t.h.ctx);
    ASSERT_GE(held_in, 0);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].first, std::to_string(event));
    EXPECT_EQ(ran[0].second, held_in + 45) << "when the next pass is due";
    EXPECT_EQ(t.pass_ticks, RestRun::EveryFrameFrom(1000, kTenSeconds));
  }
}

TEST_F(RestTest, AnEndAskedFromOutsideIsTakenWithinARestSlice) {
  int64_t asked_at = -1;
  h.window.EachPump([&] {
    if (asked_at < 0 && h.clock.Peek() >= 3000) {
      asked_at = h.clock.Peek();
      h.termination.Request();
    }
  });
  EXPECT_THROW(MainLoop(*h.ctx), sys::ProgramEnd);
  ASSERT_GE(asked_at, 3000);
  EXPECT_LE(h.clock.Peek() - asked_at, kRestSliceMs);
}

}  // namespace
}  // namespace velna::runtime
