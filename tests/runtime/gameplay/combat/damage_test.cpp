// Hits of skills on the player and on NPCs: defence and resistance, the hit hooks' texts,
// cancel and DAMAGE override, knock-back, sounds, and the NPC's hit mark and its timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/hook_indexes.h"
#include "runtime/gameplay/combat/damage.h"
#include "runtime/world/timers.h"
#include "tests/runtime/gameplay/gameplay_fixture.h"

namespace velna::runtime {
namespace {

using testing::GameplayFixture;

// The gameplay fixture with one NPC (record 0, character 8) named "늑대" at 40/40 HP,
// sounds and status-panel redraws recorded.
struct DamageFixture : GameplayFixture {
  // Sets the starting point for the arithmetic below: a hostile NPC with offense 20 and no
  // defence. The two hit sounds differ, so a recorded name tells which side was hit.
  DamageFixture() {
    RuntimeContext& c = ctx();
    NPCRecord n;
    n.Name = "늑대";
    n.Hostile = true;
    n.Vital = n.CurrentVital = 40;
    n.Offense = 20;
    n.HitSound = "wolfhit.wav";
    c.Map.NPCs = {n};
    c.Map.NPCCount = 1;
    // NPC record 0 belongs to character 8, so the list must reach that index. Slots added here are
    // empty pointers, which is why tests check slot 8 before using it.
    if (c.Engine.Characters.size() < 9) c.Engine.Characters.resize(9);
    P().HitSound = "ouch.wav";
    c.Systems.PlaySound = [this](RuntimeContext&, const std::string& s) { sounds.push_back(s); };
    c.Systems.DrawStatusPanel = [this](RuntimeContext&) { ++panels; };
  }
  NPCRecord& Npc() { return ctx().Map.NPCs[0]; }
  int16_t Skill(uint8_t attribute, int16_t damage = 0, uint8_t per_level = 0, uint8_t weapon = 0) {
    SkillRecord s;
    s.Name = "불꽃";
    s.Attribute = attribute;
    s.Damage = damage;
    s.DamagePerLevel = per_level;
    s.WeaponType = weapon;
    return AddSkill(s);
  }
  // Hook k answers through a double: records its texts, and runs DAMAGE `override` when set.
  void DoubleHook(size_t k, bool cancel, const int32_t* override = nullptr) {
    // 77 is an arbitrary event number; the runtime passes it on as the text "77", by which the
    // double recognises its own event. Other events just succeed.
    ctx().Game.HookEventIndexes[k] = 77;
    ctx().Calls.RunEvent = [this, cancel, override](RuntimeContext& c, const std::string& e, const RunEventArgs& a) {
      if (e != "77") return true;
      hook_texts = a.Params;
      EXPECT_FALSE(c.Combat.DamageOverrideSet) << "cleared before the hook";
      // The pointer is followed only when the hook runs, so the caller's number has to outlive the
      // hit. Null leaves the computed damage in force.
      if (override) {
        c.Combat.DamageOverride = *override;
        c.Combat.DamageOverrideSet = true;
      }
      // An event that returns false cancels the hit.
      return !cancel;
    };
  }
  std::vector<std::string> sounds;
  std::vector<std::string> hook_texts;
  int panels = 0;
};

// Defence and its bonus count only against attribute 0: 20 - 5 - 3 = 12. An element uses its
// resistance instead: 25 per cent leaves 20 - 5 = 15, while zero or less adds half, 20 + 10 = 30.
// A result below zero becomes 1, as with 10 - 25, but 0 against 0 stays 0.
TEST(DamagePlayer, DefenceAndResistanceTable) {
  struct Case {
    const char* name;
    int16_t offense;
    uint8_t attribute;
    int32_t defense, bonus, resist_fire;
    int32_t damage;
  };
  const Case cases[] = {
      {"plain hit through defence", 20, 0, 5, 3, 0, 12},
      {"fire against 25 per cent", 20, 1, 0, 0, 25, 15},
      {"fire against none takes half again", 20, 1, 0, 0, 0, 30},
      {"fire against a negative resistance", 20, 1, 0, 0, -10, 30},
      {"fire against 100 heals, which turns into 1", 20, 1, 0, 0, 100, 1},
      {"fire against 150", 20, 1, 0, 0, 150, 1},
      {"fire against 1 per cent takes off a hundredth", 20, 1, 0, 0, 1, 20},
      {"fire against 100 on an offense of 2 heals 1, which turns into 1", 2, 1, 0, 0, 100, 1},
      {"defence over the offense gives 1", 10, 0, 20, 5, 0, 1},
      {"no offense and no defence gives 0", 0, 0, 0, 0, 0, 0},
      {"an attribute outside the elements is the plain offense", 20, 7, 50, 0, 0, 20},
      {"rounding halves to even: 15 - 3.75", 15, 1, 0, 0, 25, 11},
      {"ice ignores the fire resistance", 20, 2, 9, 0, 90, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row puts the player back at 50 HP, the base of the expected value.
    DamageFixture f;
    f.Npc().Offense = c.offense;
    f.P().Defense = c.defense;
    f.P().DefenseBonus = c.bonus;
    f.P().ResistFire = static_cast<int16_t>(c.resist_fire);
    const int16_t k = f.Skill(c.attribute);
    DamagePlayer(f.ctx(), 0, k);
    EXPECT_EQ(f.P().Vital, 50 - c.damage);
    // The sound depends on the damage dealt, so the row with 0 expects silence although the status
    // panel is still redrawn.
    EXPECT_EQ(f.sounds, c.damage ? std::vector<std::string>{"ouch.wav"} : std::vector<std::string>{});
    EXPECT_GE(f.panels, 1);
  }
}

TEST(DamagePlayer, HookSeesTheHitAndMayCancelOrReplaceIt) {
  {
    DamageFixture f;
    f.P().Defense = 8;
    f.DoubleHook(hook::kHitTaken, false);
    DamagePlayer(f.ctx(), 0, f.Skill(0));
    // The third text is the damage, 20 - 8 = 12, and the sixth the HP it would leave, 50 - 12 =
    // 38. Numbers that are not negative carry a leading space in place of the sign.
    EXPECT_EQ(f.hook_texts, (std::vector<std::string>{"늑대", " 8", " 12", "불꽃", " 0", " 38", "", "", "", ""}));
    EXPECT_EQ(f.P().Vital, 38);
  }
  {
    SCOPED_TRACE("cancel");
    DamageFixture f;
    f.DoubleHook(hook::kHitTaken, true);
    DamagePlayer(f.ctx(), 0, f.Skill(0));
    EXPECT_EQ(f.P().Vital, 50);
    EXPECT_TRUE(f.sounds.empty());
    // A cancelled hit ends before the panel is redrawn, unlike a hit of 0, which still redraws it.
    EXPECT_EQ(f.panels, 0);
  }
  {
    SCOPED_TRACE("DAMAGE 0: no HP change, no sound");
    DamageFixture f;
    const int32_t zero = 0;
    f.DoubleHook(hook::kHitTaken, false, &zero);
    DamagePlayer(f.ctx(), 0, f.Skill(0));
    EXPECT_EQ(f.P().Vital, 50);
    // The computed damage was 20, so the silence shows that the sound is decided after the
    // override.
    EXPECT_TRUE(f.sounds.empty());
  }
  {
    SCOPED_TRACE("a negative DAMAGE heals up to the maximum");
    DamageFixture f;
    const int32_t heal = -80;
    f.DoubleHook(hook::kHitTaken, false, &heal);
    DamagePlayer(f.ctx(), 0, f.Skill(0));
    // 50 + 80 would be 130; the maximum of 100 stops it.
    EXPECT_EQ(f.P().Vital, 100);
  }
}

// A hook's DAMAGE holds for its own hit only: the next hit's hook starts without it.
TEST(DamagePlayer, ADamageOverrideHoldsForItsOwnHitOnly) {
  DamageFixture f;
  f.P().Defense = 8;
  const int16_t k = f.Skill(0);
  const int32_t five = 5;
  f.DoubleHook(hook::kHitTaken, false, &five);
  DamagePlayer(f.ctx(), 0, k);
  EXPECT_EQ(f.P().Vital, 45);
  // This second double sets no override, so the rule counts again: 20 - 8 = 12 takes 45 to 33. A
  // leftover 5 would give 40.
  f.DoubleHook(hook::kHitTaken, false);
  DamagePlayer(f.ctx(), 0, k);
  EXPECT_EQ(f.P().Vital, 33);
}

// Half again of a large offense passes 16 bits: the hit is cut to 32767.
TEST(DamagePlayer, AHitBeyondSixteenBitsIsCutTo32767) {
  DamageFixture f;
  f.Npc().Offense = 30000;
  const int32_t one = 1;  // the player lives on
  f.DoubleHook(hook::kHitTaken, false, &one);
  DamagePlayer(f.ctx(), 0, f.Skill(1));
  ASSERT_GE(f.hook_texts.size(), 6u);
  // 30000 and half again is 45000, cut before the hook sees it. The override of 1 then replaces it
  // for the actual HP change.
  EXPECT_EQ(f.hook_texts[2], " 32767");
  EXPECT_EQ(f.hook_texts[5], "-32717") << "HP 50 less the hit";
  EXPECT_EQ(f.P().Vital, 49);
}

// A knock-back skill pushes the player it hit five cells back from its facing.
TEST(DamagePlayer, AKnockBackSkillPushesThePlayer) {
  for (const bool knock_back : {true, false}) {
    SCOPED_TRACE(knock_back ? "knock-back" : "plain");
    DamageFixture f;
    clsCharacters& me = *f.ctx().Engine.Characters[0];
    me.Direction(4);
    const int16_t k = f.Skill(0);
    f.ctx().Game.Skills[static_cast<size_t>(k)].KnockBack = knock_back;
    DamagePlayer(f.ctx(), 0, k);
    // The player faces east, so back means towards smaller x: 40 - 5 = 35. The plain skill is the
    // control, showing that a hit alone moves nobody.
    EXPECT_EQ(me.X(), knock_back ? 35 : 40);
    EXPECT_EQ(me.Y(), 24);
  }
}

TEST(DamagePlayer, InvincibleAndUnknownCasterOrSkillDoNothing) {
  DamageFixture f;
  const int16_t k = f.Skill(0);
  f.ctx().Run.Invincible = true;
  DamagePlayer(f.ctx(), 0, k);
  // Cleared before the next calls, which would otherwise do nothing because of invincibility and
  // not because of their bad indexes.
  f.ctx().Run.Invincible = false;
  // With a single NPC record, 1 is the first caster index past the end; -1 below tries the other
  // side.
  DamagePlayer(f.ctx(), 1, k);
  DamagePlayer(f.ctx(), 0, 5);
  DamagePlayer(f.ctx(), -1, k);
  EXPECT_EQ(f.P().Vital, 50);
  EXPECT_TRUE(f.sounds.empty());
  EXPECT_EQ(f.panels, 0);
}

// The element rows start from 13 and ignore defence: half again is 19.5, rounded to 20, and 40 per
// cent resisted leaves 7.8, rounded to 8. The other rows subtract defence once from the whole sum,
// so both sources give 13 + 13 - 3 = 23, and a result below zero becomes 1.
TEST(DamageNPC, SourceDefenceAndResistanceTable) {
  struct Case {
    const char* name;
    uint8_t attribute, weapon_type;
    // Chooses between weapon, skill and both, but only for a skill with a weapon type; with type 0
    // the skill's own damage counts even in mode 0.
    int16_t mode;
    // Numbered one lower than the skill's attribute: resistance 0 answers fire, which is attribute
    // 1 on a skill, and resistance 1 answers ice.
    uint8_t resist_attribute, resist_value;
    int16_t defense;
    int32_t damage;
  };
  // Player level 5 (fixture) but here 3; skill 10 + 10 % a level = 13; weapon 7 + 2 + 4 = 13.
  const Case cases[] = {
      {"fire on an ice resister takes half again", 1, 0, 0, 1, 40, 50, 20},
      {"fire on a fire resister", 1, 0, 0, 0, 40, 50, 8},
      {"fire without a resistance value; defence does not apply", 1, 0, 0, 2, 0, 50, 13},
      {"fire on a full fire resister heals, which turns into 1", 1, 0, 1, 0, 100, 0, 1},
      {"plain skill minus defence", 0, 0, 0, 0, 0, 3, 10},
      {"weapon mode 0: the weapon", 0, 1, 0, 0, 0, 3, 10},
      {"weapon mode 0 under a higher defence gives 1", 0, 1, 0, 0, 0, 99, 1},
      {"weapon mode 2: both", 0, 1, 2, 0, 0, 3, 23},
      {"weapon mode 1: the skill", 0, 1, 1, 0, 0, 0, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DamageFixture f;
    f.P().Level = 3;
    f.P().Offense = 7;
    f.P().OffenseBonus = 2;
    ItemRecord sword;
    sword.Name = "검";
    sword.DamageBonus = 4;
    // The player refers to the weapon by its index in the item table, so the item has to be added
    // first.
    f.P().WeaponItem = f.AddItem(sword);
    f.Npc().ResistAttribute = c.resist_attribute;
    f.Npc().ResistValue = c.resist_value;
    f.Npc().Defense = c.defense;
    const int16_t k = f.Skill(c.attribute, 10, 10, c.weapon_type);
    EXPECT_FALSE(DamageNPC(f.ctx(), 0, k, c.mode, false));
    EXPECT_EQ(f.Npc().CurrentVital, 40 - c.damage);
    EXPECT_EQ(f.sounds, std::vector<std::string>{"wolfhit.wav"});
  }
}

// Fire on an ice resister, another element than the one resisted, takes half again: 100
// becomes 150.
TEST(DamageNPC, AnotherElementTakesHalfAgain) {
  DamageFixture f;
  // Raised from 40 so that the hit of 150 leaves a remainder that shows its exact size.
  f.Npc().Vital = f.Npc().CurrentVital = 1000;
  f.Npc().ResistAttribute = 1;
  f.Npc().ResistValue = 40;
  DamageNPC(f.ctx(), 0, f.Skill(1, 100), 0, false);
  EXPECT_EQ(f.Npc().CurrentVital, 850);
}

// Half again of a large hit passes 16 bits: it is cut to 32767, never wrapped into a heal.
TEST(DamageNPC, AHitBeyondSixteenBitsIsCutTo32767) {
  DamageFixture f;
  f.Npc().Vital = f.Npc().CurrentVital = 1000;
  f.Npc().ResistAttribute = 1;
  f.Npc().ResistValue = 40;
  // 45000 wrapped into 16 bits would be -20536, a heal. The quiet call keeps the NPC from dying,
  // so the HP may stand at -31767 and be compared exactly.
  DamageNPC(f.ctx(), 0, f.Skill(1, 30000), 1, true);
  EXPECT_EQ(f.Npc().CurrentVital, 1000 - 32767);
}

TEST(DamageNPC, WeaponOutsideTheItemTableAddsNothing) {
  DamageFixture f;
  f.P().Offense = 9;
  // An index past the item table must be skipped, not read. Only the offense of 9 is left, and 40
  // - 9 = 31.
  f.P().WeaponItem = 12;
  DamageNPC(f.ctx(), 0, f.Skill(0, 0, 0, 1), 0, false);
  EXPECT_EQ(f.Npc().CurrentVital, 31);
}

TEST(DamageNPC, PeacefulNpcsAndCancelledHooksAreUntouched) {
  {
    DamageFixture f;
    f.Npc().Hostile = false;
    EXPECT_FALSE(DamageNPC(f.ctx(), 0, f.Skill(0, 10), 1, false));
    EXPECT_EQ(f.Npc().CurrentVital, 40);
  }
  {
    DamageFixture f;
    f.DoubleHook(hook::kHit, true);
    EXPECT_FALSE(DamageNPC(f.ctx(), 0, f.Skill(0, 10), 1, false));
    EXPECT_EQ(f.Npc().CurrentVital, 40);
    EXPECT_TRUE(f.sounds.empty());
    // Slot 8 may still be empty here, since a cancelled hit need not put a character there; either
    // way no mark may show.
    EXPECT_FALSE(f.ctx().Engine.Characters[8] && f.ctx().Engine.Characters[8]->VisibleCharMark());
  }
}

TEST(DamageNPC, HookTextsAndDamageZeroStillMarks) {
  DamageFixture f;
  f.Npc().Defense = 4;
  const int32_t zero = 0;
  f.DoubleHook(hook::kHit, false, &zero);
  EXPECT_FALSE(DamageNPC(f.ctx(), 0, f.Skill(0, 10), 1, false));
  // The hook is told the computed values, 10 - 4 = 6 and 40 - 6 = 34, although its own override
  // then makes the hit 0.
  EXPECT_EQ(f.hook_texts, (std::vector<std::string>{"늑대", " 8", " 6", "불꽃", " 0", " 34", "", "", "", ""}));
  EXPECT_EQ(f.Npc().CurrentVital, 40);
  EXPECT_TRUE(f.sounds.empty()) << "no damage, no hit sound";
  ASSERT_TRUE(f.ctx().Engine.Characters[8]);
  EXPECT_TRUE(f.ctx().Engine.Characters[8]->VisibleCharMark());
}

TEST(DamageNPC, QuietSkipsTheHookAndCannotKill) {
  DamageFixture f;
  f.Npc().CurrentVital = 5;
  // This double would cancel the hit, so HP falling to 0 proves that the quiet call never asked
  // it.
  f.DoubleHook(hook::kHit, true);
  EXPECT_FALSE(DamageNPC(f.ctx(), 0, f.Skill(0, 5), 1, true));
  EXPECT_TRUE(f.hook_texts.empty());
  EXPECT_EQ(f.Npc().CurrentVital, 0);
  ASSERT_TRUE(f.ctx().Engine.Characters[8]);
  EXPECT_FALSE(f.ctx().Engine.Characters[8]->Died());
}

// A knock-back skill pushes the NPC it hit five cells back from its facing; the player who
// cast it stays where it stands.
TEST(DamageNPC, AKnockBackSkillPushesTheHitNpc) {
  for (const bool knock_back : {true, false}) {
    SCOPED_TRACE(knock_back ? "knock-back" : "plain");
    DamageFixture f;
    auto& characters = f.ctx().Engine.Characters;
    characters[8] = std::make_unique<clsCharacters>(f.ctx().Engine);
    clsCharacters& wolf = *characters[8];
    wolf.Initialize("늑대", "", f.ctx().Map.MapLayer.get(), 60, 24, f.char_sheet.get(), true, 4, 4, 2, 6, 8);
    wolf.Direction(4);
    // The count is 9 so that the layer's characters include the wolf in slot 8, which is filled
    // just before.
    f.ctx().Map.MapLayer->SetBindingCharacters(9, characters);
    const int16_t k = f.Skill(0, 10);
    f.ctx().Game.Skills[static_cast<size_t>(k)].KnockBack = knock_back;
    EXPECT_FALSE(DamageNPC(f.ctx(), 0, k, 1, false));
    // The wolf faces east and is pushed west, from 60 to 55, still well short of the player at 40.
    EXPECT_EQ(wolf.X(), knock_back ? 55 : 60);
    EXPECT_EQ(wolf.Y(), 24);
    EXPECT_EQ(characters[0]->X(), 40);
    EXPECT_EQ(characters[0]->Y(), 24);
    EXPECT_EQ(f.Npc().CurrentVital, 30);
  }
}

// A hit of 0 on a player at full HP changes HP once, to the same value: the change hook runs
// once, no clamp follows.
TEST(DamagePlayer, AtExactlyTheMaximumTheChangeHookRunsOnce) {
  DamageFixture f;
  f.P().Vital = 100;
  f.Npc().Offense = 0;
  // The event appends to the counter's old text, so a second run would leave a second bracket. The
  // last two values are the HP before and after the change, both 100.
  f.Hook(7, "SETCNT P0, %P0[%1|%2|%3|%4]");
  DamagePlayer(f.ctx(), 0, f.Skill(0));
  EXPECT_EQ(f.P().Vital, 100);
  EXPECT_EQ(f.ctx().Game.GlobalCounters[0], "[ 1| 0| 100| 100]");
}

TEST(NPCHit, MarkTimerIs57FramesThenCutTo3) {
  DamageFixture f;
  EXPECT_FALSE(NPCHit(f.ctx(), 0, 3, false));
  clsCharacters& c = *f.ctx().Engine.Characters[8];
  EXPECT_TRUE(c.VisibleCharMark());
  // The field holds the timer's index plus one, with 0 for no timer. Checking it first keeps the
  // subtraction below from producing a huge index.
  ASSERT_GT(c.Field15(), 0);
  const size_t timer = static_cast<size_t>(c.Field15() - 1);
  EXPECT_EQ(f.ctx().Game.Timers[timer].Kind, kHitMarkTimer);
  EXPECT_EQ(f.ctx().Game.Timers[timer].Count, 57);
  EXPECT_EQ(f.ctx().Game.Timers[timer].Param, 8);
  // Stands for a mark that has been running for a while; the second hit must shorten this same
  // timer to 3, not start another or return to 57.
  f.ctx().Game.Timers[timer].Count = 40;
  EXPECT_FALSE(NPCHit(f.ctx(), 0, 3, false));
  EXPECT_EQ(c.Field15(), static_cast<int16_t>(timer + 1)) << "the same timer";
  EXPECT_EQ(f.ctx().Game.Timers[timer].Count, 3);
  // Both hits of 3 count, whatever the timer does: 40 - 3 - 3 = 34.
  EXPECT_EQ(f.Npc().CurrentVital, 34);
}

TEST(NPCHit, AnNpcLeftAtOneHpLives) {
  DamageFixture f;
  EXPECT_FALSE(NPCHit(f.ctx(), 0, 39, false));
  // 40 - 39 leaves 1, the lowest HP at which the NPC is still alive, so it gets the ordinary hit
  // sound and no death.
  EXPECT_EQ(f.Npc().CurrentVital, 1);
  EXPECT_EQ(f.sounds, std::vector<std::string>{"wolfhit.wav"});
  ASSERT_TRUE(f.ctx().Engine.Characters[8]);
  EXPECT_FALSE(f.ctx().Engine.Characters[8]->Died());
}

TEST(NPCHit, HealsUpToTheMaximumWithoutSoundAndSaturates) {
  DamageFixture f;
  // A negative hit is a heal; 40 + 30 is held at the maximum of 40.
  NPCHit(f.ctx(), 0, -30, false);
  EXPECT_EQ(f.Npc().CurrentVital, 40);
  EXPECT_TRUE(f.sounds.empty());
  // -32000 - 32000 would be -64000, beyond 16 bits, so the HP stops at -32768 and does not wrap
  // round to a positive value. The quiet call keeps death out of it.
  f.Npc().CurrentVital = -32000;
  NPCHit(f.ctx(), 0, 32000, true);
  EXPECT_EQ(f.Npc().CurrentVital, -32768);
  EXPECT_FALSE(NPCHit(f.ctx(), 3, 1, false)) << "no such NPC";
}

}  // namespace
}  // namespace velna::runtime
