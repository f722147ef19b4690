// The player's numbered stats 0 to 41, the change hook's texts and veto, the byte and 16-bit
// limits, the NPC stats, and the death check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/hook_indexes.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/interpreter/script_fault.h"
#include "tests/runtime/gameplay/gameplay_fixture.h"

namespace velna::runtime {
namespace {

using testing::GameplayFixture;

// A player whose every stat field holds a value of its own.
void FillDistinct(PlayerRecord& p) {
  p.FaceIndex = 3;
  p.Vital = 50;
  // Base and bonus are set apart so the totals can be told from the bases: 100 + 20 gives a total
  // maximum HP of 120, and 40 + 5 gives a total maximum MP of 45.
  p.MaxVital = 100;
  p.VitalBonus = 20;
  p.Mana = 30;
  p.MaxMana = 40;
  p.ManaBonus = 5;
  p.Offense = 11;
  p.OffenseBonus = 2;
  p.Defense = 12;
  p.DefenseBonus = 4;
  p.ResistFire = 7;
  p.ResistIce = 8;
  p.ResistLightning = 9;
  p.Sight = 3;
  p.SightBonus = 2;
  p.ExpRemaining = 321;
  p.Level = 5;
  // Stat 22 reads the table entry at the player's level, so the index here must stay equal to
  // Level.
  p.ExpTable[5] = 555;
  p.BonusPoints = 6;
  p.VitalPerLevel = 24;
  p.ManaPerLevel = 25;
  p.OffensePerLevel = 26;
  p.DefensePerLevel = 27;
  p.WeaponSkill = 28;
  p.ReadySkillIndex = 29;
  p.WeaponItem = 30;
  p.Kills = 31;
  // The masteries are stats 32 to 41, so slot i holds the value expected of stat 32 + i: slot 0
  // reads 100 and slot 9 reads 109.
  for (size_t i = 0; i < p.WeaponMastery.size(); ++i) p.WeaponMastery[i] = static_cast<int16_t>(100 + i);
}

TEST(GetStat, EveryNumberReadsItsField) {
  GameplayFixture f;
  FillDistinct(f.P());
  // The position in this list is the stat number. Stats 2, 4, 5, 6 and 10 are totals of base and
  // bonus (offense 11 + 2 = 13, defense 12 + 4 = 16, sight 3 + 2 = 5); 11 to 15 are the same five
  // bases alone, and 16 to 20 their bonuses.
  const std::vector<int16_t> expected = {3,   50,  120, 30,  45,  13,  16,  7,   8,   9,   5,   100, 40,  11,
                                         12,  3,   20,  5,   2,   4,   2,   321, 555, 6,   24,  25,  26,  27,
                                         28,  29,  30,  31,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
  ASSERT_EQ(expected.size(), 42u);
  for (int16_t stat = 0; stat < 42; ++stat) {
    // No field holds -999, so a GetStat that returned true without writing the value would show up
    // here.
    int16_t v = -999;
    EXPECT_TRUE(GetStat(f.ctx(), stat, v)) << stat;
    EXPECT_EQ(v, expected[static_cast<size_t>(stat)]) << "stat " << stat;
  }
  // -1 and 42 are the first numbers past either end of the table. GetStat must refuse them and
  // leave the caller's variable as it was.
  for (int16_t stat : {-1, 42, 100}) {
    int16_t v = -999;
    EXPECT_FALSE(GetStat(f.ctx(), stat, v)) << stat;
    EXPECT_EQ(v, -999) << "left alone";
  }
}

TEST(GetStat, WideFieldsSaturateAndLevelsOutsideTheTableReadZero) {
  GameplayFixture f;
  PlayerRecord& p = f.P();
  p.Kills = 40000;
  p.MaxVital = 32767;
  p.VitalBonus = 100;
  p.ExpRemaining = -70000;
  p.Level = 300;
  // Level 300 must read as 0. A lookup that pulled the level back to 255 instead would find this 9
  // and fail the test.
  p.ExpTable[255] = 9;
  // Wide values stop at the 16-bit limits rather than wrap: 40000 kills read 32767, 32767 + 100
  // total maximum HP reads 32767, and experience -70000 reads -32768.
  const struct {
    int16_t stat;
    int16_t value;
  } cases[] = {{31, 32767}, {2, 32767}, {21, -32768}, {22, 0}};
  for (const auto& c : cases) {
    int16_t v = 0;
    ASSERT_TRUE(GetStat(f.ctx(), c.stat, v));
    EXPECT_EQ(v, c.value) << c.stat;
  }
}

// What ChangeStat(stat, value) writes, read back through a field; the hook's four texts, or
// "" when the stat has no hook.
struct ChangeCase {
  const char* name;
  int16_t stat;
  // Wider than 16 bits, so a case can hand ChangeStat a number beyond the range a script value can
  // keep.
  int32_t value;
  // Returns 64 bits so that fields of different widths compare with one expected type.
  std::function<int64_t(const PlayerRecord&)> field;
  int64_t expected;
  // The four texts are the stat number, the change, the old value and the requested value. Numbers
  // that are not negative carry a leading space, so HP 50 to 70 gives "[ 1| 20| 50| 70]".
  const char* hook;
};

TEST(ChangeStat, EveryNumberWritesItsFieldAndReportsTheHooksNumber) {
  // The hook sees the request before any limit: HP 9999 is reported whole, then stored as 120.
  // Base and bonus stats are reported under the number of their total, with the total as the old
  // value. Setting base maximum HP to 90 therefore reports stat 2 and 90 - 120 = -30, and setting
  // the HP bonus to 30 reports 30 - 120 = -90, although only the bonus field is written.
  const ChangeCase cases[] = {
      {"face", 0, 9, [](const PlayerRecord& p) { return p.FaceIndex; }, 9, ""},
      {"HP", 1, 70, [](const PlayerRecord& p) { return p.Vital; }, 70, "[ 1| 20| 50| 70]"},
      {"HP below 0", 1, -5, [](const PlayerRecord& p) { return p.Vital; }, 0, "[ 1|-55| 50|-5]"},
      {"HP over the total maximum", 1, 9999, [](const PlayerRecord& p) { return p.Vital; }, 120,
       "[ 1| 9949| 50| 9999]"},
      {"total max HP writes the base", 2, 110, [](const PlayerRecord& p) { return p.MaxVital; }, 110,
       "[ 2|-10| 120| 110]"},
      {"MP", 3, 44, [](const PlayerRecord& p) { return p.Mana; }, 44, "[ 3| 14| 30| 44]"},
      {"MP over the total maximum", 3, 90, [](const PlayerRecord& p) { return p.Mana; }, 45, "[ 3| 60| 30| 90]"},
      {"total max MP", 4, 60, [](const PlayerRecord& p) { return p.MaxMana; }, 60, "[ 4| 15| 45| 60]"},
      {"offense", 5, 20, [](const PlayerRecord& p) { return p.Offense; }, 20, "[ 5| 7| 13| 20]"},
      {"defense", 6, 1, [](const PlayerRecord& p) { return p.Defense; }, 1, "[ 6|-15| 16| 1]"},
      {"fire", 7, 50, [](const PlayerRecord& p) { return p.ResistFire; }, 50, "[ 7| 43| 7| 50]"},
      {"ice", 8, -3, [](const PlayerRecord& p) { return p.ResistIce; }, -3, "[ 8|-11| 8|-3]"},
      {"lightning", 9, 9, [](const PlayerRecord& p) { return p.ResistLightning; }, 9, "[ 9| 0| 9| 9]"},
      {"sight", 10, 6, [](const PlayerRecord& p) { return p.Sight; }, 6, ""},
      {"base max HP", 11, 90, [](const PlayerRecord& p) { return p.MaxVital; }, 90, "[ 2|-30| 120| 90]"},
      {"base max MP", 12, 41, [](const PlayerRecord& p) { return p.MaxMana; }, 41, "[ 4|-4| 45| 41]"},
      {"base offense", 13, 14, [](const PlayerRecord& p) { return p.Offense; }, 14, "[ 5| 1| 13| 14]"},
      {"base defense", 14, 15, [](const PlayerRecord& p) { return p.Defense; }, 15, "[ 6|-1| 16| 15]"},
      {"base sight", 15, 4, [](const PlayerRecord& p) { return p.Sight; }, 4, ""},
      {"HP bonus reports the total", 16, 30, [](const PlayerRecord& p) { return p.VitalBonus; }, 30,
       "[ 2|-90| 120| 30]"},
      {"MP bonus", 17, 1, [](const PlayerRecord& p) { return p.ManaBonus; }, 1, "[ 4|-44| 45| 1]"},
      {"offense bonus", 18, 3, [](const PlayerRecord& p) { return p.OffenseBonus; }, 3, "[ 5|-10| 13| 3]"},
      {"defense bonus", 19, 5, [](const PlayerRecord& p) { return p.DefenseBonus; }, 5, "[ 6|-11| 16| 5]"},
      {"sight bonus", 20, 4, [](const PlayerRecord& p) { return p.SightBonus; }, 4, "[ 10|-1| 5| 4]"},
      {"experience", 21, 77, [](const PlayerRecord& p) { return p.ExpRemaining; }, 77, ""},
      {"experience of the level", 22, 66, [](const PlayerRecord& p) { return p.ExpTable[5]; }, 66, ""},
      {"bonus points", 23, 2, [](const PlayerRecord& p) { return p.BonusPoints; }, 2, ""},
      {"HP per level", 24, 1, [](const PlayerRecord& p) { return p.VitalPerLevel; }, 1, ""},
      {"MP per level", 25, 2, [](const PlayerRecord& p) { return p.ManaPerLevel; }, 2, ""},
      {"offense per level", 26, 3, [](const PlayerRecord& p) { return p.OffensePerLevel; }, 3, ""},
      {"defense per level", 27, 4, [](const PlayerRecord& p) { return p.DefensePerLevel; }, 4, ""},
      {"weapon skill", 28, 5, [](const PlayerRecord& p) { return p.WeaponSkill; }, 5, ""},
      {"ready skill", 29, 6, [](const PlayerRecord& p) { return p.ReadySkillIndex; }, 6, ""},
      {"weapon item", 30, 7, [](const PlayerRecord& p) { return p.WeaponItem; }, 7, ""},
      {"kills", 31, 8, [](const PlayerRecord& p) { return p.Kills; }, 8, ""},
      {"mastery 0", 32, 9, [](const PlayerRecord& p) { return p.WeaponMastery[0]; }, 9, ""},
      {"mastery 9", 41, 10, [](const PlayerRecord& p) { return p.WeaponMastery[9]; }, 10, ""},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each case keeps the counter text and the changed fields of one case out
    // of the next.
    GameplayFixture f;
    FillDistinct(f.P());
    // The text begins with the counter's own earlier content, so a hook that ran twice for one
    // change would leave two bracketed groups and fail the comparison below.
    f.Hook(hook::kChange, "SETCNT P0, %P0[%1|%2|%3|%4]");
    int panels = 0;
    f.ctx().Systems.DrawStatusPanel = [&panels](RuntimeContext&) { ++panels; };
    EXPECT_TRUE(ChangeStat(f.ctx(), c.stat, c.value));
    EXPECT_EQ(c.field(f.P()), c.expected);
    EXPECT_EQ(f.ctx().Game.GlobalCounters[0], c.hook);
    EXPECT_EQ(panels, 1) << "the panels are redrawn";
  }
}

TEST(ChangeStat, NumbersOutsideTheTableChangeAndDrawNothing) {
  GameplayFixture f;
  int panels = 0;
  f.ctx().Systems.DrawStatusPanel = [&panels](RuntimeContext&) { ++panels; };
  EXPECT_FALSE(ChangeStat(f.ctx(), 42, 1));
  EXPECT_FALSE(ChangeStat(f.ctx(), -1, 1));
  // A refused number must return before the redraw; this differs from a vetoed change, which still
  // redraws.
  EXPECT_EQ(panels, 0);
}

TEST(ChangeStat, MaximumBelowOneSetsMaximumAndCurrentToOne) {
  GameplayFixture f;
  FillDistinct(f.P());
  // The bonus of 5 would still allow a total of 6, yet current MP drops from 30 to 1. The current
  // value is set to 1 outright and is not merely capped at the new total.
  ChangeStat(f.ctx(), 4, 0);
  EXPECT_EQ(f.P().MaxMana, 1);
  EXPECT_EQ(f.P().Mana, 1);
  EXPECT_EQ(f.P().Vital, 50) << "HP untouched";
  // Base maximum HP follows the same rule: with the bonus of 20 a cap alone would leave 21, but
  // both fields end at 1.
  ChangeStat(f.ctx(), 11, -4);
  EXPECT_EQ(f.P().MaxVital, 1);
  EXPECT_EQ(f.P().Vital, 1);
}

TEST(ChangeStat, AVetoKeepsTheStatButRedrawsThePanels) {
  GameplayFixture f;
  FillDistinct(f.P());
  f.Hook(hook::kChange, "CANCEL");
  int panels = 0;
  f.ctx().Systems.DrawStatusPanel = [&panels](RuntimeContext&) { ++panels; };
  // A vetoed change still returns true, because the result says whether the stat number exists and
  // not whether the value was written. The list has eleven stats, each with a hook, which gives
  // the eleven redraws counted below.
  for (int16_t stat : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 20}) EXPECT_TRUE(ChangeStat(f.ctx(), stat, 1)) << stat;
  const PlayerRecord& p = f.P();
  EXPECT_EQ(p.Vital, 50);
  EXPECT_EQ(p.MaxVital, 100);
  EXPECT_EQ(p.Mana, 30);
  EXPECT_EQ(p.Offense, 11);
  EXPECT_EQ(p.ResistIce, 8);
  EXPECT_EQ(p.VitalBonus, 20);
  EXPECT_EQ(p.SightBonus, 2);
  EXPECT_EQ(panels, 11);
  // Stat 10 writes the base sight without asking the hook, so CANCEL cannot stop it. The sight
  // bonus, stat 20, does ask and was kept above.
  ChangeStat(f.ctx(), 10, 9);
  EXPECT_EQ(p.Sight, 9) << "sight has no hook";
}

TEST(ChangeStat, InvincibleLowersHpAndMpPastAVetoButNeverRaisesThem) {
  GameplayFixture f;
  FillDistinct(f.P());
  f.Hook(hook::kChange, "CANCEL");
  f.ctx().Run.Invincible = true;
  // Lowering HP from 50 to 10 goes through although the hook cancels, because Invincible is set.
  ChangeStat(f.ctx(), 1, 10);
  EXPECT_EQ(f.P().Vital, 10);
  // Raising is still subject to the veto, so HP stays at the 10 left by the call before. The two
  // MP calls below repeat the pair with 5 and 40.
  ChangeStat(f.ctx(), 1, 90);
  EXPECT_EQ(f.P().Vital, 10);
  ChangeStat(f.ctx(), 3, 5);
  EXPECT_EQ(f.P().Mana, 5);
  ChangeStat(f.ctx(), 3, 40);
  EXPECT_EQ(f.P().Mana, 5);
}

TEST(ChangeStat, AHookThatChangesTheStatItselfIsOverwrittenByTheOuterValue) {
  GameplayFixture f;
  FillDistinct(f.P());
  // The empty hook gives ChangeStat an event to run; the RunEvent replacement below plays the part
  // of its script.
  f.Hook(hook::kChange, "");
  std::vector<std::string> seen;
  // Params[3] is the requested value as text, with the leading space of a number that is not
  // negative. Comparing with " 70" lets only the outer run make the nested change; without that
  // test the hook would call itself without end.
  f.ctx().Calls.RunEvent = [&seen](RuntimeContext& ctx, const std::string&, const RunEventArgs& a) {
    seen.push_back(a.Params[3]);
    // The hook's own change (as SETSTAT would make it) runs the hook again.
    if (a.Params[3] == " 70") ChangeStat(ctx, 1, 99);
    return true;
  };
  ChangeStat(f.ctx(), 1, 70);
  // The order is outer hook, nested hook, nested write of 99, then outer write of 70. The outer
  // call keeps the value it was given and does not read the field again after the hook.
  EXPECT_EQ(seen, (std::vector<std::string>{" 70", " 99"}));
  EXPECT_EQ(f.P().Vital, 70);
}

// The cap on HP and MP is the maximum after the hook: a hook that raises or lowers the
// maximum (as SETSTAT 11 or 12 inside it would) moves the cap of the outer change.
TEST(ChangeStat, HpAndMpAreCappedAtTheMaximumTheHookLeft) {
  const struct {
    const char* name;
    int16_t stat;
    // The base maximum that the hook changes while the outer HP or MP change is waiting.
    int16_t max_stat;
    int16_t new_max;
    int16_t value;
    int32_t expected;
  } cases[] = {
      {"hook raises max HP", 1, 11, 200, 150, 150},
      {"hook lowers max HP", 1, 11, 30, 90, 50},
      {"hook raises max MP", 3, 12, 200, 150, 150},
      {"hook lowers max MP", 3, 12, 10, 30, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameplayFixture f;
    FillDistinct(f.P());
    f.Hook(hook::kChange, "");
    f.ctx().Calls.RunEvent = [&c](RuntimeContext& ctx, const std::string&, const RunEventArgs& a) {
      // The nested change runs this hook again, but reports stat 2 or 4 and not 1 or 3, so the
      // test is false there and the nesting ends after one level.
      if (a.Params[0] == " " + std::to_string(c.stat)) ChangeStat(ctx, c.max_stat, c.new_max);
      return true;
    };
    ChangeStat(f.ctx(), c.stat, c.value);
    EXPECT_EQ(c.stat == 1 ? f.P().Vital : f.P().Mana, c.expected);
  }
}

TEST(ChangeStat, ByteStatsAndTheLightRadiusKeepTo0To255) {
  GameplayFixture f;
  FillDistinct(f.P());
  ChangeStat(f.ctx(), 15, 300);
  EXPECT_EQ(f.P().Sight, 255);
  EXPECT_EQ(f.ctx().Engine.Characters[0]->Radius(), 255) << "255 + 2 clamps";
  // A negative bonus is stored as 0, which also matters for the next check: sight 7 with no bonus
  // gives a radius of exactly 7.
  ChangeStat(f.ctx(), 20, -5);
  EXPECT_EQ(f.P().SightBonus, 0);
  ChangeStat(f.ctx(), 10, 7);
  EXPECT_EQ(f.ctx().Engine.Characters[0]->Radius(), 7);
  // 100000 is held at the 16-bit limit before it is stored, although Kills itself can hold more,
  // as the 40000 in the GetStat test shows.
  ChangeStat(f.ctx(), 31, 100000);
  EXPECT_EQ(f.P().Kills, 32767) << "the value is 16-bit";
}

TEST(NPCStats, ReadAndWriteTheNpcTable) {
  GameplayFixture f;
  NPCRecord n;
  n.CurrentVital = 30;
  n.Vital = 40;
  n.Offense = 5;
  n.Defense = 6;
  // An NPC has one resistance, and this attribute says which of stats 7 to 9 reaches it. With 1 it
  // is stat 8; reads and writes through 7 and 9 succeed but touch nothing.
  n.ResistAttribute = 1;
  n.ResistValue = 25;
  n.LightRadius = 4;
  n.Experience = 70000;
  n.SkillIndex = 2;
  n.MoveType = 3;
  n.SkipRate = 2;
  n.Hostile = true;
  n.Money = 12;
  n.Level = 9;
  n.AttackInterval = 45;
  n.Range = 8;
  n.MoveInterval = 7;
  // The filled record sits at index 1 behind a blank one, so a lookup that ignored the index would
  // read the blank record's values.
  f.ctx().Map.NPCs = {NPCRecord{}, n};
  f.ctx().Map.NPCCount = 2;
  const struct {
    int16_t stat;
    int16_t get;
    // Some values are out of range on purpose: a resistance of 300 is stored as 255 and a light
    // radius of -2 as 0.
    int16_t set;
    std::function<int64_t(const NPCRecord&)> field;
    int64_t after;
  } cases[] = {
      {2, 40, 50, [](const NPCRecord& r) { return r.Vital; }, 50},
      {5, 5, 9, [](const NPCRecord& r) { return r.Offense; }, 9},
      {6, 6, 1, [](const NPCRecord& r) { return r.Defense; }, 1},
      {7, -1, 90, [](const NPCRecord& r) { return r.ResistValue; }, 25},
      {8, 25, 300, [](const NPCRecord& r) { return r.ResistValue; }, 255},
      {9, -1, 90, [](const NPCRecord& r) { return r.ResistValue; }, 25},
      {10, 4, -2, [](const NPCRecord& r) { return r.LightRadius; }, 0},
      {21, 32767, 5, [](const NPCRecord& r) { return r.Experience; }, 5},
      {28, 2, 3, [](const NPCRecord& r) { return r.SkillIndex; }, 3},
      {32, 3, 1, [](const NPCRecord& r) { return r.MoveType; }, 1},
      {33, 2, 4, [](const NPCRecord& r) { return r.SkipRate; }, 4},
      {34, -1, 0, [](const NPCRecord& r) { return static_cast<bool>(r.Hostile); }, 0},
      {35, 12, 13, [](const NPCRecord& r) { return r.Money; }, 13},
      {36, 9, 10, [](const NPCRecord& r) { return r.Level; }, 10},
      {37, 45, 50, [](const NPCRecord& r) { return r.AttackInterval; }, 50},
      {38, 8, 2, [](const NPCRecord& r) { return r.Range; }, 2},
      {39, 7, 3, [](const NPCRecord& r) { return r.MoveInterval; }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stat);
    // Restores the record before each case, since the case before has written to it.
    f.ctx().Map.NPCs[1] = n;
    int16_t v = -1;
    EXPECT_TRUE(GetNPCStat(f.ctx(), 1, c.stat, v));
    EXPECT_EQ(v, c.get) << "-1: another attribute leaves the value";
    EXPECT_TRUE(SetNPCStat(f.ctx(), 1, c.stat, c.set));
    EXPECT_EQ(c.field(f.ctx().Map.NPCs[1]), c.after);
  }
  // Numbers without an NPC stat make both calls return false. That is milder than a bad NPC index,
  // which throws ScriptFault below.
  for (int16_t stat : {0, 3, 4, 11, 20, 22, 31, 40, -1}) {
    int16_t v = 77;
    EXPECT_FALSE(GetNPCStat(f.ctx(), 1, stat, v)) << stat;
    EXPECT_FALSE(SetNPCStat(f.ctx(), 1, stat, 1)) << stat;
    EXPECT_EQ(v, 77);
  }
  int16_t ignored = 0;
  // With two records the valid indexes are 0 and 1, so 2 is the first one past the end.
  EXPECT_THROW(GetNPCStat(f.ctx(), 2, 1, ignored), ScriptFault) << "past the records";
  EXPECT_THROW(SetNPCStat(f.ctx(), -1, 2, 0), ScriptFault);
}

TEST(NPCStats, SettingHpIsAHitThatCanKill) {
  GameplayFixture f;
  NPCRecord n;
  n.CurrentVital = 30;
  f.ctx().Map.NPCs = {n};
  std::vector<std::string> hits;
  // The stub only records the hit and leaves CurrentVital at 30, so both calls below compute their
  // damage from 30.
  f.ctx().Systems.NPCHit = [&hits](RuntimeContext&, int16_t npc, int16_t damage, bool no_kill) {
    hits.push_back(std::to_string(npc) + " " + std::to_string(damage) + (no_kill ? " no kill" : " kill"));
    return false;
  };
  EXPECT_TRUE(SetNPCStat(f.ctx(), 0, 1, 0));
  // Damage is current HP minus the requested HP: 30 - 0 = 30 for the first call and 30 - 40 = -10
  // here, so raising HP is passed on as a negative hit. Both calls let the hit kill.
  EXPECT_TRUE(SetNPCStat(f.ctx(), 0, 1, 40));
  EXPECT_EQ(hits, (std::vector<std::string>{"0 30 kill", "0 -10 kill"}));
}

// The death check: what a player at HP `vital` meets, with or without a death event.
struct DeathCase {
  const char* name;
  int32_t vital;
  // The event's script text; "heal" is a marker that the test swaps for a RunEvent of its own.
  const char* death_event;  // nullptr: none
  int32_t vital_after;
  // True when the death goes through, which means the sound, the pause and the menu are all
  // expected.
  bool menu;
};

TEST(CheckPlayerHP, DeathWithAndWithoutAnEvent) {
  // After a death event HP decides what follows. An event that leaves it at -3 still ends in the
  // menu, CANCEL lifts it to 0 and skips the menu, and a heal to 25 skips it too. HP above the
  // total maximum is cut without any death: 150 becomes 120.
  const DeathCase cases[] = {
      {"alive", 30, "SETCNT P0, ran", 30, false},
      {"over the maximum comes down", 150, nullptr, 120, false},
      {"no event: sound, pause, menu", 0, nullptr, 0, true},
      {"an event that does nothing", -3, "SETCNT P0, ran", -3, true},
      {"CANCEL keeps the player alive at 0", -3, "CANCEL", 0, false},
      {"an event that heals", 0, "heal", 25, false},
  };
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameplayFixture f;
    f.P().VitalBonus = 20;
    f.P().Vital = c.vital;
    f.P().DeathSound = "die.wav";
    if (c.death_event) {
      f.PublicEvent("죽음", c.death_event);
      // The death event is found by name, so this text must match the one given to PublicEvent.
      f.ctx().Game.GameInfo.StartPosition.DeathEvent = "죽음";
    }
    // The fallback to "" is needed because building a std::string from a null pointer is
    // undefined.
    if (std::string(c.death_event ? c.death_event : "") == "heal") {
      // What a healing script does (SETSTAT belongs to a later part).
      f.ctx().Calls.RunEvent = [](RuntimeContext& ctx, const std::string&, const RunEventArgs&) {
        // The flag must be set while the event runs and cleared again once CheckPlayerHP returns,
        // which is checked below for each case.
        EXPECT_TRUE(ctx.Entry.DeathEventRunning);
        ChangeStat(ctx, 1, 25);
        return true;
      };
    }
    // Sound and menu share one list so that their order is checked too: the sound comes first, and
    // the game is already paused when the menu opens.
    std::vector<std::string> calls;
    f.ctx().Systems.PlaySound = [&calls](RuntimeContext&, const std::string& s) { calls.push_back("sound " + s); };
    f.ctx().Interface.OpenGameMenu = [&calls](RuntimeContext& ctx, int16_t flag, int16_t item) {
      calls.push_back("menu " + std::to_string(flag) + " " + std::to_string(item) +
                      (ctx.Run.Paused ? " paused" : ""));
    };
    CheckPlayerHP(f.ctx());
    EXPECT_EQ(f.P().Vital, c.vital_after);
    EXPECT_FALSE(f.ctx().Entry.DeathEventRunning);
    if (c.menu)
      EXPECT_EQ(calls, (std::vector<std::string>{"sound die.wav", "menu 1 0 paused"}));
    else
      EXPECT_TRUE(calls.empty());
  }
}

TEST(ResetScreenEffects, ClearsTheEffectsAndGivesTheLetterboxRowsBack) {
  GameplayFixture f;
  RuntimeContext& c = f.ctx();
  // LetterboxOn is the flag that makes the reset touch the map layer's clip; the other two are
  // simply cleared.
  c.Layers.MainSkinHidden = c.Layers.PanelsHidden = c.Layers.LetterboxOn = true;
  c.Ui.BalloonTimer = 4;
  c.Ui.BalloonShown = c.Ui.VisualSceneShown = c.Ui.BalloonHidden = true;
  // A clip as the letterbox leaves it: it starts at row 80 and is 380 rows high. The reset must
  // bring it back to row 0 and the full 480.
  c.Map.MapLayer->ClipY(80);
  c.Map.MapLayer->ClipHeight(380);
  ResetScreenEffects(c);
  EXPECT_FALSE(c.Layers.MainSkinHidden || c.Layers.PanelsHidden || c.Layers.LetterboxOn);
  EXPECT_FALSE(c.Ui.BalloonShown || c.Ui.VisualSceneShown);
  EXPECT_EQ(c.Ui.BalloonTimer, 0);
  EXPECT_TRUE(c.Ui.BalloonHidden) << "kept";
  EXPECT_EQ(c.Map.MapLayer->ClipY(), 0);
  EXPECT_EQ(c.Map.MapLayer->ClipHeight(), 480);
  // The first call cleared LetterboxOn, so this one must not give the rows back a second time,
  // which would move the clip above row 0.
  ResetScreenEffects(c);
  EXPECT_EQ(c.Map.MapLayer->ClipY(), 0) << "only the letterbox gives rows back";
}

}  // namespace
}  // namespace velna::runtime
