// Screen modes: the letterbox's animation on the fake clock, what each switch hides and
// gives back, and the map view's rows.
#include "runtime/gameplay/screen_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layer5/cls_layer5.h"
#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime {
namespace {

using testing::ScreenFixture;

struct ScreenModeTest : ::testing::Test {
  // Frames drawn are told apart from the animation's steps, the presents made outside them.
  ScreenModeTest() {
    auto render = ctx().Calls.RenderFrame;
    ctx().Calls.RenderFrame = [this, render](RuntimeContext& x, bool skip) {
      ++frames;
      drawing = true;
      render(x, skip);
      drawing = false;
    };
    f.h.window.on_present = [this](const gfx::Surface&) {
      if (!drawing) steps.push_back(f.h.clock.Peek());
    };
  }
  RuntimeContext& ctx() { return f.ctx(); }
  ScreenLayersState& layers() { return f.ctx().Layers; }
  clsLayer5& view() { return *f.ctx().Map.MapLayer; }
  // Presents, frames, steps and clock since the mark.
  void Mark() {
    presents_before = f.h.window.present_ticks.size();
    frames_before = frames;
    steps_before = steps.size();
    clock_before = f.h.clock.Peek();
  }
  size_t PresentsSince() const { return f.h.window.present_ticks.size() - presents_before; }
  int FramesSince() const { return frames - frames_before; }
  std::vector<int64_t> StepsSince() const {
    return {steps.begin() + static_cast<ptrdiff_t>(steps_before), steps.end()};
  }
  int64_t MsSince() { return f.h.clock.Peek() - clock_before; }
  // The animation's steps since the mark: one present every 5 ms from the mark on.
  void ExpectSteps(size_t count) {
    const std::vector<int64_t> since = StepsSince();
    ASSERT_EQ(since.size(), count);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(since[i], clock_before + 5 * static_cast<int64_t>(i)) << "step " << i;
  }
  void HoldSkip(bool down) { f.h.window.keys.SetKey(ctx().Resources.KeyCodes[14], down); }

  ScreenFixture f;
  int frames = 0;
  bool drawing = false;
  std::vector<int64_t> steps;
  size_t presents_before = 0;
  int frames_before = 0;
  size_t steps_before = 0;
  int64_t clock_before = 0;
};

TEST_F(ScreenModeTest, TheLetterboxOpensIn81StepsOfAPresentAndA5MsSleep) {
  for (const char* text : {"TRUE", "", "anything"}) {
    SCOPED_TRACE(text);
    SetScreenMode(ctx(), 0, "FALSE");
    Mark();
    SetScreenMode(ctx(), kLetterboxMode, text);
    // The frame before, 81 steps, the frame after.
    EXPECT_EQ(FramesSince(), 2);
    ExpectSteps(81);
    EXPECT_EQ(MsSince(), 81 * 5);
    EXPECT_TRUE(f.h.ShowsBackBuffer()) << "the window shows the frame after";
    EXPECT_TRUE(layers().LetterboxOn);
    EXPECT_TRUE(layers().MainSkinHidden);
    EXPECT_EQ(layers().AppliedScreenMode, kLetterboxMode);
    EXPECT_EQ(view().ClipY(), 80);
    EXPECT_EQ(view().ClipHeight(), 380);
  }
}

TEST_F(ScreenModeTest, FalseInAnyLetterCaseSwitchesAtOnce) {
  for (const char* text : {"FALSE", "false", "False"}) {
    SCOPED_TRACE(text);
    SetScreenMode(ctx(), 0, "FALSE");
    Mark();
    SetScreenMode(ctx(), kLetterboxMode, text);
    EXPECT_EQ(FramesSince(), 2);
    ExpectSteps(0);
    EXPECT_TRUE(f.h.ShowsBackBuffer());
    EXPECT_EQ(MsSince(), 0);
    EXPECT_EQ(view().ClipY(), 80);
    EXPECT_EQ(f.ShownAt(320, 40), 0u) << "the bars are drawn";
    EXPECT_EQ(f.ShownAt(320, 440), 0u);
    Mark();
    SetScreenMode(ctx(), 0, text);
    EXPECT_EQ(FramesSince(), 2) << "the new mode's frame, composed under the bars, then shown";
    ExpectSteps(0);  // no withdrawing bars either
    EXPECT_TRUE(f.h.ShowsBackBuffer());
    EXPECT_EQ(view().ClipY(), 0);
    EXPECT_EQ(view().ClipHeight(), 480);
  }
}

TEST_F(ScreenModeTest, TheSkipKeyCutsTheAnimationButTheModeAppliesInFull) {
  HoldSkip(true);
  Mark();
  SetScreenMode(ctx(), kLetterboxMode, "TRUE");
  EXPECT_EQ(FramesSince(), 2);
  ExpectSteps(1);  // one step only
  EXPECT_EQ(view().ClipY(), 80);
  EXPECT_TRUE(layers().LetterboxOn);
  Mark();
  SetScreenMode(ctx(), 0, "TRUE");
  ExpectSteps(1);
  EXPECT_TRUE(f.h.ShowsBackBuffer());
  EXPECT_EQ(view().ClipY(), 0);
}

// A letterbox asked for again stays as it is: the view is not moved down twice and no
// bars withdraw and grow again.
TEST_F(ScreenModeTest, ASecondLetterboxKeepsTheFirst) {
  SetScreenMode(ctx(), kLetterboxMode, "FALSE");
  for (const char* text : {"TRUE", "FALSE"}) {
    SCOPED_TRACE(text);
    Mark();
    SetScreenMode(ctx(), kLetterboxMode, text);
    EXPECT_EQ(PresentsSince(), 0u);
    EXPECT_EQ(FramesSince(), 0);
    EXPECT_EQ(MsSince(), 0);
    EXPECT_EQ(view().ClipY(), 80);
    EXPECT_EQ(view().ClipHeight(), 380);
    EXPECT_TRUE(layers().LetterboxOn);
  }
  SetScreenMode(ctx(), 0, "FALSE");
  EXPECT_EQ(view().ClipY(), 0);
  EXPECT_EQ(view().ClipHeight(), 480);
}

TEST_F(ScreenModeTest, EachModeHidesWhatItSays) {
  const struct {
    uint8_t from;
    uint8_t to;
    bool main_hidden;
    bool panels_hidden;
    bool letterbox;
    size_t steps;  // of the switch to `to`, animated
  } cases[] = {
      {0, 1, true, false, false, 0},
      {0, 2, true, true, false, 0},
      {2, 0, false, false, false, 0},
      {1, 0, false, false, false, 0},
      // From 2 to 3 the effects are not reset: the panels stay hidden.
      {2, 3, true, true, true, 81},
      {1, 3, true, false, true, 81},
      // Out of the letterbox the view comes back first, then the bars withdraw.
      {3, 1, true, false, false, 81},
      {3, 2, true, true, false, 81},
      {3, 0, false, false, false, 81},
      {3, 7, false, false, false, 81},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.from) + " -> " + std::to_string(k.to));
    SetScreenMode(ctx(), 0, "FALSE");
    SetScreenMode(ctx(), k.from, "FALSE");
    Mark();
    SetScreenMode(ctx(), k.to, "TRUE");
    EXPECT_EQ(layers().MainSkinHidden, k.main_hidden);
    EXPECT_EQ(layers().PanelsHidden, k.panels_hidden);
    EXPECT_EQ(layers().LetterboxOn, k.letterbox);
    EXPECT_EQ(layers().ScreenMode, k.to);
    EXPECT_EQ(layers().AppliedScreenMode, k.to);
    ExpectSteps(k.steps);
    EXPECT_TRUE(f.h.ShowsBackBuffer()) << "the window shows the new mode";
    EXPECT_EQ(view().ClipY(), k.letterbox ? 80 : 0);
    EXPECT_EQ(view().ClipHeight(), k.letterbox ? 380 : 480);
  }
}

// Keys pressed while the bars move are not game keys: the animation sleeps.
TEST_F(ScreenModeTest, TheAnimationSleepsThroughKeys) {
  bool sleeping_seen = false;
  f.h.window.EachPump([&] { sleeping_seen = sleeping_seen || ctx().Run.Sleeping; });
  SetScreenMode(ctx(), kLetterboxMode, "TRUE");
  EXPECT_TRUE(sleeping_seen);
  EXPECT_FALSE(ctx().Run.Sleeping) << "given back afterwards";
}

}  // namespace
}  // namespace velna::runtime
