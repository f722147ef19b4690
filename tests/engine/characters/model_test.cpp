/*
 * Checks the plain state of a character: its values after Initialize, what its setters change
 * besides their own value, and what KillMe clears. Frames play almost no part here. Some setters
 * have side effects that callers must allow for: Direction goes back to the facing's first image,
 * and MoveType and SkipRate restart the skip count, so a count set before them is lost.
 */
#include <gtest/gtest.h>

#include "tests/engine/characters/char_fixture.h"

namespace velna {
namespace {

using testsupport::CharFixture;

TEST(clsCharacters, NewCharacterStandsSouthWithoutPatternOrContacts) {
  CharFixture f;
  f.Map({"........", "........"});
  // Built directly and not through Add, so a mark on the grid could come only from Initialize.
  clsCharacters c(f.host);
  c.Initialize("길동", "", &f.view, 4, 2, &f.char_sheet, true, 2, 2, 0, 0, 0);
  EXPECT_EQ(c.Direction(), 1);
  EXPECT_EQ(c.ClipX(), 0);
  EXPECT_EQ(c.ClipY(), 0);
  EXPECT_EQ(c.WalkFrame(), 1);
  std::vector<std::string> pattern;
  c.GetMovementPattern(pattern);
  EXPECT_EQ(pattern, std::vector<std::string>{"XXX"});
  EXPECT_EQ(c.CurrentAnimationIndex(), -1);
  EXPECT_EQ(c.CrashedChar(), -1);
  EXPECT_EQ(c.CrashedTileTag(), -1);
  EXPECT_EQ(c.GoThereDirection(), 0);
  EXPECT_EQ(c.StandAreaColor(), 0xFF00FF);
  EXPECT_EQ(c.Name(), "길동");
  EXPECT_EQ(c.PrevX(), 4);
  EXPECT_EQ(c.PrevY(), 2);
  EXPECT_EQ(c.CharMarkSurface().Width(), 100);
  EXPECT_EQ(c.CharMarkSurface().Height(), 32);
  EXPECT_EQ(c.GetCharImage(), &f.char_sheet);
  EXPECT_EQ(f.CountMarks(0), 0) << "Initialize leaves the grid alone";
}

// A facing owns four 64-pixel images, so its column is (facing - 1) * 256. The diagonals 5 and 8
// go south and face south; 6 and 7 go north and face north.
TEST(clsCharacters, DirectionLetMapsDiagonalsToTheirFacing) {
  CharFixture f;
  f.Map({"...."});
  auto& c = f.Add(0, 0);
  const struct {
    uint8_t set, facing;
    int16_t clip_x;
  } cases[] = {{1, 1, 0}, {2, 2, 256}, {3, 3, 512}, {4, 4, 768},
               {5, 1, 0}, {6, 2, 256}, {7, 2, 256}, {8, 1, 0}};
  for (const auto& k : cases) {
    // Leaves the first row, so that the 0 checked below is the work of Direction.
    c.ClipY(64);
    c.Direction(k.set);
    EXPECT_EQ(c.Direction(), k.facing) << int{k.set};
    EXPECT_EQ(c.ClipX(), k.clip_x) << int{k.set};
    EXPECT_EQ(c.ClipY(), 0);
    EXPECT_EQ(c.WalkFrame(), 1);
  }
}

TEST(clsCharacters, PositionLetsKeepThePreviousValue) {
  CharFixture f;
  f.Map({"...."});
  auto& c = f.Add(0, 0);
  c.X(3);
  c.X(5);
  EXPECT_EQ(c.PrevX(), 3);
  c.Y(1);
  EXPECT_EQ(c.PrevY(), 0);
  // Makes the previous position equal to the current one on both axes.
  c.RemarkMyPos();
  EXPECT_EQ(c.PrevX(), 5);
  EXPECT_EQ(c.PrevY(), 1);
}

TEST(clsCharacters, SkipRateAndMoveTypeRestartTheSkip) {
  CharFixture f;
  f.Map({"...."});
  auto& c = f.Add(0, 0);
  c.SetLeftSkipCount(3);
  c.SkipRate(2);
  EXPECT_EQ(c.GetLeftSkipCount(), 0);
  c.SetLeftSkipCount(300);  // kept as a byte
  // 300 - 256 = 44.
  EXPECT_EQ(c.GetLeftSkipCount(), 44);
  c.MoveType(5);
  EXPECT_EQ(c.GetLeftSkipCount(), 0);
}

TEST(clsCharacters, FlagsAreIndependent) {
  CharFixture f;
  f.Map({"...."});
  auto& c = f.Add(0, 0);
  c.Controler(5);
  c.ReadyToAttack(true);
  EXPECT_EQ(c.Controler(), 5);
  EXPECT_TRUE(c.ReadyToAttack());
  EXPECT_FALSE(c.CurrentWalkFlipping());
  c.Field7(-9);
  c.Field15(12);
  EXPECT_EQ(c.Field7(), -9);
  EXPECT_EQ(c.Field15(), 12);
  EXPECT_EQ(c.Field14(), 0);
  std::vector<int16_t> fields{1, 2, 3}, back;
  c.SetFieldArray(fields);
  // A change to the caller's vector must not reach the character's own copy.
  fields[0] = 9;
  c.GetFieldArray(back);
  EXPECT_EQ(back, (std::vector<int16_t>{1, 2, 3}));
}

TEST(clsCharacters, SheetsAreSharedAndReplacedPerCharacter) {
  CharFixture f;
  f.Map({"........"});
  auto& a = f.Add(0, 0);
  auto& b = f.Add(4, 0);
  EXPECT_EQ(a.GetCharImage(), b.GetCharImage());
  clsDirectDraw other;
  a.Direction(4);
  // Not a column of any image; replacing the sheet puts back (4 - 1) * 256 = 768.
  a.ClipX(5);
  a.SetCharImage(&other);
  EXPECT_EQ(a.GetCharImage(), &other);
  EXPECT_EQ(b.GetCharImage(), &f.char_sheet);
  EXPECT_EQ(a.ClipX(), 768) << "the facing's frame is shown again";
}

TEST(clsCharacters, KillMeStopsEverythingButTheAnimation) {
  CharFixture f;
  f.Map({"........", "........"});
  auto& c = f.Add(0, 0);
  // Sets the values that are checked below, so that their cleared state can only come from KillMe.
  c.MoveType(2);
  c.SkipRate(3);
  c.LeftPausePhase(5);
  c.GoThere(8, 2);
  c.KillMe();
  EXPECT_TRUE(c.Died());
  EXPECT_EQ(c.MoveType(), 0);
  EXPECT_EQ(c.SkipRate(), 0);
  EXPECT_EQ(c.LeftPausePhase(), 0);
  EXPECT_EQ(c.GoThereDirection(), 0);
  EXPECT_EQ(c.GoThereTargetX(), -1);
  EXPECT_EQ(c.ProcessMovement(), 0);
}

}  // namespace
}  // namespace velna
