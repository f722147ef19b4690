// A scripted scene on the real engine and the fake clock: two walks and an animation waited
// for together, a stepped walk, a view scroll, a placement and a focus, frame by frame.
#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "tests/runtime/interpreter/scene_fixture.h"

namespace velna::runtime {
namespace {

using testing::SceneFixture;

TEST(Cutscene, EndsInTheFrameCountItsWaitsAddUpTo) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "아린", 20, 40);
  clsCharacters& b = f.Npc(1, "보람", 20, 50);
  ASSERT_EQ(f.Centre(), std::make_pair(320, 240));

  // WAITSYNC: A walks 20 cells east at 2 steps a frame (10 frames), B 10 cells at 1 (10
  // frames), the player's animation of frames 1 to 4 shows one a frame and ends in the
  // fifth: the slowest decides, 10 frames.
  constexpr int kSync = 10;
  // WALKSTEPEX: five steps south, one a frame, and the frame after the last ends the walk.
  constexpr int kSteps = 5 + 1;
  // SCROLLTO (60, 40) is the pixel (480, 320), 8 pixels a frame from (320, 240): ten frames
  // south-east until the row is reached, then ten east.
  constexpr int kScroll = (480 - 320) / 8;
  // POSITION and FOCUS draw one frame each.
  constexpr int kTotal = kSync + kSteps + kScroll + 1 + 1;

  // A wait's frame moves the characters before it is drawn; the view scroll steps as it is
  // drawn.
  std::vector<int> sync_ended, steps_ended, scrolling;
  f.on_frame = [&](RuntimeContext& c, int frame) {
    if (a.X() == 40 && b.X() == 30 && sync_ended.empty()) sync_ended.push_back(frame);
    if (a.Y() == 45 && steps_ended.empty()) steps_ended.push_back(frame);
    if (c.Entry.ViewScrollState != 0) scrolling.push_back(frame);
    EXPECT_EQ(c.Run.InTriggerLoop, frame <= kSync + kSteps + kScroll) << frame;
  };
  const int64_t start = f.h.clock.Peek();
  EXPECT_TRUE(f.RunLines({
      "GOTHERE 아린, 40, 40, TRUE, 2",
      "GOTHERE 9, 30, 50, TRUE",
      "CHARANI 0, 1, 4, 0, TRUE",
      "WAITSYNC",
      "WALKSTEPEX 8, 1, 5",
      "SCROLLTO 60, 40",
      "POSITION 보람, 10, 10",
      "FOCUS 아린",
  }));
  EXPECT_TRUE(f.h.boxes.Shown().empty());
  EXPECT_EQ(f.frames, kTotal);
  EXPECT_EQ(sync_ended, std::vector<int>{kSync}) << "both arrive in the wait's last frame";
  EXPECT_EQ(steps_ended, std::vector<int>{kSync + 5}) << "the fifth step is taken in the wait's fifth frame";
  ASSERT_EQ(scrolling.size(), static_cast<size_t>(kScroll)) << "one scroll step a frame";
  EXPECT_EQ(scrolling.front(), kSync + kSteps + 1);
  EXPECT_EQ(f.Centre(), std::make_pair(40 * 8, 45 * 8)) << "FOCUS centres the view on A";
  // Every frame of a wait is paced to 45 ms; the first frame found its tick already due.
  EXPECT_EQ(f.h.clock.Peek() - start, 45 * (kSync + kSteps + kScroll - 1));

  EXPECT_EQ(std::make_pair(a.X(), a.Y()), std::make_pair(40, 45));
  EXPECT_EQ(std::make_pair(b.X(), b.Y()), std::make_pair(10, 10));
  EXPECT_EQ(f.Slot(0).CurrentAnimationIndex(), -1);
  EXPECT_FALSE(a.Field16());
  EXPECT_FALSE(b.Field16());
  EXPECT_EQ(f.ctx().Map.FocusedCharacter, 8);
  EXPECT_EQ(f.ctx().Interpreter.Wait.Mode, 255);
  EXPECT_FALSE(f.ctx().Run.InTriggerLoop);
}

}  // namespace
}  // namespace velna::runtime
