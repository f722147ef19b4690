// The player's shots as PrepareSkillShot sets them up, and the hits of the skills in flight
// as ProcessSkills applies them.
#include <gtest/gtest.h>

#include <array>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/world/player_actions.h"
#include "runtime/world/skill_shots.h"
#include "tests/runtime/world/world_fixture.h"

namespace velna::runtime {
namespace {

using testing::CallsStartingWith;
using testing::WorldFixture;
using Calls = std::vector<std::string>;

// Skill 1 and weapon item 2 of weapon type 2, for a player of class 3 at level 1.
struct ShotFixture : WorldFixture {
  // The skill's and the weapon's values differ from each other and from their sums, so a launch
  // value shows where it came from: ranges 6 and 3 give 9 when both count, move intervals 3 and 2
  // give 5.
  ShotFixture() {
    Skill(0).Name = "칼로 공격";
    SkillRecord& s = Skill(1);
    s.Name = "불꽃";
    s.CastTime = 4;
    s.CastTimePerLevel = 10;
    s.MoveInterval = 3;
    s.Range = 6;
    s.ManaCost = 5;
    ItemRecord& w = Item(2);
    w.Name = "활";
    w.WeaponType = 2;
    w.CastSpeed = 5;
    w.SkillMoveInterval = 2;
    w.SkillRange = 3;
    Player().ClassIndex = 3;
    Player().Mana = 20;
  }
  // Writes the entry for class 3 and weapon type 2, the pair the fixture's player and bow use.
  void Mastery(int16_t m) { Ctx().Game.PlayerClasses[3].WeaponMastery[2] = m; }
  const PlayerActionRecord& Action() { return Ctx().Session.MyAction; }
  std::array<int16_t, 7> P() { return Action().P; }
};

TEST(PrepareSkillShot, LaunchValuesBySource) {
  struct Case {
    const char* name;
    uint8_t source;
    int16_t mastery;
    int32_t level;
    std::array<int16_t, 7> p;
  };
  // P holds skill, level, cast time, move interval, range, kind and the number passed in by the
  // caller. For the weapon alone, mastery is taken off its cast speed: 5 + 3 = 8, and 5 - 7 is
  // raised to 0. The level rule does not touch that source, or the 8 would have become 7.2 and
  // then 7. At level 5 the skill alone loses half of 4 and gets 2.
  const Case cases[] = {
      // 4 less 10 % a level: 3.6 rounds to 4; speed 3; range 6; the skill alone.
      {"the skill alone", 0, 0, 1, {1, 1, 4, 3, 6, 1, 9}},
      {"the skill alone at level 5", 0, 0, 5, {1, 5, 2, 3, 6, 1, 9}},
      {"the weapon, mastery -3", 1, -3, 1, {1, 1, 8, 2, 3, 0, 9}},
      {"the weapon, mastery 7 above its speed", 1, 7, 1, {1, 1, 0, 2, 3, 0, 9}},
      // 4 + 5 - 7 = 2, less 10 %: 1.8 rounds to 2; speeds and ranges add up.
      {"the skill through the weapon", 2, 7, 1, {1, 1, 2, 5, 9, 2, 9}},
      // 4 + 5 - 15 = -6 is raised to 0 before the level rule.
      {"the skill through the weapon, mastery 15", 2, 15, 1, {1, 1, 0, 5, 9, 2, 9}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ShotFixture f;
    f.Mastery(k.mastery);
    f.Player().Level = k.level;
    PrepareSkillShot(f.Ctx(), "1", "2", k.source, 9, false);
    EXPECT_EQ(f.Action().Action, kFireAction);
    EXPECT_EQ(f.Action().Queued, -1);
    EXPECT_EQ(f.Action().PlayerSlot, 0);
    EXPECT_EQ(f.P(), k.p);
    EXPECT_EQ(f.Player().Mana, 20) << "no mana asked";
    // The message is built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(f.calls.empty()) << f.calls.front();
  }
}

TEST(PrepareSkillShot, MasteryOfATypeOrClassBeyondTheTablesIsNone) {
  for (const bool bad_class : {false, true}) {
    ShotFixture f;
    // A mastery of 3 is set where a valid class and type would find it, giving 5 - 3 = 2. The
    // expected 5 shows that class 8 and type 11 do not reach it.
    f.Mastery(3);
    if (bad_class) {
      f.Player().ClassIndex = 8;
    } else {
      f.Item(2).WeaponType = 11;
    }
    PrepareSkillShot(f.Ctx(), "1", "2", kShotWeapon, 0, false);
    EXPECT_EQ(f.P()[2], 5) << "cast speed 5 less no mastery";
  }
}

TEST(PrepareSkillShot, ManaIsCheckedAndSpent) {
  struct Case {
    const char* name;
    int32_t mana;
    bool invincible;
    bool fires;
    Calls calls;
    int32_t mana_after;
  };
  // The cost is 5, and having exactly that much is enough. An invincible player keeps the mana and
  // no stat change is logged, though the status panel is still drawn.
  const Case cases[] = {
      {"mana equal to the cost", 5, false, true, {"ChangeStat 3 0", "DrawStatusPanel"}, 0},
      {"one point less", 4, false, false, {"Balloon 마나가 모자랍니다 3 1 3 sound"}, 4},
      {"invincible", 5, true, true, {"DrawStatusPanel"}, 5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ShotFixture f;
    f.Player().Mana = k.mana;
    f.Ctx().Run.Invincible = k.invincible;
    PrepareSkillShot(f.Ctx(), "1", "", kShotSkill, 0, true);
    EXPECT_EQ(f.calls, k.calls);
    EXPECT_EQ(f.Player().Mana, k.mana_after);
    EXPECT_EQ(f.Action().Queued, k.fires ? -1 : 0);
  }
}

// Mana is spent first; a weapon shot that then lacks its weapon is reported and keeps the
// mana spent. Too little mana ends the shot before the weapon is looked at.
TEST(PrepareSkillShot, ManaIsSpentThenAMissingWeaponIsReported) {
  struct Case {
    const char* weapon;
    uint8_t source;
  };
  // Four ways to have no weapon: an empty reference, a number without an item, -1 and a name that
  // is not found. For skills an empty reference or -1 passes silently; here both are reported.
  const Case cases[] = {{"", kShotWeapon}, {"7", kShotThroughWeapon}, {"-1", kShotWeapon}, {"창", kShotWeapon}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.weapon);
    ShotFixture f;
    // The answer has to be lined up before the shot, because the message box asks for it during
    // the call.
    f.h.boxes.Expect(ui::MsgAnswer::Ok);
    PrepareSkillShot(f.Ctx(), "1", k.weapon, k.source, 0, true);
    ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
    EXPECT_EQ(f.h.boxes.Shown()[0].text, std::string("지정된 무기가 없습니다 : ") + k.weapon +
                                             "\r\n\r\n이 스킬을 발사할 수 없습니다 : \"1\"");
    EXPECT_EQ(f.Player().Mana, 15);
    // Just the stat changes are compared, since looking up a weapon by name and drawing the panel
    // are logged as well.
    EXPECT_EQ(CallsStartingWith(f.calls, "ChangeStat"), Calls{"ChangeStat 3 15"});
    EXPECT_EQ(f.Action().Queued, 0);
  }
  ShotFixture f;
  f.Player().Mana = 4;
  PrepareSkillShot(f.Ctx(), "1", "", kShotWeapon, 0, true);
  EXPECT_EQ(f.calls, Calls{"Balloon 마나가 모자랍니다 3 1 3 sound"}) << "no weapon box";
  EXPECT_EQ(f.Action().Queued, 0);
}

TEST(PrepareSkillShot, SkillReferences) {
  struct Case {
    const char* name;
    std::string skill;
    int boxes;
    int16_t fired;  // -1: nothing set up
  };
  // The table holds skills 0 and 1, so 2 is the first number past it. Empty and -1 mean no skill
  // and end without a box, while -4 is reported as an error. The fraction 0.5 is not rounded to a
  // skill either.
  const Case cases[] = {
      {"a number", "1", 0, 1},
      {"a name", "불꽃", 0, 1},
      {"empty", "", 0, -1},
      {"-1", "-1", 0, -1},
      {"a number past the table", "2", 1, -1},
      {"a negative number", "-4", 1, -1},
      {"a fraction", "0.5", 1, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ShotFixture f;
    // Set for all rows, but it matters to the one that gives a name; the numbers are not looked up
    // this way.
    f.found_skill = 1;
    for (int i = 0; i < k.boxes; ++i) f.h.boxes.Expect(ui::MsgAnswer::Ok);
    PrepareSkillShot(f.Ctx(), k.skill, "", kShotSkill, 0, false);
    EXPECT_EQ(f.h.boxes.Shown().size(), static_cast<size_t>(k.boxes));
    if (k.boxes) {
      EXPECT_NE(f.h.boxes.Shown()[0].text.find("스킬이 없습니다 : [" + k.skill + "]"), std::string::npos);
    }
    EXPECT_EQ(f.Action().Queued, k.fired == -1 ? 0 : -1);
    if (k.fired != -1) {
      EXPECT_EQ(f.P()[0], k.fired);
    }
  }
}

TEST(PrepareSkillShot, AWeaponByName) {
  ShotFixture f;
  f.found_item = 2;
  f.Mastery(1);
  PrepareSkillShot(f.Ctx(), "1", "활", kShotWeapon, 0, false);
  EXPECT_EQ(f.calls, Calls{"FindItemIndex 활"});
  // Cast speed 5 less mastery 1, which shows that the name led to the bow, item 2.
  EXPECT_EQ(f.P()[2], 4);
}

TEST(PrepareSkillShot, AnUnknownSourceSetsUpNothingAndSpendsNothing) {
  ShotFixture f;
  // Sources run from 0 to 2. Mana is asked for here, so the empty call log also shows that the
  // source is checked before the mana is spent.
  PrepareSkillShot(f.Ctx(), "1", "2", 3, 0, true);
  EXPECT_TRUE(f.calls.empty());
  EXPECT_EQ(f.Action().Queued, 0);
}

// ------------------------------------------------------------------- skills in flight

// The player (slot 0) at fine (4, 4) with NPC 1 (slot 9) east of it and NPC 4 (slot 12)
// south of it; skills that burst around their caster at once hit what is within 6 cells.
struct FlightFixture : WorldFixture {
  // NPC n stands in character slot n + 8, so slots 9, 11 and 12 are NPCs 1, 3 and 4. Their records
  // have to exist, because a character without one is passed over.
  FlightFixture() {
    Map({"................", "................", "................", "................", "................",
         "................", "................", "................"});
    Add(0, 4, 4);
    for (int32_t n : {1, 3, 4}) Npc(n);
    Add(9, 8, 4);
    Add(11, 24, 12);  // out of reach
    Add(12, 4, 8);
    SkillRecord& s = Skill(2);
    s.HitSound = "boom.wav";
  }
  // A skill of the caster that hits everything around it in the next frame.
  void Burst(int16_t caster, int16_t skill, bool harmless = false, int16_t kind = 1) {
    const std::array<uint8_t, 4> box{2, 2, 2, 2}, none{};
    const std::array<int16_t, 4> hits{};
    // The kind given here comes back as the third number of a DamageNPC call, and the harmless
    // flag keeps the burst from hurting.
    Ctx().Map.MapLayer->AddSkill(caster, skill, true, 1, 0, false, false, none, none, box, box, 0, 0, false, false,
                                 hits, false, false, false, 6, false, kind, 0, 1, 0, harmless);
  }
  // Gives the indexes of the skills that ended in this frame. A single -1 stands for none, so an
  // empty list is not what a test should expect.
  std::vector<int16_t> Process() {
    std::vector<int16_t> finished;
    ProcessSkills(Ctx(), finished);
    return finished;
  }
};

TEST(ProcessSkills, HitsSoundAndHurtByWhoCastThemAndWhoTheyMet) {
  struct Case {
    const char* name;
    int16_t caster;
    bool harmless;
    int16_t splash;
    Calls calls;
  };
  // The hit sound comes before the damage. Caster slot 9 is reported to DamagePlayer as NPC 1,
  // with skill 2 after it. A skill cast by another player makes its sound but does no damage to
  // the player.
  const Case cases[] = {
      {"the player's skill", 0, false, 0, {"PlaySound boom.wav", "DamageNPC 1 2 1 0", "DamageNPC 4 2 1 0"}},
      {"a harmless shot", 0, true, 0, {"PlaySound boom.wav"}},
      {"a splash skill has no hit sound here", 0, false, 3, {"DamageNPC 1 2 1 0", "DamageNPC 4 2 1 0"}},
      {"an NPC's skill on the player", 9, false, 0, {"PlaySound boom.wav", "DamagePlayer 1 2"}},
      {"another player's skill on the player", 3, false, 0, {"PlaySound boom.wav"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    FlightFixture f;
    // Slot 3 is empty in the fixture, so the other player has to be added before it can cast.
    if (k.caster == 3) f.Add(3, 8, 0);
    f.Skill(2).SplashRange = k.splash;
    f.Burst(k.caster, 2, k.harmless);
    EXPECT_EQ(f.Process(), std::vector<int16_t>{0});
    EXPECT_EQ(f.calls, k.calls);
  }
}

TEST(ProcessSkills, ThePlayersSkillPassesOverOtherPlayersAndGoneNpcs) {
  FlightFixture f;
  f.Add(3, 8, 0);   // another player
  f.Add(14, 0, 0);  // NPC 6 has no record
  f.Burst(0, 2);
  f.Process();
  EXPECT_EQ(CallsStartingWith(f.calls, "Damage"), (Calls{"DamageNPC 1 2 1 0", "DamageNPC 4 2 1 0"}));
}

// The highest light radius a character reaches in ten frames.
int PeakRadius(clsCharacters& c) {
  // Starts from the present radius and moves the character on ten frames, so the caller finds it
  // changed afterwards. The cast gives std::max two values of one type.
  int peak = c.Radius();
  for (int i = 0; i < 10; ++i) {
    c.ProcessMovement();
    peak = std::max(peak, static_cast<int>(c.Radius()));
  }
  return peak;
}

TEST(ProcessSkills, ARadiatingHitLightsTheLastNpcItHurt) {
  for (const bool repeat : {false, true}) {
    SCOPED_TRACE(repeat);
    FlightFixture f;
    f.Skill(2).Radiate = true;
    f.Skill(2).MotionRepeat = repeat;
    f.Burst(0, 2, false, 2);
    f.Process();
    EXPECT_EQ(CallsStartingWith(f.calls, "Damage"), (Calls{"DamageNPC 1 2 2 0", "DamageNPC 4 2 2 0"}));
    auto& chars = f.Ctx().Engine.Characters;
    // NPC 4 in slot 12 is hurt after NPC 1, so the light is on it and slot 9 stays dark. A
    // repeating motion doubles the peak from 2 to 4.
    EXPECT_EQ(PeakRadius(*chars[12]), repeat ? 4 : 2);
    EXPECT_EQ(PeakRadius(*chars[9]), 0);
    // Holds because PeakRadius has already run this character's ten frames; checked any earlier,
    // the light could still be on.
    EXPECT_EQ(chars[12]->Radius(), 0) << "it fades out";
  }
}

TEST(ProcessSkills, ADeathThatEntersAnotherMapDropsTheRestOfTheFrame) {
  FlightFixture f;
  f.Ctx().Engine.Characters[12]->ClearMyPos();  // only NPC 1 is within reach
  for (int i = 0; i < 3; ++i) f.Burst(0, 2);
  int damages = 0;
  // Returning true reports that the death led to another map. The second burst does so, and the
  // third is then neither heard nor hurts, which leaves two damages and two sounds.
  f.Ctx().Systems.DamageNPC = [&](RuntimeContext&, int16_t, int16_t, int16_t, bool) { return ++damages == 2; };
  EXPECT_EQ(f.Process(), std::vector<int16_t>{-1}) << "the ended skills were the old map's";
  EXPECT_EQ(damages, 2);
  EXPECT_EQ(CallsStartingWith(f.calls, "PlaySound").size(), 2u);
}

TEST(ProcessSkills, ASkillOutsideTheTableIsPassedOver) {
  FlightFixture f;
  // Skill 40 has no record, so this burst makes no sound and does no damage, yet it is still
  // listed as finished at index 0 and the next burst is handled as usual.
  f.Burst(0, 40);
  f.Burst(0, 2);
  EXPECT_EQ(f.Process(), (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(f.calls, (Calls{"PlaySound boom.wav", "DamageNPC 1 2 1 0", "DamageNPC 4 2 1 0"}));
}

TEST(ProcessSkills, WithoutAMapNothingFinishes) {
  WorldFixture f;
  // Starts with a stale entry to show that the list is replaced, not added to, even when there is
  // no map to go through.
  std::vector<int16_t> finished{3};
  ProcessSkills(f.Ctx(), finished);
  EXPECT_EQ(finished, std::vector<int16_t>{-1});
}

}  // namespace
}  // namespace velna::runtime
