#include <gtest/gtest.h>

#include "tests/engine/characters/char_fixture.h"

namespace velna {
namespace {

using testsupport::CharFixture;

const std::vector<std::string> kOpen12x14(12, std::string(14, '.'));

// Runs acting frames of a drawn character until its walk ends; the number of frames.
int FramesToArrive(clsCharacters& c, int limit = 200) {
  for (int frame = 1; frame <= limit; ++frame) {
    c.BltedInThisLoop(true);
    c.ProcessMovement();
    if (c.GoThereDirection() == 0) return frame;
  }
  return -1;
}

TEST(DirectionByThere, Table) {
  CharFixture f;
  f.Map({"...."});
  auto& c = f.Add(0, 0);
  const struct {
    int32_t x, y;
    uint8_t plain, simple;
  } cases[] = {
      {3, -3, 7, 4}, {-3, -3, 6, 2}, {3, 3, 8, 4},  {-3, 3, 5, 1},  {0, 0, 1, 1},
      {0, -1, 2, 2}, {0, 5, 1, 1},   {4, 0, 4, 4},  {-4, 0, 3, 3},  {2, -5, 7, 2},
      {-5, 2, 5, 3}, {-2, 5, 5, 1},  {5, 2, 8, 4},  {1, 2, 8, 1},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(c.DirectionByThere(k.x, k.y, 0, 0), k.plain) << k.x << "," << k.y;
    EXPECT_EQ(c.DirectionByThere(k.x, k.y, 0, 0, true), k.simple) << k.x << "," << k.y;
  }
  // -1 in either origin coordinate takes the character's own position.
  c.X(10);
  EXPECT_EQ(c.DirectionByThere(0, 0, -1, 0), 3);
  EXPECT_EQ(c.DirectionByThere(12, 0), 4);
}

TEST(GoThere, DiagonalLegThenStraightLeg) {
  CharFixture f;
  f.Map(kOpen12x14);
  auto& c = f.Add(10, 10);
  c.GoThere(14, 12);
  EXPECT_EQ(c.GoThereDirection(), 8);
  EXPECT_EQ(c.GoThereCount(), 2);
  c.BltedInThisLoop(true);
  c.ProcessMovement();
  c.ProcessMovement();
  EXPECT_EQ(c.X(), 12);
  EXPECT_EQ(c.Y(), 12);
  EXPECT_EQ(c.GoThereDirection(), 4);
  EXPECT_EQ(c.GoThereCount(), 2);
  EXPECT_EQ(FramesToArrive(c), 2);
  EXPECT_EQ(c.X(), 14);
  EXPECT_EQ(c.Y(), 12);
  EXPECT_EQ(c.GoThereTargetX(), -1);
}

TEST(GoThere, OwnPositionStopsAtOnce) {
  CharFixture f;
  f.Map(kOpen12x14);
  auto& c = f.Add(10, 10);
  c.GoThere(10, 10);
  EXPECT_EQ(c.GoThereDirection(), 0);
}

TEST(GoThere, UndrawnCharacterWaitsUnlessField3) {
  CharFixture f;
  f.Map(kOpen12x14);
  auto& c = f.Add(10, 10);
  c.GoThere(14, 10);
  c.ProcessMovement();
  EXPECT_EQ(c.X(), 10);
  c.Field3(true);
  c.ProcessMovement();
  EXPECT_EQ(c.X(), 11);
}

// A dead-end corridor: the way east to the target leads back west and round.
const std::vector<std::string> kPocket = {"############",
                                          "#......#...#",
                                          "#.######...#",
                                          "#..........#",
                                          "############"};

TEST(GoThere, BlockedLegSearchesAPathAndArrives) {
  CharFixture f;
  f.Map(kPocket);
  auto& c = f.Add(12, 2);
  c.GoThere(18, 2);
  c.BltedInThisLoop(true);
  c.ProcessMovement();  // blocked, both slides walled: path search to the spot beyond
  ASSERT_EQ(c.GoThereDirection(), 9);
  EXPECT_EQ(c.GoTherePath().size(), 29u);
  EXPECT_EQ(c.X(), 12);
  // 29 path steps to (16, 2), then a straight leg of 2.
  EXPECT_EQ(FramesToArrive(c), 31);
  EXPECT_EQ(c.X(), 18);
  EXPECT_EQ(c.Y(), 2);
}

TEST(GoThere, UseAStarOnlyFollowsThePathAtOnce) {
  CharFixture f;
  f.Map(kPocket);
  auto& c = f.Add(12, 2);
  c.GoThere(18, 2, false, true);
  ASSERT_EQ(c.GoThereDirection(), 9);
  // Round the wall to the target itself: as long as the way to the spot beyond it.
  EXPECT_EQ(c.GoTherePath().size(), 29u);
  EXPECT_EQ(FramesToArrive(c), 29);
  EXPECT_EQ(c.X(), 18);

  c.GoThere(4, 4, false, true);  // inside the wall: no path
  EXPECT_EQ(c.GoThereDirection(), 0);
}

TEST(GoThere, WithoutPathSearchABlockedLegStopsUnlessField16) {
  CharFixture f;
  f.Map(kPocket);
  auto& c = f.Add(12, 2);
  c.GoThere(18, 2, true);
  c.BltedInThisLoop(true);
  c.ProcessMovement();
  EXPECT_EQ(c.GoThereDirection(), 0);

  c.Field16(true);
  c.GoThere(18, 2, true);
  for (int i = 0; i < 3; ++i) {
    c.ProcessMovement();
    EXPECT_EQ(c.GoThereDirection(), 4) << "re-planned every frame";
  }
  EXPECT_EQ(c.X(), 12);
}

TEST(GoThere, StopsNextToACharacterOnTheTargetAndFacesIt) {
  CharFixture f;
  f.Map(kOpen12x14);
  auto& c = f.Add(2, 2);
  f.Add(10, 2);
  c.GoThere(10, 2);
  EXPECT_EQ(FramesToArrive(c), 7);
  EXPECT_EQ(c.X(), 8);
  EXPECT_EQ(c.Y(), 2) << "the slide is undone";
  EXPECT_EQ(c.Direction(), 4);
  EXPECT_EQ(f.view.GetChar(8, 2), 0);
  EXPECT_EQ(f.CountMarks(0), 4);
}

TEST(GoThere, ChaseStopsAtThePlayerAndWhenThePlayerTurnsAside) {
  CharFixture f;
  f.Map(kOpen12x14);
  auto& player = f.Add(10, 2);
  auto& npc = f.Add(2, 2);
  npc.GoThere(0, 0, true, false, 0);
  EXPECT_EQ(npc.GoThereTargetChar(), 0);
  EXPECT_EQ(npc.GoThereTargetX(), 10);
  EXPECT_EQ(FramesToArrive(npc), 7);
  EXPECT_EQ(npc.X(), 8);
  EXPECT_EQ(npc.Direction(), 4);

  // The player moves out of the line: after the next step the chase gives up this leg.
  npc.GoThere(0, 0, true, false, 0);
  player.X(10);
  player.Y(9);
  player.ResetMyPos();
  npc.BltedInThisLoop(true);
  npc.ProcessMovement();
  EXPECT_EQ(npc.GoThereDirection(), 0);
}

TEST(GoThere, HeadOnWalkersBreakTheirDeadlock) {
  CharFixture f;
  f.Map(kOpen12x14);
  auto& a = f.Add(2, 4);
  auto& b = f.Add(14, 4);
  a.GoThere(20, 4);
  b.GoThere(0, 4);
  bool waited = false;
  for (int frame = 0; frame < 40; ++frame) {
    a.BltedInThisLoop(true);
    b.BltedInThisLoop(true);
    a.ProcessMovement();
    b.ProcessMovement();
    waited |= a.GoThereWait() > 0 || b.GoThereWait() > 0;
  }
  EXPECT_TRUE(waited);
  EXPECT_EQ(a.GoThereDirection(), 0);
  EXPECT_EQ(b.GoThereDirection(), 0);
  EXPECT_EQ(a.X(), 20);
  EXPECT_EQ(b.X(), 0);
}

// A pocket closed to the east; the way round leads down a shaft of `depth` half-tile rows
// and back up on the far side.
std::vector<std::string> ShaftMap(int depth) {
  std::vector<std::string> rows = {"##########", "#....#....", "#.####...."};
  for (int i = 0; i < depth; ++i) rows.push_back("#.####....");
  rows.push_back("#.........");
  rows.push_back("##########");
  return rows;
}

TEST(GoThere, BlockedLegPathSearchIsBoundedBy160Waves) {
  const struct {
    int depth;
    bool finds;
  } cases[] = {{20, true}, {45, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.depth);
    CharFixture f;
    f.Map(ShaftMap(k.depth));
    auto& c = f.Add(8, 2);
    c.GoThere(14, 2);
    c.BltedInThisLoop(true);
    c.ProcessMovement();
    EXPECT_EQ(c.X(), 8);
    EXPECT_EQ(c.GoThereDirection(), k.finds ? 9 : 0);
    c.GoThere(14, 2, false, true);
    EXPECT_EQ(c.GoThereDirection(), 9) << "a search without a wave limit finds the way";
    if (k.finds) {
      EXPECT_NE(FramesToArrive(c, 400), -1);
      EXPECT_EQ(c.X(), 14);
      EXPECT_EQ(c.Y(), 2);
    }
  }
}

// Without path search, a walker held up by a wall while the player stands on its target
// area plans again when its Field1 is set, and gives up otherwise.
TEST(GoThere, Field1ReplansWhileThePlayerStandsOnTheTarget) {
  for (bool field1 : {false, true}) {
    SCOPED_TRACE(field1);
    CharFixture f;
    f.Map({"##########", "....#.....", "##########"});
    f.Add(12, 2);  // the player, on the target area
    auto& c = f.Add(4, 2);
    c.Field1(field1);
    c.GoThere(12, 2, true);
    c.BltedInThisLoop(true);
    for (int frame = 0; frame < 3; ++frame) c.ProcessMovement();
    ASSERT_EQ(c.X(), 6);
    EXPECT_EQ(c.GoThereDirection(), field1 ? 4 : 0);
  }
}

}  // namespace
}  // namespace velna
