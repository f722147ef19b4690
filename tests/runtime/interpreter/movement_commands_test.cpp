// GOTHERE, WALKSTEP, VIEWTHERE, WALKSTEPEX and SCROLLTO on the real engine.
#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "tests/runtime/interpreter/scene_fixture.h"

namespace velna::runtime {
namespace {

using testing::SceneFixture;

std::pair<int32_t, int32_t> At(const clsCharacters& c) { return {c.X(), c.Y()}; }

// The walk covers 20 cells, so it takes 20 divided by the speed, rounded up: 7 frames at 3, 10 at
// 2 and 20 at 1. At speed 3 six steps make 18 and the seventh is cut to 2, so the character ends
// on 40 exactly.
TEST(GoThere, SpeedsOutsideOneToThreeWalkAtThree) {
  const struct {
    const char* speed;
    int16_t steps;
  } cases[] = {{"0", 3}, {"4", 3}, {"-1", 3}, {"2", 2}, {"1", 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.speed);
    SceneFixture f;
    clsCharacters& a = f.Npc(0, "A", 20, 30);
    bool walking = false;
    f.on_frame = [&](RuntimeContext&, int frame) {
      // Sampled in the first frame, because the flag is off again once WAITSYNC returns.
      if (frame == 1) walking = a.Field16();
    };
    EXPECT_TRUE(f.RunLines({std::string("GOTHERE 8, 40, 30, TRUE, ") + k.speed, "WAITSYNC"}));
    EXPECT_TRUE(walking);
    EXPECT_FALSE(a.Field16()) << "the wait ends the walk";
    EXPECT_EQ(a.Field10(), k.steps) << "the speed stays";
    EXPECT_EQ(f.frames, (20 + k.steps - 1) / k.steps);
    EXPECT_EQ(a.X(), 40);
  }
}

// The place is tested once for the whole list, so two characters give one box. Nobody starts and
// no frame is drawn.
TEST(GoThere, AWallAtThePlaceSendsNobody) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  f.Npc(1, "B", 20, 40);
  f.ctx().Map.MapLayer->SetLayer5(20, 15, 1);  // fine cells (40, 30) to (41, 31)
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_TRUE(f.RunLines({"GOTHERE 8;9, 40, 30"}));
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_NE(f.h.boxes.Shown()[0].text.find("이 곳은 벽입니다 이동할 수 없습니다 : 40,30"), std::string::npos);
  EXPECT_EQ(f.frames, 0);
  EXPECT_EQ(a.GoThereDirection(), 0);
  EXPECT_FALSE(a.Field16());
}

TEST(GoThere, ADeadCharacterIsLoggedAndTheOthersGo) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  f.Npc(1, "B", 20, 40).Died(true);
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  // B is logged and skipped, and the wait is for A alone: 10 cells at the default single step take
  // 10 frames.
  EXPECT_TRUE(f.RunLines({"GOTHERE 8;9, 30, 30"}));
  EXPECT_NE(f.h.boxes.Shown().at(0).text.find("지정한 캐릭터는 이미 죽었습니다. : B"), std::string::npos);
  EXPECT_EQ(At(a), std::make_pair(30, 30));
  EXPECT_EQ(f.frames, 10);
}

// A place held by another character is refused with the same message as a wall, before a frame is
// drawn.
TEST(GoThere, ALoneCharacterCannotTakeAPlaceAnotherHolds) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  f.Npc(1, "B", 30, 30);
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_TRUE(f.RunLines({"GOTHERE 8, 30, 30"}));
  EXPECT_NE(f.h.boxes.Shown().at(0).text.find("이 곳은 벽입니다"), std::string::npos);
  EXPECT_EQ(At(a), std::make_pair(20, 30));
  EXPECT_EQ(f.frames, 0);
}

TEST(GoThere, ABlockingWalkEndsWhenAnEarlierListedCharacterIsNotWalkingToAPlace) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  f.Npc(1, "B", 20, 50);
  // Slot 9 has an animation but no place to walk to, and that ends the wait. A stops at 21 after
  // one frame, where a full walk would reach 30 after ten.
  EXPECT_TRUE(f.RunLines({"CHARANI 9, 1, 30, 5, TRUE", "GOTHERE 8, 30, 30"}));
  EXPECT_EQ(f.frames, 1);
  EXPECT_EQ(At(a), std::make_pair(21, 30)) << "the walk just started is stopped";
  EXPECT_EQ(a.GoThereDirection(), 0);
}

TEST(GoThere, BeforeWaitSyncOneStepAFrameInItTheGivenSpeed) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 20, 30);
  f.Event("other", {"FOCUS 0"});  // draws one frame, outside any wait
  // TRUE lets the script go on while A has yet to walk. FOCUS draws its frame first, then the wait
  // needs 7 frames for 20 cells at 3 each, the last step being shorter.
  EXPECT_TRUE(f.RunLines({"GOTHERE 8, 40, 30, TRUE, 3", "LINKTO other", "WAITSYNC"}));
  EXPECT_EQ(At(a), std::make_pair(40, 30));
  EXPECT_EQ(f.frames, 1 + 7) << "no frame of FOCUS moves anybody; the wait moves 3 a frame";
}

TEST(WalkStep, DirectionsAndTheirStandIns) {
  struct Case {
    const char* name;
    const char* line;
    std::pair<int32_t, int32_t> npc, player;
    uint8_t npc_facing;
    // False for the row that moves the player: the NPC isn't in that command's list, so its pause
    // isn't checked.
    bool npc_listed = true;
  };
  // The NPC (slot 8) at (20, 30) faces north; the player (slot 0) at (40, 24) faces east.
  const Case cases[] = {
      {"\"0\" steps forwards", "WALKSTEP 8, 0", {20, 29}, {40, 24}, 2},
      {"\"00\" too", "WALKSTEP 8, 00", {20, 29}, {40, 24}, 2},
      {"a direction", "WALKSTEP 8, 3", {19, 30}, {40, 24}, 3},
      {"9: an NPC steps the player's way", "WALKSTEP 8, 9", {21, 30}, {40, 24}, 4},
      {"9: the player steps backwards", "WALKSTEP 0, 9", {20, 30}, {39, 24}, 2, false},
      {"VIEWTHERE -1 turns an NPC the player's way", "VIEWTHERE 8, -1", {20, 30}, {40, 24}, 4},
      {"VIEWTHERE 0 keeps the facing", "VIEWTHERE 8, 0", {20, 30}, {40, 24}, 2},
      {"VIEWTHERE a direction", "VIEWTHERE 8, 1", {20, 30}, {40, 24}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SceneFixture f;
    clsCharacters& npc = f.Npc(0, "A", 20, 30);
    npc.Direction(2);
    f.Slot(0).Direction(4);
    // Set to something other than 0 so that the reset can be seen. VIEWTHERE ends a pause too,
    // even with 0, which turns nobody.
    npc.LeftPausePhase(5);
    EXPECT_TRUE(f.RunLines({k.line}));
    EXPECT_EQ(At(npc), k.npc);
    EXPECT_EQ(At(f.Slot(0)), k.player);
    EXPECT_EQ(npc.Direction(), k.npc_facing);
    if (k.npc_listed) {
      EXPECT_EQ(npc.LeftPausePhase(), 0) << "a pause ends";
    }
  }
}

TEST(WalkStep, QuietStepsDrawNothingLoudOnesTwoFramesWithTheKeysOff) {
  SceneFixture f;
  f.Npc(0, "A", 20, 30);
  std::vector<bool> keys_off;
  f.on_frame = [&](RuntimeContext& c, int) { keys_off.push_back(c.Run.KeyInputSuspended); };
  f.RunLines({"WALKSTEP 8, 1, TRUE"});
  EXPECT_EQ(f.frames, 0);
  f.RunLines({"WALKSTEP 8, 1"});
  // The keys go off between the two frames: the first is drawn with them still on, the second with
  // them off. They are on again when the command returns.
  EXPECT_EQ(keys_off, (std::vector<bool>{false, true}));
  EXPECT_FALSE(f.ctx().Run.KeyInputSuspended);
  f.RunLines({"VIEWTHERE 8, 1"});
  // The frame count runs on across the scripts: 0 for the quiet step, 2 for the loud one and 1
  // here.
  EXPECT_EQ(f.frames, 3) << "VIEWTHERE draws one";
}

TEST(WalkStepEx, QueuesStepsAndWaitsUntilTheyAreWalked) {
  SceneFixture f;
  clsCharacters& a = f.Npc(0, "A", 40, 30);
  a.Direction(2);
  EXPECT_TRUE(f.RunLines({"WALKSTEPEX 8, 3, 5"}));
  EXPECT_EQ(At(a), std::make_pair(35, 30));
  EXPECT_EQ(f.frames, 6) << "five steps and the frame that ends the walk";
  EXPECT_TRUE(a.CurrentWithFocus());
  // The first walk left A facing 3, so direction 0 goes on that way: 35 - 2 * 2 = 31.
  EXPECT_TRUE(f.RunLines({"WALKSTEPEX 8, 0, 2, 2"}));
  EXPECT_EQ(At(a), std::make_pair(31, 30)) << "direction 0: the own facing, two steps of two";
}

TEST(ScrollTo, APlaceAtEightPixelsAFrameOrACharacterAtOnce) {
  SceneFixture f;
  f.Npc(0, "A", 60, 50);
  EXPECT_TRUE(f.RunLines({"SCROLLTO 40, 30"}));
  // A fine cell is 8 pixels, so (40, 30) is (320, 240). Moving to 44 is 32 pixels, which takes 4
  // frames at 8 a frame.
  EXPECT_EQ(f.Centre(), std::make_pair(320, 240)) << "already there: one frame";
  EXPECT_EQ(f.frames, 1);
  EXPECT_TRUE(f.RunLines({"SCROLLTO 44, 30"}));
  EXPECT_EQ(f.Centre(), std::make_pair(352, 240));
  EXPECT_EQ(f.frames, 1 + 4);
  EXPECT_TRUE(f.RunLines({"SCROLLTO 0, 0, 아무개, 0"}));
  EXPECT_EQ(f.frames, 5) << "speed 0 does not wait";
  // The character named third takes the place of the coordinates: the 0, 0 is passed over and A's
  // cell (60, 50) gives (480, 400).
  EXPECT_TRUE(f.RunLines({"SCROLLTO 0, 0, 8, 0"}));
  EXPECT_EQ(f.Centre(), std::make_pair(480, 400)) << "A's place at once";
  // An empty third argument means the coordinates count again.
  EXPECT_TRUE(f.RunLines({"SCROLLTO 30, 30, , 8, TRUE"}));
  EXPECT_NE(f.ctx().Entry.ViewScrollState, 0) << "TRUE leaves the scroll running";
}

}  // namespace
}  // namespace velna::runtime
