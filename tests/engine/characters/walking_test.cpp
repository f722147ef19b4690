#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/characters/char_fixture.h"

namespace velna {
namespace {

using testsupport::CharFixture;

// One step of character 0 (a 2 x 2 box) on a small map, after some preparing steps.
struct WalkCase {
  const char* name;
  std::vector<std::string> map;
  std::vector<std::pair<int32_t, int32_t>> chars;  // character 0 first
  std::vector<uint8_t> prep;                       // steps that end where they began
  uint8_t d;
  bool skip_sliding, char_sliding, skill, ignore_char, transparent;
  int16_t code;
  int32_t x, y;
  bool block;
  int16_t crashed_char;
  uint8_t sliding;
};

const std::vector<std::string> kOpen3x8 = {"........", "........", "........"};
const std::vector<std::string> kWallEast = {"........", "..#.....", "........"};
const std::vector<std::string> kOpenWallEast = {"........", "..o.....", "........"};
const std::vector<std::string> kWallEastNorth = {".#......", "..#.....", "........"};

const WalkCase kWalks[] = {
    {"free east", kOpen3x8, {{2, 2}}, {}, 4, false, false, false, false, false, 0, 3, 2, false, -1, 0},
    {"free south-east", kOpen3x8, {{2, 2}}, {}, 8, false, false, false, false, false, 0, 3, 3, false, -1, 0},
    {"free north-west", kOpen3x8, {{2, 2}}, {}, 6, false, false, false, false, false, 0, 1, 1, false, -1, 0},
    {"wall slides north when last went north", kWallEast, {{2, 2}}, {1, 2}, 4,
     false, false, false, false, false, -1, 2, 1, true, -1, 2},
    {"wall slides south when last went south", kWallEast, {{2, 2}}, {2, 1}, 4,
     false, false, false, false, false, -1, 2, 3, true, -1, 1},
    {"failed slide north stays", kWallEastNorth, {{2, 2}}, {1, 2}, 4,
     false, false, false, false, false, -1, 2, 2, true, -1, 2},
    {"wall without sliding", kWallEast, {{2, 2}}, {}, 4, true, false, false, false, false, -2, 2, 2, true, -1, 0},
    {"open wall blocks a character", kOpenWallEast, {{2, 2}}, {}, 4,
     true, false, false, false, false, -2, 2, 2, true, -1, 0},
    {"open wall lets a skill pass", kOpenWallEast, {{2, 2}}, {}, 4,
     true, false, true, false, false, 0, 3, 2, false, -1, 0},
    {"wall blocks a skill", kWallEast, {{2, 2}}, {}, 4, true, false, true, false, false, -2, 2, 2, true, -1, 0},
    {"character without CharSliding", kOpen3x8, {{2, 2}, {4, 2}}, {}, 4,
     false, false, false, false, false, 2, 2, 2, false, 1, 0},
    {"character with CharSliding", kOpen3x8, {{2, 2}, {4, 2}}, {}, 4,
     false, true, false, false, false, 2, 2, 3, false, 1, 1},
    {"last of several characters", kOpen3x8, {{2, 2}, {4, 1}, {4, 3}}, {}, 4,
     false, false, false, false, false, 3, 2, 2, false, 1, 0},
    {"IgnoreChar walks through", kOpen3x8, {{2, 2}, {4, 2}}, {}, 4,
     false, false, false, true, false, 0, 3, 2, false, 1, 0},
    {"map edge", kOpen3x8, {{0, 2}}, {}, 3, false, true, false, false, false, -2, 0, 2, false, -1, 0},
    {"transparent through a wall", kWallEast, {{2, 2}}, {}, 4,
     false, false, false, false, true, 0, 3, 2, false, -1, 0},
    {"transparent through a character", kOpen3x8, {{2, 2}, {4, 2}}, {}, 4,
     false, false, false, false, true, 0, 3, 2, false, -1, 0},
    {"transparent stops at the edge", kOpen3x8, {{0, 2}}, {}, 3,
     false, false, false, false, true, -2, 0, 2, false, -1, 0},
};

TEST(WalkStep, Scenarios) {
  for (const WalkCase& k : kWalks) {
    SCOPED_TRACE(k.name);
    CharFixture f;
    f.Map(k.map);
    for (auto [x, y] : k.chars) f.Add(x, y);
    clsCharacters& c = f.C(0);
    for (uint8_t p : k.prep) ASSERT_EQ(c.WalkStep(p), 0);
    ASSERT_EQ(c.X(), k.chars[0].first);
    ASSERT_EQ(c.Y(), k.chars[0].second);
    c.IamSkill(k.skill);
    c.IgnoreChar(k.ignore_char);
    if (k.transparent) c.Transparent(true);

    EXPECT_EQ(c.WalkStep(k.d, k.skip_sliding, k.char_sliding), k.code);
    EXPECT_EQ(c.X(), k.x);
    EXPECT_EQ(c.Y(), k.y);
    EXPECT_EQ(c.CurrentCrashBlock(), k.block);
    EXPECT_EQ(c.CrashedChar(), k.crashed_char);
    EXPECT_EQ(c.SlidingDirection(), k.sliding);
    EXPECT_EQ(c.CrashedTileTag(), -1);
    // Marks follow the body (a transparent character leaves none); one let through another
    // marks only the cells that are free.
    EXPECT_EQ(f.CountMarks(0), k.transparent ? 0 : k.ignore_char ? 2 : 4);
    if (!k.transparent) {
      EXPECT_EQ(f.view.GetChar(k.x, k.y), 0);
      if (!k.ignore_char) {
        EXPECT_EQ(f.view.GetChar(k.x + 1, k.y + 1), 0);
      }
    }
    // The others keep their bodies, also one that was walked through.
    for (size_t i = 1; i < k.chars.size(); ++i) EXPECT_EQ(f.CountMarks(static_cast<int16_t>(i)), 4);
  }
}

TEST(WalkStep, FacingAndFrameFollowTheStep) {
  CharFixture f;
  f.Map(kOpen3x8);
  auto& c = f.Add(4, 2);
  EXPECT_EQ(c.WalkStep(7), 0);  // north-east faces north, frame 1 -> 2
  EXPECT_EQ(c.Direction(), 2);
  EXPECT_TRUE(c.DiagonalDirection());
  EXPECT_TRUE(c.LastNorth());
  EXPECT_TRUE(c.LastEast());
  EXPECT_EQ(c.ClipX(), 256 + 128);
  EXPECT_EQ(c.WalkStep(3, false, false, true), 0);  // SkipFlipping keeps frame 2
  EXPECT_EQ(c.Direction(), 3);
  EXPECT_FALSE(c.DiagonalDirection());
  EXPECT_EQ(c.ClipX(), 512 + 128);
  EXPECT_EQ(c.WalkStep(1, false, false, false, false, true), 0);  // WithOutView keeps west
  EXPECT_EQ(c.Direction(), 3);
  EXPECT_EQ(c.WalkStep(1), 0);  // frame 3 -> 0: the standing frame
  EXPECT_EQ(c.WalkFrame(), 0);
  EXPECT_EQ(c.ClipX(), 0);
  EXPECT_EQ(c.PrevX(), 4);
  EXPECT_EQ(c.PrevY(), 2);
  EXPECT_EQ(c.WalkStep(4), 0);  // frame 0 -> 1: the first walking frame
  EXPECT_EQ(c.WalkFrame(), 1);
  EXPECT_EQ(c.ClipX(), 768 + 64);
}

TEST(WalkStep, FailedSlideNorthTurnsTheNextSlideSouth) {
  CharFixture f;
  f.Map(kWallEastNorth);
  auto& c = f.Add(2, 2);
  ASSERT_EQ(c.WalkStep(1), 0);
  ASSERT_EQ(c.WalkStep(2), 0);
  EXPECT_EQ(c.WalkStep(4), -1);
  EXPECT_FALSE(c.LastNorth());
  EXPECT_EQ(c.Y(), 2);
  EXPECT_EQ(c.WalkStep(4), -1);
  EXPECT_EQ(c.Y(), 3);
  EXPECT_EQ(c.SlidingDirection(), 1);
}

TEST(WalkStep, DiagonalIntoACornerTriesSouthThenSlidesEast) {
  CharFixture f;
  f.Map({"........", "........", ".##.....", "........"});
  auto& c = f.Add(2, 2);
  EXPECT_EQ(c.WalkStep(8), -1);
  // South is walled too; that sub-step slides east (LastEast, set by the south-east step).
  EXPECT_EQ(c.X(), 3);
  EXPECT_EQ(c.Y(), 2);
  EXPECT_EQ(c.SlidingDirection(), 1);
  // The south sub-step itself failed, so both preferences turn.
  EXPECT_TRUE(c.LastNorth());
  EXPECT_TRUE(c.LastEast());
  EXPECT_EQ(f.CountMarks(0), 4);
  EXPECT_EQ(f.view.GetChar(3, 2), 0);
}

// A diagonal that points north tries north first; that sub-step may itself slide east or
// west by LastEast, and when it fails both preferences turn south and west.
TEST(WalkStep, NorthPointingDiagonalSlidesNorthFirst) {
  const struct {
    const char* name;
    std::vector<std::string> map;
    uint8_t d;
    int32_t x, y;
    bool last_north, last_east;
  } cases[] = {
      {"north-west along a west wall: north", {"........", "#.......", "........"},
       6, 2, 1, true, false},
      {"north-east under a ceiling: north fails, slides east",
       {"........", ".##.....", "........", "........"}, 7, 3, 4, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CharFixture f;
    f.Map(k.map);
    auto& c = f.Add(2, k.d == 6 ? 2 : 4);
    EXPECT_EQ(c.WalkStep(k.d), -1);
    EXPECT_EQ(c.X(), k.x);
    EXPECT_EQ(c.Y(), k.y);
    EXPECT_EQ(c.SlidingDirection(), 2);
    EXPECT_EQ(c.LastNorth(), k.last_north);
    EXPECT_EQ(c.LastEast(), k.last_east);
    EXPECT_EQ(f.CountMarks(0), 4);
    EXPECT_EQ(f.view.GetChar(k.x, k.y), 0);
  }
}

TEST(WalkStep, BusyCharacterDoesNotStep) {
  CharFixture f;
  f.Map(kOpen3x8);
  auto& c = f.Add(2, 2);
  c.CurrentAnimationIndex(0);
  EXPECT_EQ(c.WalkStep(4), -2);
  EXPECT_EQ(c.WalkFrame(), 1);
  EXPECT_EQ(c.X(), 2);
  c.CurrentAnimationIndex(-1);
  c.LeftPausePhase(2);
  EXPECT_EQ(c.WalkStep(4), -2);
  // A pending scripted walk is never busy.
  c.CurrentWalkDirection(4);
  EXPECT_EQ(c.WalkStep(4), 0);
}

TEST(WalkStep, LocationsAreCrossedByTheirDirections) {
  // Location 3 (tag 4) lets characters facing south or north pass without contact.
  const struct {
    uint8_t d;
    int32_t x, y;  // start
    int16_t tag;
  } cases[] = {{3, 4, 2, 3}, {1, 2, 0, -1}, {2, 2, 4, -1}, {4, 0, 2, 3}};
  for (const auto& k : cases) {
    SCOPED_TRACE(int{k.d});
    CharFixture f;
    f.Map({"........", ".4......", "........"});
    for (const char* dirs : {"", "", "", "SN"}) f.Location(dirs);
    auto& c = f.Add(k.x, k.y);
    EXPECT_EQ(c.WalkStep(k.d), 0);
    EXPECT_EQ(c.CrashedTileTag(), k.tag);
    EXPECT_NE(c.X() * 100 + c.Y(), k.x * 100 + k.y) << "locations never block";
    EXPECT_EQ(c.Crashed(), 0);
  }
}

TEST(WalkStep, LeavingTheMapMeetsTheBorderLocation) {
  CharFixture f;
  f.Map({"........", "1.......", "........"});
  f.Location("");
  auto& c = f.Add(0, 2);
  EXPECT_EQ(c.WalkStep(3, false, true), -2);
  EXPECT_EQ(c.CrashedTileTag(), 0);
  EXPECT_EQ(c.X(), 0);
}

TEST(WalkStep, EdgeLocationStaysOnTheBoundViewsGrid) {
  // Facing south while stepping west off the left edge: the border cell is the bottom
  // row of the bound view, in column 0 (not -1), whatever the host's map layer is.
  CharFixture f;
  f.Map({"........", "........"});
  const int32_t last_row = f.view.FineGridHeight() - 1;
  f.view.SetTileTag(0, last_row / 2, 2);
  f.Location("");
  f.Location("");
  f.host.MapLayer = nullptr;
  auto& c = f.Add(0, 2);
  EXPECT_EQ(c.WalkStep(3, false, false, false, false, true), -2);
  EXPECT_EQ(c.Direction(), 1);
  EXPECT_EQ(c.CrashedTileTag(), 1);
}

TEST(WalkStep, SkillIsBlockedByItsOwnMarks) {
  CharFixture f;
  f.Map(kOpen3x8);
  auto& c = f.Add(2, 2);
  EXPECT_TRUE(c.CheckThere(2, 2));
  c.IamSkill(true);
  EXPECT_FALSE(c.CheckThere(2, 2));
  EXPECT_EQ(c.CrashedChar(), 0);
}

TEST(WalkStep, TransparentFitsAnywhereOnTheMapButNotOverItsEdge) {
  CharFixture f;
  f.Map({"........", "...#....", "........"});
  auto& c = f.Add(0, 0);
  f.Add(4, 4);
  c.Transparent(true);
  EXPECT_TRUE(c.CheckThere(5, 3)) << "over a wall and a character";
  EXPECT_FALSE(c.CurrentCrashBlock());
  EXPECT_EQ(c.CrashedChar(), -1);
  EXPECT_FALSE(c.CheckThere(-1, 0));
  EXPECT_FALSE(c.CheckThere(f.view.FineGridWidth() - 3, 0));
}

TEST(WalkStep, CheckThereListsEverythingUnderTheBox) {
  CharFixture f;
  f.Map({"........", "...#....", "........"});
  auto& c = f.Add(0, 0);
  f.Add(4, 4);
  f.Add(2, 5);
  EXPECT_FALSE(c.CheckThere(3, 3));  // box 3..4 x 3..4 holds character 1 only
  std::vector<int16_t> met;
  c.GetCurrentCrashChar(met);
  EXPECT_EQ(met, (std::vector<int16_t>{1}));
  EXPECT_FALSE(c.CurrentCrashBlock());
  EXPECT_FALSE(c.CheckThere(5, 3));  // and reaches the wall at column 6
  EXPECT_TRUE(c.CurrentCrashBlock());
  EXPECT_TRUE(c.CheckCrashedChars(1));
  EXPECT_FALSE(c.CheckEdge(-1, 0));
  EXPECT_FALSE(c.CheckEdge(f.view.FineGridWidth() - 3, 0));
  EXPECT_TRUE(c.CheckEdge(f.view.FineGridWidth() - 4, f.view.FineGridHeight() - 4));
}

// Contacts: a step that runs into the player or a contact character ends with a contact
// code, also on a random walk (no CharSliding) and on a pattern step (SkipSliding).
TEST(WalkStep, ContactCodes) {
  const struct {
    const char* name;
    bool skip_sliding, char_sliding;
  } modes[] = {{"random walk", false, false}, {"pattern", true, false}, {"going", false, true}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.name);
    {
      CharFixture f;
      f.Map(kOpen3x8);
      f.Add(2, 2);                      // the player
      auto& npc = f.Add(4, 2);
      npc.Field1(true);
      EXPECT_EQ(npc.WalkStep(3, m.skip_sliding, m.char_sliding), 0);
      EXPECT_EQ(npc.Crashed(), 1);
      EXPECT_EQ(npc.X(), 4);
    }
    {
      CharFixture f;
      f.Map(kOpen3x8);
      f.Add(0, 0);
      auto& npc = f.Add(2, 2);
      auto& other = f.Add(4, 2);
      npc.SelfCrash(true);
      other.HaveCrash(true);
      EXPECT_EQ(npc.WalkStep(4, m.skip_sliding, m.char_sliding), 0);
      EXPECT_EQ(npc.Crashed(), 3);
      EXPECT_EQ(npc.CrashedChar(), 2);
    }
  }
}

TEST(WalkStep, NoContactCodeWithoutTheFlags) {
  CharFixture f;
  f.Map(kOpen3x8);
  f.Add(2, 2);
  auto& npc = f.Add(4, 2);
  EXPECT_EQ(npc.WalkStep(3), 1);  // blocked by character 0, no slide without CharSliding
  EXPECT_EQ(npc.Crashed(), 0);
  EXPECT_EQ(npc.X(), 4);
}

TEST(WalkStep, SelfCrashMeetsLocations) {
  CharFixture f;
  f.Map({"........", "...#....", "..1....."});
  f.view.SetTileTag(3, 1, 1);  // the wall cell carries location 0 as well
  f.Location("");
  auto& a = f.Add(2, 4);
  auto& b = f.Add(4, 2);
  a.SelfCrash(true);
  EXPECT_EQ(a.WalkStep(4), 0);  // onto the location: moved, contact 2
  EXPECT_EQ(a.Crashed(), 2);
  EXPECT_EQ(a.X(), 3);

  // Blocked by a wall with a location under the leading edge: the step ends there.
  EXPECT_EQ(b.WalkStep(4), 0);
  EXPECT_EQ(b.CrashedTileTag(), 0);
  EXPECT_EQ(b.X(), 4);
  EXPECT_EQ(b.Crashed(), 0);
  // Told to skip the location, a SelfCrash character reports it as a contact instead.
  b.SelfCrash(true);
  EXPECT_EQ(b.WalkStep(4, false, false, false, false, false, true), 0);
  EXPECT_EQ(b.Crashed(), 2);
  EXPECT_EQ(b.X(), 4);
}

// The options of the step test: stop at the first block, targets, direct mode, another
// starting position, and the edge.
TEST(CheckThereByDirection, Options) {
  CharFixture f;
  f.Map(kOpen3x8);
  auto& c = f.Add(2, 2);
  f.Add(4, 2, 2, 1);  // two flat characters stacked east of c
  f.Add(4, 3, 2, 1);
  std::vector<int16_t> met;

  EXPECT_FALSE(c.CheckThereByDirection(4));
  c.GetCurrentCrashChar(met);
  EXPECT_EQ(met, (std::vector<int16_t>{1, 2}));

  EXPECT_FALSE(c.CheckThereByDirection(4, -1, -1, true));
  c.GetCurrentCrashChar(met);
  EXPECT_EQ(met, (std::vector<int16_t>{1})) << "stops at the first blocking cell";

  EXPECT_FALSE(c.CheckThereByDirection(4, -1, -1, false, false, false, true));
  EXPECT_EQ(c.TargetChars(), (std::vector<int16_t>{1, 2}));
  c.GetCurrentCrashChar(met);
  EXPECT_EQ(met, (std::vector<int16_t>{1})) << "targets leave the contact list alone";

  EXPECT_TRUE(c.CheckThereByDirection(4, -1, -1, false, false, false, false, true))
      << "direct mode tests the box where it stands";
  EXPECT_FALSE(c.CheckThereByDirection(4, 3, 2, false, false, false, false, true));
  EXPECT_TRUE(c.CheckThereByDirection(3, 4, 0)) << "from another position";

  EXPECT_FALSE(c.CheckThereByDirection(2, 2, 0));
  EXPECT_TRUE(c.CheckThereByDirection(2, 2, 0, false, true)) << "the edge gives SkipCheckEdge";
}

TEST(CheckThereByDirection, ClearCrashInfosEmptiesBothListsButKeepsTheContactCode) {
  CharFixture f;
  f.Map({"........", "....#...", "........"});
  f.view.SetTileTag(4, 1, 1);  // the wall carries location 0
  f.Location("");
  auto& c = f.Add(6, 2);
  f.Add(6, 4);
  f.Add(6, 0);
  c.Crashed(3);
  EXPECT_FALSE(c.CheckThereByDirection(2));
  EXPECT_FALSE(c.CheckThereByDirection(8, -1, -1, false, false, false, true));
  ASSERT_EQ(c.TargetChars(), (std::vector<int16_t>{1}));
  ASSERT_EQ(c.CrashedChar(), 2);
  ASSERT_TRUE(c.CurrentCrashBlock());
  ASSERT_EQ(c.CrashedTileTag(), 0);
  c.ClearCrashInfos();
  EXPECT_EQ(c.TargetChars(), (std::vector<int16_t>{-1}));
  std::vector<int16_t> met;
  c.GetCurrentCrashChar(met);
  EXPECT_EQ(met, (std::vector<int16_t>{-1}));
  EXPECT_FALSE(c.CurrentCrashBlock());
  EXPECT_EQ(c.CrashedTileTag(), -1);
  EXPECT_EQ(c.Crashed(), 3);
}

TEST(CheckThereByDirection, DirectModeOffTheGridIsAWall) {
  // A box that hangs over the grid's edge meets a wall there, which IgnoreChar does not
  // forgive even when a character stands in the part on the grid.
  CharFixture f;
  f.Map(kOpen3x8);
  auto& c = f.Add(2, 2);
  const int32_t last = f.view.FineGridWidth() - 1;
  f.Add(last - 1, 6);
  c.IgnoreChar(true);
  EXPECT_FALSE(c.CheckThereByDirection(1, last, 6, false, false, false, false, true));
  EXPECT_TRUE(c.CurrentCrashBlock());
  EXPECT_TRUE(c.CheckCrashedChars(1));
}

TEST(KnockBack, PushesFiveCellsBackOnlyWhenTheWholeBodyFits) {
  CharFixture f;
  f.Map({"........", "........", "........", "........", "........", "........"});
  auto& c = f.Add(4, 2);
  c.Direction(2);
  c.KnockBack();
  EXPECT_EQ(c.Y(), 7);
  EXPECT_EQ(f.view.GetChar(4, 7), 0);
  EXPECT_EQ(f.CountMarks(0), 4);

  f.view.SetLayer5(1, 4, 1);  // fine (2..3, 8..9): under the far end of a push west
  c.Direction(4);
  c.X(7);
  c.ResetMyPos();
  c.KnockBack();
  EXPECT_EQ(c.X(), 7);
  EXPECT_TRUE(c.CurrentCrashBlock());
}

TEST(Occupancy, TransparentLeavesTheGridAndClearMyPosAlwaysClears) {
  CharFixture f;
  f.Map(kOpen3x8);
  auto& c = f.Add(2, 2);
  ASSERT_EQ(f.CountMarks(0), 4);
  c.Transparent(true);
  EXPECT_EQ(f.CountMarks(0), 0);
  c.Transparent(false);
  EXPECT_EQ(f.CountMarks(0), 0) << "nothing is marked until the next move";
  c.ResetMyPos();
  EXPECT_EQ(f.CountMarks(0), 4);
  c.IamNobody(true);
  c.ClearMyPos();
  EXPECT_EQ(f.CountMarks(0), 0);
}

TEST(Occupancy, PreserveAlreadyKeepsOtherCharacters) {
  CharFixture f;
  f.Map(kOpen3x8);
  auto& a = f.Add(2, 2);
  f.Add(3, 2);  // overlaps a's right column
  a.RemarkMyPos();
  a.ResetMyPos(false, true);
  EXPECT_EQ(f.Marks(2, 2, 4, 3), (std::vector<std::string>{"011", "011"}));
  // Without PreserveAlready too: a character never takes another's cells.
  a.X(2);
  a.ResetMyPos(false, false);
  EXPECT_EQ(f.Marks(2, 2, 4, 3), (std::vector<std::string>{"011", "011"}));
}

}  // namespace
}  // namespace velna

namespace velna {
namespace {

// Two bodies never share a cell and a body never loses its cells while it stands. Character
// 1 stands at fine (4, 2), character 0 at (0, 2); 0 comes onto 1 in some way and walks on;
// then the marks of fine rows 1 - 4, columns 0 - 9 ('.' free). Before a character moved
// only its own marks, each of these left character 1 with holes the player walked through
// and could not talk across.
struct OverlapCase {
  const char* name;
  std::function<void(CharFixture&)> act;
  std::vector<std::string> marks;
};

const OverlapCase kOverlaps[] = {
    {"placed onto it (a map entry, a script), then walking away",
     [](CharFixture& f) {
       clsCharacters& c = f.C(0);
       c.X(3);
       c.Y(2);
       c.ResetMyPos(false, false);
       ASSERT_EQ(c.WalkStep(3), 0);
       ASSERT_EQ(c.WalkStep(3), 0);
     },
     {"..........", ".00.11....", ".00.11....", ".........."}},
    {"walked through it (a walk through characters), then on",
     [](CharFixture& f) {
       clsCharacters& c = f.C(0);
       c.IgnoreChar(true);
       for (int i = 0; i < 4; ++i) ASSERT_EQ(c.WalkStep(4), 0);
       c.IgnoreChar(false);
       ASSERT_EQ(c.WalkStep(4), 0);
       ASSERT_EQ(c.WalkStep(4), 0);
     },
     {"..........", "....1100..", "....1100..", ".........."}},
    {"shown again where it stands, then walking away",
     [](CharFixture& f) {
       clsCharacters& c = f.C(0);
       c.Visible(false);
       c.ClearMyPos();
       c.X(4);
       c.Y(2);
       c.Visible(true);
       c.RemarkMyPos();
       c.ResetMyPos(false, false);
       ASSERT_EQ(c.WalkStep(3), 0);
       ASSERT_EQ(c.WalkStep(3), 0);
     },
     {"..........", "..0011....", "..0011....", ".........."}},
};

TEST(Occupancy, ABodyNeverLosesItsCellsToAnother) {
  for (const OverlapCase& k : kOverlaps) {
    SCOPED_TRACE(k.name);
    CharFixture f;
    f.Map({"........", "........", "........"});
    f.Add(0, 2);
    f.Add(4, 2);
    k.act(f);
    EXPECT_EQ(f.Marks(0, 1, 9, 4), k.marks);
    EXPECT_EQ(f.CountMarks(1), 4) << "character 1 keeps its whole body";
  }
}

}  // namespace
}  // namespace velna
