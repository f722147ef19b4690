/*
 * Checks what a call of ProcessMovement does to a character: count down a pause or a skip, step by
 * its move type, carry on a walk begun by StartWalkTo or GoThere, or run a line of its movement
 * pattern. Tests set the state first, play frames one at a time and compare position, facing, walk
 * frame and pattern line. The character added first has index 0 and is the player whom others
 * chase, flee or touch. Bodies also mark cells of the grid, so freeing a place means clearing
 * those marks too.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/characters/char_fixture.h"

namespace velna {
namespace {

using testsupport::CharFixture;
using testsupport::kOpen10x14;

// Frames of a drawn character; the results of ProcessMovement.
std::vector<int16_t> Frames(clsCharacters& c, int n) {
  std::vector<int16_t> out;
  for (int i = 0; i < n; ++i) {
    // Random walkers and chasers stand still unless drawn, so the flag is set before each call.
    c.BltedInThisLoop(true);
    out.push_back(c.ProcessMovement());
  }
  return out;
}

TEST(ProcessMovement, PauseEndsWithOneAndTheCharacterActsAfter) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(10, 10);
  c.MoveType(1);  // fidget: the walk frame moves on each acting frame
  // The pause takes three frames. The third returns 1 but does not act yet, so the walk frame
  // first changes on the fourth.
  c.LeftPausePhase(3);
  const uint8_t frame = c.WalkFrame();
  EXPECT_EQ(Frames(c, 3), (std::vector<int16_t>{0, 0, 1}));
  EXPECT_EQ(c.WalkFrame(), frame);
  Frames(c, 1);
  EXPECT_NE(c.WalkFrame(), frame);

  c.LeftPausePhase(-1);
  EXPECT_EQ(Frames(c, 5), (std::vector<int16_t>(5, 0)));
  EXPECT_EQ(c.LeftPausePhase(), -1) << "lasts until changed";
}

TEST(ProcessMovement, OnlyMinusOnePausesWithoutCounting) {
  // Any other pause counts down by one a frame; a negative one never reaches 0.
  const struct {
    int16_t start, after_two;
  } cases[] = {{-1, -1}, {-3, -5}, {2, 0}, {-32767, -32768}, {-32768, -32768}};
  // -3 goes to -4 and then -5. At -32768 the count stays put: one less would wrap to 32767 and
  // turn an endless pause into one that ends.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.start);
    CharFixture f;
    f.Map(kOpen10x14);
    auto& c = f.Add(10, 10);
    c.LeftPausePhase(k.start);
    Frames(c, 2);
    EXPECT_EQ(c.LeftPausePhase(), k.after_two);
  }
}

TEST(ProcessMovement, SkipRateActsOnEveryThirdFrame) {
  CharFixture f;
  f.Map(kOpen10x14);
  f.random = ScriptedRandom::Picks({3}, 4);  // always east
  auto& c = f.Add(4, 4);
  c.MoveType(2);
  // Two frames are skipped after an acting one, so x grows on frames 1, 4 and 7.
  c.SkipRate(2);
  std::vector<int32_t> xs;
  for (int i = 0; i < 7; ++i) {
    Frames(c, 1);
    xs.push_back(c.X());
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{5, 5, 5, 6, 6, 6, 7}));
  c.MoveType(2);  // assigning restarts the skip: act on the next frame
  Frames(c, 1);
  EXPECT_EQ(c.X(), 8);
}

TEST(ProcessMovement, ChasersKeepTheirLegsMovingWhileSkipping) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  c.MoveType(4);
  // A skipped frame leaves the position alone but still takes the walk frame from 1 to 2 and the
  // image one column on.
  c.SetLeftSkipCount(2);
  c.Direction(3);
  Frames(c, 1);
  EXPECT_EQ(c.WalkFrame(), 2);
  EXPECT_EQ(c.ClipX(), 512 + 64);
  EXPECT_EQ(c.X(), 4);
}

TEST(ProcessMovement, RandomWalkDrawsOncePerStepFromTheInjectedSource) {
  CharFixture f;
  f.Map(kOpen10x14);
  f.random = ScriptedRandom::Picks({0, 3, 1, 2}, 4);  // south, east, north, west
  auto& c = f.Add(10, 10);
  c.MoveType(2);
  std::vector<std::pair<int32_t, int32_t>> at;
  for (int i = 0; i < 4; ++i) {
    Frames(c, 1);
    at.emplace_back(c.X(), c.Y());
  }
  EXPECT_EQ(at, (std::vector<std::pair<int32_t, int32_t>>{{10, 11}, {11, 11}, {11, 10}, {10, 10}}));
  // A second draw within a step would use up the next pick and change the path.
  EXPECT_EQ(f.random.Draws(), 4u);

  c.BltedInThisLoop(false);
  c.ProcessMovement();
  EXPECT_EQ(f.random.Draws(), 4u) << "off screen it stands still";
}

TEST(ProcessMovement, RandomWalkerTouchesThePlayer) {
  CharFixture f;
  f.Map(kOpen10x14);
  f.random = ScriptedRandom::Picks({2}, 4);  // west
  f.Add(6, 4);
  auto& npc = f.Add(8, 4);
  // The player's body covers cells 6 and 7, right beside the walker at 8, so the step west ends in
  // a contact and x stays.
  npc.Field1(true);
  npc.MoveType(2);
  Frames(npc, 1);
  EXPECT_EQ(npc.Crashed(), 1);
  EXPECT_EQ(npc.X(), 8);
}

TEST(ProcessMovement, ChaseFleeAndFace) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& player = f.Add(14, 10);
  auto& chaser = f.Add(4, 4);
  auto& fleer = f.Add(20, 10);
  auto& watcher = f.Add(14, 2);
  chaser.MoveType(3);
  fleer.MoveType(4);
  watcher.MoveType(6);

  chaser.ProcessMovement();  // not drawn: stands
  EXPECT_EQ(chaser.X(), 4);
  // The player is away on both axes, so the chaser steps diagonally. The fleer shares the player's
  // row and goes straight east, away from it.
  Frames(chaser, 1);
  EXPECT_EQ(chaser.X(), 5);
  EXPECT_EQ(chaser.Y(), 5);
  Frames(fleer, 1);
  EXPECT_EQ(fleer.X(), 21);
  EXPECT_EQ(fleer.Y(), 10);
  watcher.ProcessMovement();
  EXPECT_EQ(watcher.Direction(), 1);
  EXPECT_EQ(watcher.X(), 14);

  player.Visible(false);
  chaser.StopGoThere();
  Frames(chaser, 1);
  EXPECT_EQ(chaser.X(), 5) << "an invisible player is not chased";
}

TEST(ProcessMovement, ChaserReachesThePlayer) {
  CharFixture f;
  f.Map(kOpen10x14);
  f.Add(14, 10);
  auto& chaser = f.Add(4, 4);
  chaser.MoveType(3);
  // More frames than the way needs, so the chaser must also hold its place on arrival: at 12 its
  // body fills cells 12 and 13 and touches the player at 14.
  Frames(chaser, 30);
  EXPECT_EQ(chaser.X(), 12);
  EXPECT_EQ(chaser.Y(), 10);
  EXPECT_EQ(chaser.Direction(), 4);
}

TEST(StartWalkTo, ThroughCharactersOverFourFramesThenBackOnTheGrid) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(12, 4);
  f.Add(8, 4);
  // Four steps of 2 cells west, from 12 to 4, straight over character 1 at 8. In mode 1 the
  // walker's marks are off the grid while it is under way.
  c.StartWalkTo(3, 4, false, 1, 2);
  EXPECT_EQ(f.CountMarks(0), 0);
  EXPECT_TRUE(c.IamNobody());
  std::vector<int32_t> xs;
  std::vector<uint8_t> frames;
  for (int i = 0; i < 4; ++i) {
    Frames(c, 1);
    xs.push_back(c.X());
    frames.push_back(c.WalkFrame());
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{10, 8, 6, 4}));
  EXPECT_EQ(frames, (std::vector<uint8_t>{2, 3, 0, 1}));
  EXPECT_EQ(f.CountMarks(0), 0);
  EXPECT_EQ(c.CurrentWalkDirection(), 3);
  // The fifth frame moves nothing: it ends the walk, restores the flags and marks the 2 by 2 body
  // on the grid again. Character 1 keeping its 4 marks shows that passing over it erased none.
  Frames(c, 1);
  EXPECT_EQ(c.CurrentWalkDirection(), 0);
  EXPECT_FALSE(c.IamNobody());
  EXPECT_FALSE(c.IgnoreChar());
  EXPECT_EQ(f.CountMarks(0), 4);
  EXPECT_EQ(f.CountMarks(1), 4);
}

TEST(StartWalkTo, ModesSetAndRestoreTheirFlags) {
  CharFixture f;
  f.Map({"..............", "....#.........", ".............."});
  auto& skill = f.Add(2, 2);
  skill.StartWalkTo(4, 3, true, 3, 1);  // transparent: through the wall
  EXPECT_TRUE(skill.Transparent());
  // Three steps plus the frame that ends the walk and clears the flag.
  Frames(skill, 4);
  EXPECT_EQ(skill.X(), 5);
  EXPECT_FALSE(skill.Transparent());
  EXPECT_EQ(f.CountMarks(0), 4);

  auto& other = f.Add(20, 2);
  other.StartWalkTo(3, 2, false, 2, 1);
  EXPECT_TRUE(other.IamSkill());
  Frames(other, 3);
  EXPECT_FALSE(other.IamSkill());
  EXPECT_EQ(other.X(), 18);

  // Mode 4 never slides: blocked by the wall it stays in its row.
  auto& plain = f.Add(20, 6);
  // Puts the body on cells 6 and 7, right before the wall, which starts at cell 8.
  plain.X(6);
  plain.Y(2);
  plain.RemarkMyPos();
  plain.ResetMyPos();
  plain.StartWalkTo(4, 2, false, 4, 1);
  Frames(plain, 3);
  EXPECT_EQ(plain.X(), 6);
  EXPECT_EQ(plain.Y(), 2);
}

TEST(Patterns, StepsFaceWaitAndRepeat) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  c.MoveType(5);
  c.SetMovementPattern({"W 4", "W 4", "V 1", "X"});
  c.Direction(2);
  std::vector<std::tuple<int32_t, uint8_t, int16_t>> seen;
  for (int i = 0; i < 6; ++i) {
    c.ProcessMovement();  // patterns run also when not drawn
    seen.emplace_back(c.X(), c.Direction(), c.CurrentPatternLine());
  }
  EXPECT_EQ(seen, (std::vector<std::tuple<int32_t, uint8_t, int16_t>>{
                      {5, 4, 1}, {6, 4, 2}, {6, 1, 3}, {6, 1, 4}, {7, 4, 1}, {8, 4, 2}}));
}

TEST(Patterns, BlockedStepWaitsOnItsLine) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  auto& block = f.Add(6, 4);
  c.MoveType(5);
  c.SetMovementPattern({"W 4", "V 1"});
  for (int i = 0; i < 3; ++i) {
    c.ProcessMovement();
    EXPECT_EQ(c.CurrentPatternLine(), 0);
    EXPECT_EQ(c.X(), 4);
  }
  // The body has to leave the grid as well as the screen before the waiting step can succeed.
  block.ClearMyPos();
  block.Visible(false);
  c.ProcessMovement();
  EXPECT_EQ(c.X(), 5);
  EXPECT_EQ(c.CurrentPatternLine(), 1);
}

// A "W" step that ends in a contact (the player with Field1, a character with HaveCrash
// met by a SelfCrash walker) still reports it, but the NPC did not move: the route waits
// on its line instead of running on to the next one.
TEST(Patterns, StepEndingInAContactWaitsOnItsLine) {
  const struct {
    const char* name;
    bool blocker_is_player, field1, self_crash, have_crash;
    uint8_t crashed;
  } cases[] = {
      {"a plain character", false, false, false, false, 0},
      {"the player, no Field1", true, false, false, false, 0},
      {"the player with Field1", true, true, false, false, 1},
      {"a contact character", false, false, true, true, 3},
      {"HaveCrash without SelfCrash", false, false, false, true, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CharFixture f;
    f.Map(kOpen10x14);
    // Index 0 is the player, so another character must take it first when the blocker is to be an
    // ordinary one.
    if (!k.blocker_is_player) f.Add(20, 12);  // the player, out of the way
    auto& blocker = f.Add(6, 4);
    auto& npc = f.Add(4, 4);
    npc.Field1(k.field1);
    npc.SelfCrash(k.self_crash);
    blocker.HaveCrash(k.have_crash);
    npc.MoveType(5);
    npc.SetMovementPattern({"W 4", "W 4", "W 3", "W 3"});
    for (int i = 0; i < 3; ++i) {
      // Cleared before each frame, so the waiting step has to report its contact anew.
      npc.Crashed(0);
      npc.ProcessMovement();
      EXPECT_EQ(npc.Crashed(), k.crashed);
      EXPECT_EQ(npc.X(), 4);
      EXPECT_EQ(npc.CurrentPatternLine(), 0);
    }
    // Once the way is free the route goes on where it stood.
    blocker.ClearMyPos();
    blocker.Visible(false);
    std::vector<int32_t> xs;
    for (int i = 0; i < 5; ++i) {
      npc.ProcessMovement();
      xs.push_back(npc.X());
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{5, 6, 5, 4, 5}));
  }
}

// Pattern arguments: "M 10" has one argument (after the letter and its space), a line of
// the letter alone has none; a missing argument is 0.
TEST(Patterns, MoveLineArguments) {
  const struct {
    const char* line;
    int32_t x, y;
  } cases[] = {
      {"M", 0, 0}, {"M 10", 10, 0}, {"M 10 20", 10, 20}, {"M10 20", 10, 20}, {"m 3 7", 3, 7},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    CharFixture f;
    f.Map(kOpen10x14);
    auto& c = f.Add(4, 4);
    c.MoveType(5);
    c.SetMovementPattern({k.line, "X"});
    c.ProcessMovement();
    EXPECT_EQ(c.GoThereTargetX(), k.x);
    EXPECT_EQ(c.GoThereTargetY(), k.y);
    EXPECT_EQ(c.CurrentPatternLine(), 1);
  }
}

TEST(Patterns, LineKinds) {
  // clip_x is the facing's column, (facing - 1) * 256, plus the offset of the walk image: 768 +
  // 128 for a step east. Diagonal 7 faces north and 8 faces south. S keeps the facing and shows
  // image 37 at 320, 128. An unknown letter or an empty line uses up its frame just as X does.
  const struct {
    const char* line;
    int32_t x;
    uint8_t facing;
    int16_t clip_x, clip_y;
  } cases[] = {
      {"F", 4, 1, 64, 0},     {"f", 4, 1, 64, 0},   {"V 3", 4, 3, 512, 0}, {"v 7", 4, 2, 256, 0},
      {"W 4", 5, 4, 768 + 128, 0}, {"w 8", 5, 1, 128, 0}, {"S 37", 4, 1, 320, 128},
      {"X", 4, 1, 0, 0},      {"Q 4", 4, 1, 0, 0},  {"", 4, 1, 0, 0},
      // No direction: the frame moves on and so does the pattern.
      {"W", 4, 1, 128, 0},    {"W 0", 4, 1, 128, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    CharFixture f;
    f.Map(kOpen10x14);
    auto& c = f.Add(4, 4);
    c.MoveType(5);
    c.SetMovementPattern({k.line, "X"});
    c.ProcessMovement();
    EXPECT_EQ(c.X(), k.x);
    EXPECT_EQ(c.Direction(), k.facing);
    EXPECT_EQ(c.ClipX(), k.clip_x);
    EXPECT_EQ(c.ClipY(), k.clip_y);
    EXPECT_EQ(c.CurrentPatternLine(), 1);
  }
}

TEST(Patterns, NoPatternAndLineRange) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  c.MoveType(5);
  c.ProcessMovement();  // the new character's "XXX"
  // The default pattern holds its line, whereas a line X would have moved on to 1.
  EXPECT_EQ(c.CurrentPatternLine(), 0);
  EXPECT_EQ(c.X(), 4);

  c.SetMovementPattern({"W 4", "W 3"});
  c.SetCurrentPatternLine(7);
  c.ProcessMovement();
  EXPECT_EQ(c.X(), 5) << "a line past the end starts again at line 0";
  c.SetCurrentPatternLine(-3);
  c.ProcessMovement();
  EXPECT_EQ(c.X(), 6);
  // A line number beyond the 16-bit range is past the end too, not some line it wraps to.
  c.SetCurrentPatternLine(65537);
  c.ProcessMovement();
  EXPECT_EQ(c.X(), 7) << "line 0, not line 1";
}

TEST(Patterns, MoveLineWalksStraightLegsBeforeTheNextLine) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  c.MoveType(5);
  c.SetMovementPattern({"M 10 6", "V 2"});
  c.ProcessMovement();  // plans the walk
  // The way is 6 across and 2 down. It starts on the diagonal, and two diagonal steps plus four
  // straight ones make the 6 frames counted below.
  EXPECT_EQ(c.GoThereDirection(), 8);
  int frames = 0;
  while (c.GoThereDirection() != 0 && frames < 50) {
    c.BltedInThisLoop(true);
    c.ProcessMovement();
    ++frames;
  }
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(c.X(), 10);
  EXPECT_EQ(c.Y(), 6);
  EXPECT_EQ(c.CurrentPatternLine(), 1);
  c.ProcessMovement();
  EXPECT_EQ(c.Direction(), 2);
}

// Map files and scripts may name any 32-bit position or target: far ones leave the NPC
// where it can go, without wrapping around.
TEST(Patterns, MoveLineToATargetAtTheRangeEdgeStopsAtTheMapEdge) {
  const struct {
    const char* line;
    int32_t x, y;
  } cases[] = {{"M 2147483647 4", 28, 4},
               {"M -2147483648 4", 0, 4},
               {"M 4 2147483647", 4, 20},
               {"M 4 -2147483648", 4, 0}};
  // From x = 4 the distance to -2147483648 does not fit in 32 bits: it would wrap to 2147483644
  // and send the walk east. The longest way here, from 4 to 28, is 24 steps, so 40 frames are
  // enough.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    CharFixture f;
    f.Map(kOpen10x14);
    auto& c = f.Add(4, 4);
    c.MoveType(5);
    c.SetMovementPattern({k.line, "X"});
    c.ProcessMovement();  // plans the walk
    for (int i = 0; i < 40 && c.GoThereDirection() != 0; ++i) {
      c.BltedInThisLoop(true);
      c.ProcessMovement();
    }
    EXPECT_EQ(c.X(), k.x);
    EXPECT_EQ(c.Y(), k.y);
    EXPECT_EQ(c.GoThereDirection(), 0);
    EXPECT_EQ(c.CurrentPatternLine(), 1);
  }
}

TEST(Patterns, NpcPlacedAtTheRangeEdgeStaysThere) {
  // At INT32_MAX a step south or east would wrap to the other end of the range. 5000 lies off the
  // map without any overflow.
  const struct {
    int32_t x, y;
    uint8_t crash;
  } places[] = {{INT32_MAX, INT32_MAX, 0}, {INT32_MIN, INT32_MIN, 5}, {INT32_MAX, INT32_MIN, 1},
                {5000, 10, 0}};
  for (const auto& p : places) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
    CharFixture f;
    f.Map(kOpen10x14);
    auto& c = f.Add(p.x, p.y, 2, 2, p.crash, p.crash);
    c.MoveType(5);
    c.SetMovementPattern({"W 1", "W 2", "W 3", "W 4", "W 5", "W 6", "W 7", "W 8", "M 1 1"});
    for (int line = 0; line < 9; ++line) {
      // Chosen by hand, since a blocked step stays on its line and would hold up the rest.
      c.SetCurrentPatternLine(line);
      c.BltedInThisLoop(true);
      c.ProcessMovement();
      // Tries the blocked step again; for the M line this is the first call that could walk, as
      // the one before it plans.
      c.ProcessMovement();
      EXPECT_EQ(c.X(), p.x);
      EXPECT_EQ(c.Y(), p.y);
    }
    EXPECT_EQ(f.CountMarks(0), 0);
  }
}

}  // namespace
}  // namespace velna
