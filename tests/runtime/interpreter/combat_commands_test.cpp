// SETHOSTILE, SHOTSKILL, KILLHIM, REBIRTH and DAMAGE: the shots' numbers for the player and
// NPCs, kills with and without sound, the first-entry rule, revival, the hit hook's override,
// and the entries that are faults of the event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/hook_indexes.h"
#include "runtime/world/player_actions.h"
#include "tests/runtime/interpreter/game_commands_fixture.h"

namespace velna::runtime {
namespace {

using testing::GameCommandsFixture;
using ShotRows = std::vector<std::string>;

// The skill 찌르기 (index 1) flies 3 and reaches 6 and costs 5 mana; NPC 0 (slot 8) is of
// level 4 and attacks every 20, NPC 1 (slot 9) of level 7 every 90000 (beyond 16 bits).
struct ShotCommandFixture : GameCommandsFixture {
  ShotCommandFixture() {
    SkillRecord& s = ctx().Game.Skills[1];
    s.MoveInterval = 3;
    s.Range = 6;
    s.ManaCost = 5;
    Npc(0, "A");
    Record(0).Level = 4;
    Record(0).AttackInterval = 20;
    Npc(1, "B", 60, 40);
    Record(1).Level = 7;
    Record(1).AttackInterval = 90000;
  }
};

TEST(SetHostile, ReadsATruthValue) {
  for (const auto& [flag, on] : {std::pair{"TRUE", true}, {"false", false}, {"1", true}, {"0", false}}) {
    SCOPED_TRACE(flag);
    GameCommandsFixture f;
    f.ctx().Game.BattleMode = !on;
    EXPECT_TRUE(f.RunLines({std::string("SETHOSTILE ") + flag}));
    EXPECT_EQ(f.ctx().Game.BattleMode, on);
  }
}

TEST(ShotSkill, TheNumbersOfEachShot) {
  const struct {
    const char* line;
    ShotRows shots;
  } cases[] = {
      // skill caster level delay speed range kind ally die motion
      {"SHOTSKILL 0, 찌르기, TRUE", {"1 0 5 0 3 6 0 0 die -1"}},
      {"SHOTSKILL 8, 찌르기, TRUE", {"1 8 4 20 3 6 0 0 die -1"}},
      {"SHOTSKILL 8, 찌르기, TRUE, , 3", {"1 8 4 20 3 6 0 255 live -1"}},
      {"SHOTSKILL 8, 찌르기, TRUE, , 4", {"1 8 4 20 3 6 0 0 die -1"}},
      {"SHOTSKILL A;0, 찌르기, TRUE", {"1 8 4 20 3 6 0 0 die -1", "1 0 5 0 3 6 0 0 die -1"}},
      {"SHOTSKILL 8, 찌르기", {"1 8 4 20 3 6 0 0 die -1"}},  // waits for the shots: none fly
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    ShotCommandFixture f;
    EXPECT_TRUE(f.RunLines({k.line}));
    EXPECT_EQ(f.shots, k.shots);
    EXPECT_EQ(f.ctx().Session.MyAction.Action, 0) << "nothing goes through the player's preparation";
  }
}

// Modes "1" to "3" go through the player's own preparation, which pays mana only when asked;
// any other mode prepares a harmless skill shot and pays nothing.
TEST(ShotSkill, ThePlayersPreparation) {
  const struct {
    const char* line;
    int16_t harmless;
    int32_t mana;
  } cases[] = {
      {"SHOTSKILL 0, 찌르기, TRUE, , 1", 0, 20},
      {"SHOTSKILL 0, 찌르기, TRUE, , 1, TRUE", 0, 15},
      {"SHOTSKILL 0, 찌르기, TRUE, , 4, TRUE", -1, 20},
      {"SHOTSKILL 0, 찌르기, TRUE, , 01, TRUE", -1, 20},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    ShotCommandFixture f;
    EXPECT_TRUE(f.RunLines({k.line}));
    EXPECT_TRUE(f.shots.empty());
    const PlayerActionRecord& a = f.ctx().Session.MyAction;
    EXPECT_EQ(a.Action, kFireAction);
    EXPECT_EQ(a.P[0], 1);
    EXPECT_EQ(a.P[6], k.harmless);
    EXPECT_EQ(f.P().Mana, k.mana);
  }
}

TEST(ShotSkill, AnUnknownSkillIsReportedAndSkillZeroFires) {
  ShotCommandFixture f;
  f.ExpectBoxes(1);
  EXPECT_TRUE(f.RunLines({"SHOTSKILL 8, 없는 기술, TRUE"}));
  EXPECT_NE(f.LastBox().find("[없는 기술]"), std::string::npos);
  EXPECT_EQ(f.shots, ShotRows{"0 8 4 20 0 0 0 0 die -1"});
}

TEST(ShotSkill, FaultsAfterTheEntriesBefore) {
  const struct {
    const char* line;
    size_t shots;
    const char* fault;
  } cases[] = {
      {"SHOTSKILL 8;3, 찌르기, TRUE", 1, "9 - Subscript out of range"},
      {"SHOTSKILL 9, 찌르기, TRUE", 0, "6 - Overflow"},  // an attack interval beyond 16 bits
      {"SHOTSKILL 8, 찌르기, TRUE, , x", 0, "13 - Type mismatch"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    ShotCommandFixture f;
    f.ExpectFault();
    f.RunLines({k.line, "SETCNT L1, after"});
    EXPECT_EQ(f.shots.size(), k.shots);
    EXPECT_NE(f.LastBox().find(k.fault), std::string::npos) << f.LastBox();
    EXPECT_EQ(f.ctx().Map.LocalCounters[1], "") << "the event ends";
  }
  ShotCommandFixture f;
  f.P().Level = 300;
  f.ExpectFault();
  f.RunLines({"SHOTSKILL 0, 찌르기, TRUE"});
  EXPECT_NE(f.LastBox().find("6 - Overflow"), std::string::npos) << "the player's level as a byte";
}

// NPC 0 dies with its sound (unless quiet) and gives its money; the body of a short sheet vanishes.
TEST(KillHim, KillsWithOrWithoutSound) {
  const struct {
    const char* line;
    bool sound;
    bool visible;
    bool waits;  // the wait for the death clears Field2 again
  } cases[] = {
      {"KILLHIM 8", true, false, true},
      {"KILLHIM 8, TRUE", true, false, false},
      {"KILLHIM 8, FALSE, TRUE", false, true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    GameCommandsFixture f;
    clsCharacters& a = f.Npc(0, "A");
    f.Record(0).DeathSound = "die.wav";
    a.Field16(true);
    EXPECT_TRUE(f.RunLines({k.line}));
    clsCharacters& dead = f.Slot(8);
    EXPECT_TRUE(dead.Died());
    EXPECT_EQ(dead.Visible(), k.visible);
    EXPECT_EQ(dead.Field2(), !k.waits);
    EXPECT_FALSE(dead.Field16());
    EXPECT_EQ(f.ctx().Game.Money, 10) << "the rewards of the kill";
    EXPECT_EQ(f.Sounds() == std::vector<std::string>{"die.wav"}, k.sound) << ::testing::PrintToString(f.Sounds());
  }
}

TEST(KillHim, TheDeadAndAListBeginningWithThePlayerAreLeftAlone) {
  GameCommandsFixture f;
  f.Npc(0, "A");
  f.Npc(1, "B", 60, 40);
  f.Slot(9).Died(true);
  EXPECT_TRUE(f.RunLines({"KILLHIM 0;8", "KILLHIM 9"}));
  EXPECT_FALSE(f.Slot(8).Died());
  EXPECT_FALSE(f.Slot(9).Field2()) << "not put in the wait list";
  EXPECT_EQ(f.ctx().Game.Money, 0);
  EXPECT_TRUE(f.LogLines().empty());
}

TEST(KillHim, APlayerSlotAfterAnNpcIsAFaultAndTheNpcStaysDead) {
  GameCommandsFixture f;
  f.Npc(0, "A");
  f.Npc(1, "B", 60, 40);
  f.ExpectFault();
  f.RunLines({"KILLHIM 9;3", "SETCNT L1, after"});
  EXPECT_NE(f.LastBox().find("9 - Subscript out of range"), std::string::npos) << f.LastBox();
  EXPECT_TRUE(f.Slot(9).Died());
  EXPECT_FALSE(f.Slot(8).Died());
  EXPECT_EQ(f.ctx().Map.LocalCounters[1], "");
  for (const char* line : {"KILLHIM 8;0", "KILLHIM 1"}) {
    SCOPED_TRACE(line);
    f.ExpectFault();
    f.RunLines({line});
    EXPECT_NE(f.LastBox().find("9 - Subscript out of range"), std::string::npos);
  }
  EXPECT_TRUE(f.Slot(8).Died()) << "killed before the 0 that is not first";
}

TEST(Rebirth, HealsAndStandsUpDeadAndLiving) {
  GameCommandsFixture f;
  f.Npc(0, "A");
  f.Npc(1, "B", 60, 40);
  f.Record(0).MoveType = 3;
  f.Record(0).SkipRate = 2;
  f.Record(1).CurrentVital = 5;
  EXPECT_TRUE(f.RunLines({"KILLHIM 8", "REBIRTH 8;9"}));
  clsCharacters& a = f.Slot(8);
  EXPECT_FALSE(a.Died());
  EXPECT_TRUE(a.Visible());
  EXPECT_EQ(a.MoveType(), 3);
  EXPECT_EQ(a.SkipRate(), 2);
  EXPECT_EQ(a.CurrentAnimationIndex(), -1);
  EXPECT_EQ(f.Record(0).CurrentVital, 40);
  EXPECT_EQ(f.Record(1).CurrentVital, 40) << "a living NPC is healed too";
  f.ExpectFault();
  f.RunLines({"REBIRTH 7"});
  EXPECT_NE(f.LastBox().find("9 - Subscript out of range"), std::string::npos);
}

// The hit hook sees the damage and DAMAGE replaces it; 0 makes the hit do nothing.
TEST(Damage, ReplacesTheDamageOfTheHitInsideItsHook) {
  const struct {
    const char* hook;
    int16_t vital;
  } cases[] = {{"DAMAGE 0", 30}, {"DAMAGE 12", 18}, {"DAMAGE -5", 35}, {"SETCNT L1, %3", 29}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.hook);
    GameCommandsFixture f;
    f.Npc(0, "A").Visible(true);
    f.Record(0).CurrentVital = 30;
    f.Hook(hook::kHit, k.hook);
    EXPECT_FALSE(f.ctx().Systems.DamageNPC(f.ctx(), 0, 0, 1, false));
    EXPECT_EQ(f.Record(0).CurrentVital, k.vital);
  }
}

TEST(Damage, OutsideAHookOnlyStoresTheValue) {
  GameCommandsFixture f;
  EXPECT_TRUE(f.RunLines({"DAMAGE 7"}));
  EXPECT_EQ(f.ctx().Combat.DamageOverride, 7);
  EXPECT_TRUE(f.ctx().Combat.DamageOverrideSet);
  f.ExpectFault();
  f.RunLines({"DAMAGE 40000"});
  EXPECT_NE(f.LastBox().find("6 - Overflow"), std::string::npos);
}

}  // namespace
}  // namespace velna::runtime
