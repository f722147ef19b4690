// NPC attacks frame by frame on a drawn map: melee contact and its pause, the ranged NPC's
// line of fire and reach, and the launch of a shot into the map view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/gameplay/combat/npc_attack.h"
#include "runtime/gameplay/combat/shoot_skill.h"
#include "tests/runtime/world/world_fixture.h"

namespace velna::runtime {
namespace {

using testing::CallsStartingWith;
using testing::WorldFixture;

constexpr size_t kMeleeSkill = 1;
constexpr size_t kRangedSkill = 2;
// What the NPC record below fires: skill, caster 8 + 3, level 4, cast delay 9, move
// interval 2, range 100, kind 0, ignore ally 255, alive, motion line ImageLine - 1.
const std::string kMeleeShot = "ShootSkill 1 11 4 9 2 100 0 255 live 2";
const std::string kRangedShot = "ShootSkill 2 11 4 9 2 100 0 255 live 2";

struct Attack : WorldFixture {
  explicit Attack(std::vector<std::string> rows) {
    Map(rows);
    Skill(kMeleeSkill).Range = 0;
    SkillRecord& ranged = Skill(kRangedSkill);
    ranged.Range = 5;
    ranged.FrameWidth = {4, 4, 4, 4};   // the column: 2 cells each side of the NPC's centre
    ranged.FrameHeight = {4, 4, 4, 4};  // the row: 4 cells from the NPC's centre down
  }
  // NPC 3 (character 11) with its body at (x, y), facing `direction`.
  clsCharacters& Npc3(size_t skill, int32_t x, int32_t y, uint8_t direction) {
    NPCRecord& r = Npc(3);
    r.ImageLine = 3;
    r.SkillIndex = static_cast<int32_t>(skill);
    r.Level = 4;
    r.AttackInterval = 9;
    r.MoveInterval = 2;
    r.Range = 100;
    clsCharacters& c = Add(11, x, y);
    c.Direction(direction);
    return c;
  }
  std::vector<std::string> Shots() { return CallsStartingWith(calls, "ShootSkill"); }
  // One frame's decision; the shots it fired.
  std::vector<std::string> Frame() {
    calls.clear();
    DecideNPCAttack(Ctx(), 3);
    return Shots();
  }
};

const std::vector<std::string> kRoom = {
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
    "..........",
};

TEST(DecideNPCAttack, MeleeContactPausesOnItsFirstFrameAndStrikesEveryFrame) {
  Attack f(kRoom);
  clsCharacters& player = f.Add(0, 10, 8);
  clsCharacters& npc = f.Npc3(kMeleeSkill, 10, 6, 1);  // facing the player just below
  using Shots = std::vector<std::string>;

  EXPECT_EQ(f.Frame(), Shots{kMeleeShot});
  EXPECT_EQ(npc.Field10(), 2) << "contact begun";
  EXPECT_EQ(npc.LeftPausePhase(), 1);

  npc.LeftPausePhase(0);
  EXPECT_EQ(f.Frame(), Shots{kMeleeShot});
  EXPECT_EQ(npc.Field10(), 1) << "contact goes on";
  EXPECT_EQ(npc.LeftPausePhase(), 0) << "only the first frame pauses";
  EXPECT_EQ(f.Frame(), Shots{kMeleeShot});

  // The player steps away: the way is free, the contact ends.
  player.X(10);
  player.Y(14);
  player.ResetMyPos();
  EXPECT_EQ(f.Frame(), Shots{});
  EXPECT_EQ(npc.Field10(), 0);

  // ... and back: a new contact pauses again.
  player.X(10);
  player.Y(8);
  player.ResetMyPos();
  EXPECT_EQ(f.Frame(), Shots{kMeleeShot});
  EXPECT_EQ(npc.LeftPausePhase(), 1);
}

TEST(DecideNPCAttack, MeleeNpcAgainstAWallOrAnotherNpcDoesNotStrike) {
  {
    Attack f({std::string(20, '.'), std::string(20, '.'), std::string(20, '.'), std::string(20, '.'),
              std::string(20, '#')});
    f.Add(0, 30, 2);
    clsCharacters& npc = f.Npc3(kMeleeSkill, 4, 6, 1);  // the wall row just below
    EXPECT_TRUE(f.Frame().empty());
    EXPECT_EQ(npc.Field10(), 0) << "a wall is no contact";
  }
  {
    Attack f(kRoom);
    f.Add(0, 20, 2);
    f.Npc(0);
    f.Add(8, 10, 8);
    clsCharacters& npc = f.Npc3(kMeleeSkill, 10, 6, 1);
    EXPECT_TRUE(f.Frame().empty());
    EXPECT_EQ(npc.Field10(), 2) << "touching someone else counts as contact";
    EXPECT_EQ(npc.LeftPausePhase(), 0);
  }
}

TEST(DecideNPCAttack, RangedNpcFiresDownItsColumnWithinItsRange) {
  struct Case {
    int32_t below;
    bool fires;
  };
  for (const Case c : {Case{100, true}, Case{120, false}, Case{101, false}, Case{3, true}}) {
    SCOPED_TRACE(c.below);
    Attack f(std::vector<std::string>(70, ".........."));
    f.Add(0, 10, 4 + c.below);
    clsCharacters& npc = f.Npc3(kRangedSkill, 10, 4, 2);  // facing north, away
    EXPECT_EQ(f.Frame(), c.fires ? std::vector<std::string>{kRangedShot} : std::vector<std::string>{});
    EXPECT_EQ(npc.Direction(), c.fires ? 1 : 2) << "turns south only to fire";
  }
}

TEST(DecideNPCAttack, RangedNpcFiresAlongItsRowBothWays) {
  struct Case {
    int32_t x;
    uint8_t dir;
  };
  for (const Case c : {Case{40, 4}, Case{2, 3}}) {
    SCOPED_TRACE(c.x);
    Attack f(std::vector<std::string>(20, std::string(40, '.')));
    f.Add(0, c.x, 4);
    clsCharacters& npc = f.Npc3(kRangedSkill, 20, 6, 1);  // the player's feet in its row
    EXPECT_EQ(f.Frame(), std::vector<std::string>{kRangedShot});
    EXPECT_EQ(npc.Direction(), c.dir);
  }
}

TEST(DecideNPCAttack, OutsideColumnAndRowNeverFiresHoweverClose) {
  // A body at (10, 6) with 4-cell frames: its column is x 9 to 12, its row y 5 to 8.
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{13, 10}, {7, 10}, {13, 0}, {30, 30}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    Attack f(std::vector<std::string>(30, std::string(30, '.')));
    f.Add(0, x, y);
    clsCharacters& npc = f.Npc3(kRangedSkill, 10, 6, 2);
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(f.Frame().empty());
    EXPECT_EQ(npc.Direction(), 2);
  }
}

TEST(DecideNPCAttack, ImageLineZeroNeverAttacks) {
  for (const size_t skill : {kMeleeSkill, kRangedSkill}) {
    Attack f(kRoom);
    f.Add(0, 10, 8);
    f.Npc3(skill, 10, 6, 1);
    f.Npc(3).ImageLine = 0;
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(f.Frame().empty()) << skill;
  }
}

TEST(DecideNPCAttack, AnNpcWithoutCharacterOrSkillIsLeftAlone) {
  Attack f(kRoom);
  f.Add(0, 10, 8);
  f.Npc3(kRangedSkill, 10, 6, 1);
  f.Npc(3).SkillIndex = 40;
  EXPECT_TRUE(f.Frame().empty());
  f.Npc(3).SkillIndex = kRangedSkill;
  f.Ctx().Engine.Characters[11].reset();
  EXPECT_TRUE(f.Frame().empty());
  f.calls.clear();
  DecideNPCAttack(f.Ctx(), 7);  // no record
  EXPECT_TRUE(f.Shots().empty());
}

// ShootSkill with the real map view.
struct Launch : Attack {
  Launch() : Attack(kRoom) {
    Add(0, 10, 8);
    Npc3(kRangedSkill, 10, 2, 1);
    SkillRecord& s = Skill(kRangedSkill);
    s.CastSound = "zap.wav";
    s.MotionLine = 6;
    s.HitSameTime = true;
    s.SplashRange = 7;
  }
  std::shared_ptr<clsCharacters> Shot() { return Ctx().Map.MapLayer->GetBindingSkill(-1); }
  // The highest radius the caster's light reaches over its frames.
  static int32_t LightPeak(clsCharacters& c) {
    int32_t peak = c.Radius();
    for (int i = 0; i < 12; ++i) {
      c.ProcessMovement();
      peak = std::max<int32_t>(peak, c.Radius());
    }
    return peak;
  }
};

TEST(ShootSkill, HandsTheShotToTheViewAndPlaysTheCastSound) {
  Launch f;
  ShootSkill(f.Ctx(), kRangedSkill, 11, 4, 9, 2, 60, 2, 255, true, -1);
  const auto shot = f.Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Index(), kRangedSkill);
  EXPECT_EQ(shot->Field4(), 11) << "caster";
  EXPECT_EQ(shot->Field8(), 2) << "kind";
  EXPECT_EQ(shot->Field9(), 60) << "range";
  EXPECT_EQ(shot->Field6(), 1) << "ignores allies";
  EXPECT_EQ(shot->Field5(), 7) << "splash";
  EXPECT_EQ(shot->Field11(), -1) << "hits at the same time";
  EXPECT_TRUE(shot->Died());
  EXPECT_EQ(shot->Radius(), 0) << "no light";
  EXPECT_EQ(CallsStartingWith(f.calls, "PlaySound"), std::vector<std::string>{"PlaySound zap.wav"});
}

TEST(ShootSkill, ARadiatingSkillLightsTheCaster) {
  for (const bool repeat : {true, false}) {
    Launch f;
    SkillRecord& s = f.Skill(kRangedSkill);
    s.Radiate = true;
    s.MotionRepeat = repeat;
    ShootSkill(f.Ctx(), kRangedSkill, 11, 4, 9, 2, 60, 0, 0, false, 3);
    EXPECT_EQ(f.Shot()->Radius(), 1);
    EXPECT_EQ(f.Shot()->Field6(), 0);
    EXPECT_EQ(Launch::LightPeak(*f.Ctx().Engine.Characters[11]), repeat ? 4 : 2);
  }
}

TEST(ShootSkill, AMissingSkillOrCasterFiresNothing) {
  Launch f;
  ShootSkill(f.Ctx(), 30, 11, 4, 9, 2, 60, 0, 0, false, -1);
  ShootSkill(f.Ctx(), kRangedSkill, 5, 4, 9, 2, 60, 0, 0, false, -1);  // an empty slot
  ShootSkill(f.Ctx(), kRangedSkill, -1, 4, 9, 2, 60, 0, 0, false, -1);
  EXPECT_EQ(f.Ctx().Map.MapLayer->GetBindingSkillsNumber(), 0);
  EXPECT_EQ(f.Shot()->Index(), -1);
  EXPECT_TRUE(CallsStartingWith(f.calls, "PlaySound").empty());
}

}  // namespace
}  // namespace velna::runtime
