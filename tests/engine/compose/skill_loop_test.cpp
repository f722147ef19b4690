#include <gtest/gtest.h>

#include "tests/engine/compose/skill_fixture.h"

namespace velna {
namespace {

using testsupport::DrawMap;
using testsupport::Launch;
using testsupport::Scene;
using testsupport::SkillSpec;

using List = std::vector<int16_t>;

// A 30 x 20 map; the caster (character 0, box 4 x 2 at fine (4, 20), facing east) fires
// along fine rows 19 and 20. Half-tile column 10 is fine columns 20 and 21.
class SkillLoop : public ::testing::Test {
 protected:
  SkillLoop() : s(false) { s.AddCharacter(4, 20, 4); }
  void Map(const std::vector<std::string>& rows) { DrawMap(s, rows); }
  void Step() { v.ProcessSkillLoop(crashed, killed); }
  // Frames until the skill is in the kill list (at most 200).
  int RunToEnd() {
    for (int frame = 1; frame <= 200; ++frame) {
      Step();
      if (killed.front() != -1) return frame;
    }
    return -1;
  }
  std::shared_ptr<clsCharacters> Skill(int16_t slot = 0) { return v.GetBindingSkill(slot); }
  List Contacts(int16_t slot = 0) {
    List out;
    Skill(slot)->GetCurrentCrashChar(out);
    return out;
  }

  Scene s;
  clsLayer5& v = *s.view;
  List crashed, killed;
};

TEST_F(SkillLoop, AnEmptyListReportsNothing) {
  Step();
  EXPECT_EQ(crashed, List{-1});
  EXPECT_EQ(killed, List{-1});
}

TEST_F(SkillLoop, AWallStopsTheSkillWithAHitImage) {
  Map({".", ".", ".", ".", ".", ".", ".", ".", ".",
       "..........#",
       "..........#"});
  Launch(v, SkillSpec{});
  ASSERT_EQ(Skill()->X(), 6);
  EXPECT_EQ(RunToEnd(), 13);  // 12 steps to fine column 18, the 13th meets column 20
  EXPECT_EQ(crashed, List{0});
  EXPECT_EQ(killed, List{0});
  EXPECT_EQ(Skill()->X(), 18);
  EXPECT_TRUE(Skill()->CurrentCrashBlock());
  ASSERT_EQ(v.SkillHits().size(), 1u);
  EXPECT_EQ(v.SkillHits()[0].HitX, (18 - 1) * 8);
  EXPECT_EQ(v.SkillHits()[0].HitY, (19 - 2) * 8);
}

TEST_F(SkillLoop, OpenWallsLetSkillsPassAndWallPassersPassWalls) {
  for (const char wall : {'o', '#'}) {
    Scene scene(false);
    scene.AddCharacter(4, 20, 4);
    std::string row = "..........";
    row += wall;
    DrawMap(scene, {".", ".", ".", ".", ".", ".", ".", ".", ".", row, row});
    SkillSpec k;
    k.through_walls = wall == '#';
    Launch(*scene.view, k);
    List c, kl;
    int frames = 0;
    do {
      scene.view->ProcessSkillLoop(c, kl);
      ++frames;
      EXPECT_EQ(c, List{-1});
    } while (kl.front() == -1 && frames < 100);
    EXPECT_EQ(frames, 21) << wall;  // range 20: ends when the count reaches 0
    EXPECT_EQ(scene.view->GetBindingSkill(0)->X(), 6 + 21);
    EXPECT_TRUE(scene.view->SkillHits().front().HitFrame == -1);  // no hit image at a plain end
  }
}

TEST_F(SkillLoop, SkipRateMovesSeveralCellsAFrame) {
  SkillSpec k;
  k.skip_rate = 2;
  Launch(v, k);
  Step();
  EXPECT_EQ(Skill()->X(), 9);
  EXPECT_EQ(Skill()->Field9(), 17);
}

TEST_F(SkillLoop, ASkillHitsACharacterAndStopsBeforeIt) {
  s.AddCharacter(14, 19, 1);  // character 1, fine columns 14 .. 17
  SkillSpec k;
  k.skip_rate = 3;
  Launch(v, k);
  Step();  // 6 -> 10
  EXPECT_EQ(killed, List{-1});
  Step();  // steps to 11 and 12, then meets column 14
  EXPECT_EQ(crashed, List{0});
  EXPECT_EQ(killed, List{0});
  EXPECT_EQ(Skill()->X(), 12);
  EXPECT_EQ(Contacts(), List{1});
}

TEST_F(SkillLoop, APiercingSkillGoesOnButStopsForTheRestOfTheFrame) {
  s.AddCharacter(9, 19, 1);  // met by the second step of the frame
  SkillSpec k;
  k.piercing = true;
  k.skip_rate = 2;
  Launch(v, k);
  Step();
  EXPECT_EQ(crashed, List{0});
  EXPECT_EQ(killed, List{-1});
  EXPECT_EQ(Skill()->X(), 8);        // the hitting step still moves; the third does not
  EXPECT_EQ(Skill()->Field9(), 17);  // two steps' range points, and one more at the stop
  Step();                             // still inside the character: hit again
  EXPECT_EQ(crashed, List{0});
}

TEST_F(SkillLoop, SplashAddsTheCharactersAroundTheHit) {
  s.AddCharacter(14, 19, 1);
  s.AddCharacter(14, 24, 1);  // 5 rows below: inside a splash of 5
  s.AddCharacter(14, 40, 1);  // far below
  SkillSpec k;
  k.skip_rate = 10;
  k.splash = 5;
  Launch(v, k);
  Step();
  EXPECT_EQ(crashed, List{0});
  EXPECT_EQ(Contacts(), (List{1, 2}));
}

TEST_F(SkillLoop, TheEndOfANonFlyingSkillsRangeInOneFrame) {
  SkillSpec k;
  k.floating = false;
  k.range = 5;
  k.no_hit_go = true;
  Launch(v, k);
  Step();
  EXPECT_EQ(Skill()->X(), 4 + 6);  // steps 0 .. 5
  EXPECT_EQ(killed, List{0});
  EXPECT_EQ(crashed, List{-1});
  ASSERT_EQ(v.SkillHits().size(), 1u);  // shown where it ended
  EXPECT_EQ(v.SkillHits()[0].HitX, (10 - 2) * 8);
}

TEST_F(SkillLoop, ANonFlyingSkillWithNoRangeLeftEndsAtOnceWhereItStands) {
  SkillSpec k;
  k.floating = false;
  k.range = -1;
  k.no_hit_go = true;
  Launch(v, k);
  Step();
  EXPECT_EQ(Skill()->X(), 4);  // no step at all
  EXPECT_EQ(killed, List{0});
  EXPECT_EQ(crashed, List{-1});
  ASSERT_EQ(v.SkillHits().size(), 1u);  // the end image, once
  EXPECT_EQ(v.SkillHits()[0].HitX, (4 - 2) * 8);
}

TEST_F(SkillLoop, ExplosionsAndSplashesAtTheMapsCornersStayOnTheGrid) {
  // Fine grid 120 x 80; the squares reach far past both corners.
  for (const auto& [x, y] : {std::pair{0, 2}, std::pair{116, 78}}) {
    Scene e(false);
    e.AddCharacter(x, y, 4);
    e.AddCharacter(x == 0 ? 6 : 108, y == 2 ? 8 : 72, 1);
    SkillSpec k;
    k.same_time_hit = 1;
    k.range = 200;
    Launch(*e.view, k, false);
    List c, kl, met;
    e.view->ProcessSkillLoop(c, kl);
    e.view->GetBindingSkill(0)->GetCurrentCrashChar(met);
    EXPECT_EQ(met, List{1}) << x;
  }
}

TEST_F(SkillLoop, AnExplosionGoesOffAroundItsCasterAtOnce) {
  Scene e(false);
  e.AddCharacter(18, 29, 1);  // the caster: box centre (20, 30)
  e.AddCharacter(12, 37, 1);  // a cell at (12..15, 37..38): inside (12..28, 22..38)
  e.AddCharacter(29, 22, 1);  // just right of the square
  e.AddCharacter(25, 21, 1);  // its lower row 22 is inside
  SkillSpec k;
  k.same_time_hit = 1;
  k.range = 8;
  Launch(*e.view, k, false);
  List c, kl;
  e.view->ProcessSkillLoop(c, kl);
  EXPECT_EQ(c, List{0});
  EXPECT_EQ(kl, List{0});
  List met;
  e.view->GetBindingSkill(0)->GetCurrentCrashChar(met);
  EXPECT_EQ(met, (List{3, 1}));  // found row by row
  EXPECT_EQ(e.view->SkillHits().size(), 2u);
}

TEST_F(SkillLoop, ASkillWhoseDrawnFlagFellIsRemovedWithoutMoving) {
  Launch(v, SkillSpec{});
  Skill()->BltedInThisLoop(false);
  Step();
  EXPECT_EQ(killed, List{0});
  EXPECT_EQ(Skill()->X(), 6);
}

TEST_F(SkillLoop, CharacterZerosOwnSkillsPassCharacterZero) {
  // Character 0 stands on columns 4 .. 6 now; character 1 below it on columns 6 .. 9.
  Scene z(false);
  z.AddCharacter(4, 20, 4, 3, 2);
  z.AddCharacter(6, 22, 1, 4, 2);
  SkillSpec k;
  k.height = {4, 4, 4, 4};
  Launch(*z.view, k);
  const auto skill = z.view->GetBindingSkill(0);
  skill->X(4);
  skill->Y(20);
  List c, kl;
  z.view->ProcessSkillLoop(c, kl);  // column 6 holds both: it passes
  EXPECT_EQ(c, List{-1});
  EXPECT_EQ(skill->X(), 5);
  z.view->ProcessSkillLoop(c, kl);  // column 7: character 1 alone
  EXPECT_EQ(c, List{0});
}

TEST_F(SkillLoop, AnAllyIgnoringSkillOfAnotherCasterHitsOnlyCharacterZero) {
  struct Case {
    bool ignore_ally;
    int16_t target;
    bool hits;
  } cases[] = {{true, 2, false}, {false, 2, true}, {true, 0, true}};
  for (const Case& c : cases) {
    Scene a(false);
    a.AddCharacter(60, 40, 1);                      // character 0, out of the way
    a.AddCharacter(4, 20, 4);                       // character 1 casts
    a.AddCharacter(12, 19, 1);                      // character 2 in the way
    if (c.target == 0) a.host.Characters[2]->ClearMyPos();
    if (c.target == 0) {
      a.host.Characters[0]->X(12);
      a.host.Characters[0]->Y(19);
      a.host.Characters[0]->ResetMyPos();
    }
    SkillSpec k;
    k.caster = 1;
    k.ignore_ally = c.ignore_ally;
    k.skip_rate = 5;
    Launch(*a.view, k);
    List cr, kl;
    a.view->ProcessSkillLoop(cr, kl);
    EXPECT_EQ(cr.front() != -1, c.hits) << c.ignore_ally << " " << c.target;
  }
}

TEST_F(SkillLoop, EarlierSkillsHitsSurviveAWallOrARangeEndLaterInTheCall) {
  Map({".", ".", ".", ".", ".", ".", ".", ".", ".",
       "......#",
       "......#"});
  s.AddCharacter(4, 40, 4);  // character 1 fires along rows 39 .. 40
  s.AddCharacter(8, 39, 1);  // character 2 in its way
  SkillSpec to_npc;
  to_npc.caster = 1;
  Launch(v, to_npc);             // slot 0: hits character 2 at once
  SkillSpec to_wall;
  to_wall.skip_rate = 10;
  Launch(v, to_wall);            // slot 1: meets the wall at column 12 in this frame
  SkillSpec short_range;
  short_range.caster = 1;
  short_range.range = 0;
  short_range.through_walls = true;
  Launch(v, short_range);        // slot 2: its range ends in this frame
  v.GetBindingSkill(2)->Y(60);
  Step();
  EXPECT_EQ(crashed, (List{0, 1}));
  EXPECT_EQ(killed, (List{0, 1, 2}));  // the hit images of 0 and 1 do not keep 2 alive
}

TEST_F(SkillLoop, OneSkillsContactsDoNotStopAPiercingSkillAfterIt) {
  s.AddCharacter(4, 40, 4);  // character 1
  s.AddCharacter(8, 39, 1);  // character 2 in its way
  SkillSpec first;
  first.caster = 1;
  Launch(v, first);
  SkillSpec pierce;
  pierce.piercing = true;
  pierce.skip_rate = 2;
  Launch(v, pierce);
  Step();
  EXPECT_EQ(crashed, List{0});
  EXPECT_EQ(v.GetBindingSkill(1)->X(), 6 + 3);  // three cells, not stopped at its second
}

TEST_F(SkillLoop, PastTheMapsBorderASkillFliesOnUntilItsRangeIsUsed) {
  Scene b(false);
  b.AddCharacter(112, 20, 4);  // next to the right border (fine width 120)
  SkillSpec k;
  k.range = 10;
  Launch(*b.view, k);
  List c, kl;
  int frames = 0;
  do {
    b.view->ProcessSkillLoop(c, kl);
    ++frames;
    EXPECT_EQ(c, List{-1});
  } while (kl.front() == -1 && frames < 50);
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(b.view->GetBindingSkill(0)->X(), 114 + 11);
}

TEST_F(SkillLoop, RemovingTheEndedSkillsLeavesTheOthers) {
  Map({".", ".", ".", ".", ".", ".", ".", ".", ".",
       "......#",
       "......#"});
  SkillSpec a, b;
  b.id = 12;
  b.through_walls = true;
  Launch(v, a);
  Launch(v, b);
  RunToEnd();
  v.RemoveSkills(killed);
  EXPECT_EQ(v.GetBindingSkillsNumber(), 0);
  EXPECT_EQ(Skill()->Index(), 12);
}

}  // namespace
}  // namespace velna
