// The fatal-error box inside a running game: Retry goes on with the game, Cancel ends it
// through the runtime's shutdown steps.
#include <gtest/gtest.h>

#include "platform/audio/audio_device.h"
#include "platform/sys/instance_lock.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/interpreter/fatal_error_box.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace {

using testing::RuntimeHarness;

// A game whose third frame runs an event that divides by zero, as a timer would run it.
void FaultOnThirdFrame(RuntimeHarness& h) {
  h.TraceStartParts();
  h.TraceFrameParts(6);
  RuntimeCalls& c = h.ctx->Calls;
  c.RunEvent = &RunEvent;
  c.ShowFatalErrorBox = &ShowFatalErrorBox;
  c.ProcessTimers = [&h](RuntimeContext& ctx) {
    if (h.frames_drawn == 2) ctx.Calls.RunEvent(ctx, "divide", {});
  };
  auto& events = h.ctx->Map.BackupLocalEvents;
  events.assign(1, EventRecord{"divide", "", "SETCNT L1, 1\r\nCNTOPS L1, /0\r\nSETCNT L2, after"});
  h.ctx->Map.BackupLocalEventCount = 1;
  h.audio.Open();
  h.audio.SetVolume(20000);
}

TEST(FatalErrorBox, RetryGoesOnWithTheGame) {
  RuntimeHarness h;
  FaultOnThirdFrame(h);
  h.boxes.Expect(ui::MsgAnswer::Retry);
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_EQ(h.frames_drawn, 6);
  EXPECT_EQ(h.ctx->Map.LocalCounters[1], "1");
  EXPECT_EQ(h.ctx->Map.LocalCounters[2], "") << "the event ended at the fault";
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_TRUE(h.boxes.Shown()[0].text.starts_with("에러 : RunEvent()\r\n\r\n11 - "));
}

TEST(FatalErrorBox, CancelEndsTheGameThroughTheShutdownSteps) {
  RuntimeHarness h;
  FaultOnThirdFrame(h);
  h.boxes.Expect(ui::MsgAnswer::Cancel);
  EXPECT_EQ(h.Run("/W"), 1);
  EXPECT_EQ(h.frames_drawn, 2) << "no frame after the fault";
  EXPECT_EQ(h.audio.GetVolume(), 20000) << "the volume found at start is back";
  EXPECT_FALSE(h.ctx->Run.InstanceLockHeld);
  auto again = sys::MakeFileInstanceLockIn(h.lock_folder);
  EXPECT_TRUE(again->TryAcquire("velnarun", h.game.Path())) << "the lock was let go";
}

}  // namespace
}  // namespace velna::runtime
