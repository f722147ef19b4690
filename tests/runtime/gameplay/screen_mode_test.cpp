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
  RuntimeContext& ctx() { return f.ctx(); }
  ScreenLayersState& layers() { return f.ctx().Layers; }
  clsLayer5& view() { return *f.ctx().Map.MapLayer; }
  const std::vector<int64_t>& presents() { return f.h.window.present_ticks; }
  // Presents and clock since the mark.
  void Mark() {
    presents_before = presents().size();
    clock_before = f.h.clock.Peek();
  }
  size_t PresentsSince() { return presents().size() - presents_before; }
  int64_t MsSince() { return f.h.clock.Peek() - clock_before; }
  void HoldSkip(bool down) { f.h.window.keys.SetKey(ctx().Resources.KeyCodes[14], down); }

  ScreenFixture f;
  size_t presents_before = 0;
  int64_t clock_before = 0;
};

TEST_F(ScreenModeTest, TheLetterboxOpensIn81StepsOfAPresentAndA5MsSleep) {
  for (const char* text : {"TRUE", "", "anything"}) {
    SCOPED_TRACE(text);
    SetScreenMode(ctx(), 0, "FALSE");
    Mark();
    SetScreenMode(ctx(), kLetterboxMode, text);
    // The frame before, 81 steps, the frame after.
    ASSERT_EQ(PresentsSince(), 83u);
    for (size_t i = presents_before + 1; i < presents_before + 82; ++i)
      EXPECT_EQ(presents()[i + 1] - presents()[i], 5) << "step " << i - presents_before - 1;
    EXPECT_EQ(MsSince(), 81 * 5);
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
    EXPECT_EQ(PresentsSince(), 2u);
    EXPECT_EQ(MsSince(), 0);
    EXPECT_EQ(view().ClipY(), 80);
    EXPECT_EQ(f.ShownAt(320, 40), 0u) << "the bars are drawn";
    EXPECT_EQ(f.ShownAt(320, 440), 0u);
    Mark();
    SetScreenMode(ctx(), 0, text);
    EXPECT_EQ(PresentsSince(), 1u) << "no withdrawing bars either";
    EXPECT_EQ(view().ClipY(), 0);
    EXPECT_EQ(view().ClipHeight(), 480);
  }
}

TEST_F(ScreenModeTest, TheSkipKeyCutsTheAnimationButTheModeAppliesInFull) {
  HoldSkip(true);
  Mark();
  SetScreenMode(ctx(), kLetterboxMode, "TRUE");
  EXPECT_EQ(PresentsSince(), 3u) << "one step only";
  EXPECT_EQ(view().ClipY(), 80);
  EXPECT_TRUE(layers().LetterboxOn);
  Mark();
  SetScreenMode(ctx(), 0, "TRUE");
  EXPECT_EQ(PresentsSince(), 2u);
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
    size_t presents;  // of the switch to `to`, animated
  } cases[] = {
      {0, 1, true, false, false, 1},
      {0, 2, true, true, false, 1},
      {2, 0, false, false, false, 1},
      {1, 0, false, false, false, 1},
      // From 2 to 3 the effects are not reset: the panels stay hidden.
      {2, 3, true, true, true, 83},
      {1, 3, true, false, true, 83},
      // Out of the letterbox the view comes back first, then the bars withdraw.
      {3, 1, true, false, false, 82},
      {3, 2, true, true, false, 82},
      {3, 0, false, false, false, 82},
      {3, 7, false, false, false, 82},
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
    EXPECT_EQ(PresentsSince(), k.presents);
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
