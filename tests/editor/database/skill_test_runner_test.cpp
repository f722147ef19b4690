// The test firing's frame loop on a fake clock: its period, its waits and its ends.
#include <gtest/gtest.h>

#include <vector>

#include "editor/database/skill_test_runner.h"
#include "platform/sys/clock.h"

namespace velna::editor {
namespace {

// Time here passes only in the waits, each of which advances the clock by what was asked, or where
// a test advances it itself. The hooks capture this, so a Loop must stay where it was built.
struct Loop {
  Loop() {
    hooks.Clock = &clock;
    hooks.WaitEvents = [this](int ms) {
      waits.push_back(ms);
      clock.Advance(ms);
      if (on_pump) on_pump();
    };
    hooks.KeepGoing = [this] { return visible; };
    hooks.Frame = [this] {
      // The time is noted before on_frame runs, so a slow frame is recorded at its start.
      frames.push_back(clock.Peek());
      if (on_frame) on_frame();
    };
  }
  sys::FakeClock clock{1000};
  SkillTestRunner runner;
  SkillTestRunner::Hooks hooks;
  std::vector<int> waits;
  std::vector<int64_t> frames;
  std::function<void()> on_pump, on_frame;
  bool visible = true;
};

TEST(SkillTestRunner, FramesEvery55MsWithPumpWaitsOfOneMs) {
  Loop l;
  l.on_frame = [&l] {
    if (l.frames.size() == 4) l.visible = false;
  };
  l.runner.Run(l.hooks);
  EXPECT_EQ(l.frames, (std::vector<int64_t>{1000, 1055, 1110, 1165}));
  for (int w : l.waits) EXPECT_LE(w, SkillTestRunner::kPumpWaitMs);
  // Three gaps of 55 ms in waits of 1 ms give 165; hiding in the fourth frame adds none.
  EXPECT_EQ(l.waits.size(), 3u * 55u);
  EXPECT_FALSE(l.runner.Running());
}

TEST(SkillTestRunner, ASlowFrameIsFollowedAtOnce) {
  Loop l;
  l.on_frame = [&l] {
    // The frame begun at 1000 ends at 1080, past the 1055 due, so the next starts without a wait.
    l.clock.Advance(80);
    if (l.frames.size() == 2) l.visible = false;
  };
  l.runner.Run(l.hooks);
  EXPECT_EQ(l.frames, (std::vector<int64_t>{1000, 1080}));
}

TEST(SkillTestRunner, AFiringInsideTheLoopDoesNotStartASecond) {
  Loop l;
  int nested = 0;
  l.on_pump = [&] {
    // The clock moves 1 ms per wait, so this matches once.
    if (l.clock.Peek() == 1020) {
      l.runner.Run(l.hooks);  // returns at once: the running loop carries on
      ++nested;
    }
  };
  l.on_frame = [&l] {
    if (l.frames.size() == 3) l.visible = false;
  };
  l.runner.Run(l.hooks);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(l.frames, (std::vector<int64_t>{1000, 1055, 1110}));
}

TEST(SkillTestRunner, StopInThePumpEndsBeforeTheNextFrame) {
  Loop l;
  l.on_pump = [&l] {
    // 1030 lies between the first frame and the one due at 1055.
    if (l.clock.Peek() == 1030) l.runner.Stop();
  };
  l.runner.Run(l.hooks);
  EXPECT_EQ(l.frames, (std::vector<int64_t>{1000}));
  EXPECT_FALSE(l.runner.Running());
}

TEST(SkillTestRunner, HidingTheDialogEndsTheLoop) {
  Loop l;
  l.on_pump = [&l] {
    // 1100 is after the frame at 1055 and before 1110.
    if (l.clock.Peek() == 1100) l.visible = false;
  };
  l.runner.Run(l.hooks);
  EXPECT_EQ(l.frames, (std::vector<int64_t>{1000, 1055}));
}

}  // namespace
}  // namespace velna::editor
