// Kills of NPCs: the death event's cancel, heal and map change, the body, the rewards and
// their experience rule, random loot by mode on a scripted random source, and the level-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/hook_indexes.h"
#include "runtime/gameplay/combat/damage.h"
#include "runtime/gameplay/combat/kills_and_loot.h"
#include "tests/runtime/gameplay/gameplay_fixture.h"

namespace velna::runtime {
namespace {

using testing::GameplayFixture;

// One hostile NPC (record 0, character 8) of level 5 worth 100 experience and 30 money, and
// three loot items "약초", "검", "방패" (numbers 0 to 2, sounds "get0.wav" ..). The player is
// at level 5 with 1000 experience to go.
struct KillFixture : GameplayFixture {
  // Record i belongs to character i + 8, so Characters needs nine entries for record 0. Sounds and
  // balloons are collected instead of played or shown, which lets a test check their order and
  // count; a pickup is recognised by its item's sound.
  KillFixture() {
    RuntimeContext& c = ctx();
    NPCRecord n;
    n.Name = "늑대";
    n.Hostile = true;
    n.Vital = n.CurrentVital = 40;
    n.Level = 5;
    n.Experience = 100;
    n.Money = 30;
    n.ImageLine = 1;
    n.DeathSound = "die.wav";
    c.Map.NPCs = {n};
    c.Map.NPCCount = 1;
    if (c.Engine.Characters.size() < 9) c.Engine.Characters.resize(9);
    c.Engine.Characters[8] = std::make_unique<clsCharacters>(c.Engine);
    c.Engine.Characters[8]->Visible(true);
    for (const char* name : {"약초", "검", "방패"}) {
      ItemRecord item;
      item.Name = name;
      // The list's size before the item is added serves as its number, so the sound name tells
      // which item was picked up.
      item.ItemSound = "get" + std::to_string(c.Game.Items.size()) + ".wav";
      AddItem(item);
    }
    P().ExpRemaining = 1000;
    // Entry l holds 100 * l, so the value read for level 6 is 600, easy to tell from the starting
    // 1000.
    for (size_t l = 0; l < P().ExpTable.size(); ++l) P().ExpTable[l] = static_cast<int32_t>(100 * l);
    c.Systems.PlaySound = [this](RuntimeContext&, const std::string& s) { sounds.push_back(s); };
    c.Systems.ShowBalloonMessage = [this](RuntimeContext&, const std::string& t, int16_t, uint8_t, uint8_t, bool) {
      balloons.push_back(t);
    };
  }
  // Looked up afresh on each call, because a death event may clear or replace the records and a
  // kept reference would dangle.
  NPCRecord& Npc() { return ctx().Map.NPCs[0]; }
  clsCharacters& Body() { return *ctx().Engine.Characters[8]; }
  // The death event answers through a double that may heal, cancel or enter a map.
  void DeathEvent(bool cancel, int16_t heal_to, bool enter_map) {
    // A heal_to of 0 leaves the vital as it is, and cancel makes the event return false. The
    // arguments are captured by value, since the callback outlives this call.
    Npc().DeathEvent = "죽음";
    ctx().Calls.RunEvent = [=, this](RuntimeContext& c, const std::string& e, const RunEventArgs& a) {
      if (e != "죽음") return true;
      EXPECT_EQ(a.Me, " 8") << "a number handed to a script: a leading blank";
      ++death_events;
      if (heal_to) c.Map.NPCs[0].CurrentVital = heal_to;
      // Entering a map is imitated by a raised entry count and an emptied record list, so reading
      // record 0 after the event would be out of range.
      if (enter_map) {
        ++c.Entry.EntryCount;
        c.Map.NPCs.clear();
        c.Map.NPCCount = 0;
      }
      return !cancel;
    };
  }
  std::vector<std::string> sounds;
  std::vector<std::string> balloons;
  int death_events = 0;
};

// The NPC is level 5 and worth 100. A player at or below that level gets all of it, one level
// above gets 50 and four levels above gets 12. Money does not shrink with the level.
TEST(KillCharacter, ExperienceByLevelDifference) {
  struct Case {
    int32_t player_level;
    int32_t left;
  };
  for (const Case& c : {Case{9, 1000 - 12}, Case{5, 900}, Case{1, 900}, Case{6, 1000 - 50}}) {
    SCOPED_TRACE(c.player_level);
    KillFixture f;
    f.P().Level = c.player_level;
    EXPECT_FALSE(KillCharacter(f.ctx(), 0, false, false, false));
    EXPECT_EQ(f.P().ExpRemaining, c.left);
    EXPECT_EQ(f.ctx().Game.Money, 30);
    EXPECT_EQ(f.P().Kills, 1);
    EXPECT_TRUE(f.Body().Died());
    EXPECT_FALSE(f.Body().Visible()) << "a small image: the body disappears";
    EXPECT_FALSE(f.Body().VisibleCharMark());
    EXPECT_EQ(f.sounds, std::vector<std::string>{"die.wav"});
  }
}

// Only ImageLine in the record and the last flag of the call differ from the plain kill. Sound,
// disappearance and the kill count fall away, while the experience is still paid.
TEST(KillCharacter, SilentKeepsTheBodyAndNeverAttackingNpcsAreNotCounted) {
  KillFixture f;
  f.Npc().ImageLine = 0;
  EXPECT_FALSE(KillCharacter(f.ctx(), 0, false, false, true));
  EXPECT_TRUE(f.Body().Died());
  EXPECT_TRUE(f.Body().Visible());
  EXPECT_TRUE(f.sounds.empty());
  EXPECT_EQ(f.P().Kills, 0);
  EXPECT_EQ(f.P().ExpRemaining, 900);
}

// The first two draws set the distances in x and y, the last two their signs. In the first case
// 0.9 gives 2 and 0.5 gives 1, then 0.9 keeps the plus and 0.2 flips, hence +2, -1. A held body
// must not draw at all, or later scripted draws would shift.
TEST(KillCharacter, TallBodyPlaysLineTwoAndIsNudgedByFourDraws) {
  struct Case {
    const char* name;
    bool hold;
    std::vector<double> draws;
    int32_t dx, dy;
  };
  const Case cases[] = {
      {"+2, -1", false, {0.9, 0.5, 0.9, 0.2}, 2, -1},
      {"-1, +0", false, {0.5, 0.1, 0.1, 0.9}, -1, 0},
      {"held in place", true, {0.9, 0.9, 0.9, 0.9}, 0, 0},
      // A sign draw of 0.4 is Int(0.8 + 1) = 1, a flip; 0.6 is Int(1.2 + 1) = 2, none.
      {"-2, +2: a sign draw below one half flips", false, {0.9, 0.9, 0.4, 0.6}, -2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KillFixture f;
    clsCharacters& body = f.Body();
    // The sheet makes the image tall enough for the body to stay visible; the fixture's character
    // without one disappears on death.
    auto sheet = f.Solid(64, 192, GameplayFixture::kPanelBack);
    body.SetCharImage(sheet.get());
    body.X(10);
    body.Y(20);
    f.random = ScriptedRandom(c.draws);
    EXPECT_FALSE(KillCharacter(f.ctx(), 0, true, c.hold, false));
    EXPECT_EQ(f.random.Draws(), c.hold ? 0u : 4u);
    EXPECT_EQ(body.X(), 10 + c.dx);
    EXPECT_EQ(body.Y(), 20 + c.dy);
    EXPECT_TRUE(body.Visible());
    EXPECT_TRUE(body.Died());
    EXPECT_EQ(body.SpecAniFrames(), (std::vector<int32_t>{32, 33, 34, 35, 36})) << "line 2, frames 0 to 4";
    EXPECT_EQ(body.SpecAniEndPause(), 0);
    // The sheet is declared after the fixture and so is destroyed first; the character has to let
    // go of it before that.
    body.SetCharImage(nullptr);
  }
}

// The event's return value, the vital it leaves and a map change each decide something different:
// a false return stops the rewards and the death, a positive vital stops only the death, and a new
// map turns the result of KillCharacter true.
TEST(KillCharacter, DeathEventsCancelHealOrMoveTheGame) {
  {
    SCOPED_TRACE("cancel: lives on, no rewards");
    KillFixture f;
    f.Npc().CurrentVital = 0;
    f.DeathEvent(true, 0, false);
    EXPECT_FALSE(KillCharacter(f.ctx(), 0, false, false, false));
    EXPECT_EQ(f.death_events, 1);
    EXPECT_EQ(f.P().ExpRemaining, 1000);
    EXPECT_EQ(f.ctx().Game.Money, 0);
    EXPECT_FALSE(f.Body().Died());
  }
  {
    SCOPED_TRACE("heal: rewards, lives on");
    KillFixture f;
    f.DeathEvent(false, 5, false);
    EXPECT_FALSE(KillCharacter(f.ctx(), 0, false, false, false));
    EXPECT_EQ(f.P().ExpRemaining, 900);
    EXPECT_EQ(f.ctx().Game.Money, 30);
    EXPECT_FALSE(f.Body().Died());
  }
  {
    SCOPED_TRACE("another map: rewards from the old record, result true");
    KillFixture f;
    f.DeathEvent(false, 0, true);
    EXPECT_TRUE(KillCharacter(f.ctx(), 0, false, false, false));
    // The record is gone by now, so these rewards can only come from values taken before the event
    // ran.
    EXPECT_EQ(f.P().ExpRemaining, 900);
    EXPECT_EQ(f.ctx().Game.Money, 30);
  }
  {
    SCOPED_TRACE("a plain death event: rewards once");
    KillFixture f;
    f.Npc().CurrentVital = 0;
    f.DeathEvent(false, 0, false);
    EXPECT_FALSE(KillCharacter(f.ctx(), 0, false, false, false));
    EXPECT_EQ(f.P().ExpRemaining, 900);
    EXPECT_TRUE(f.Body().Died());
    f.Npc().DeathEvent.clear();
  }
}

// One is the lowest living value, so this pins the boundary: a comparison that took 1 for dead
// would fail here, while the heal to 5 would still pass.
TEST(KillCharacter, ADeathEventThatHealsToExactlyOneHpKeepsTheNpcAlive) {
  KillFixture f;
  f.Npc().CurrentVital = 0;
  f.DeathEvent(false, 1, false);
  EXPECT_FALSE(KillCharacter(f.ctx(), 0, false, false, false));
  EXPECT_EQ(f.Npc().CurrentVital, 1);
  EXPECT_FALSE(f.Body().Died());
  EXPECT_TRUE(f.sounds.empty()) << "no death sound";
  EXPECT_EQ(f.P().ExpRemaining, 900) << "the rewards come all the same";
}

// A death event that kills the character itself leaves nothing more to do: no second death,
// no death sound, the rewards once.
TEST(KillCharacter, ADeathEventThatKillsTheCharacterItselfEndsIt) {
  // The body gets a tall sheet so that a nudge or a death animation would be possible; without it
  // the checks for their absence would prove little.
  KillFixture f;
  f.Npc().CurrentVital = 0;
  f.Npc().DeathEvent = "죽음";
  auto sheet = f.Solid(64, 192, GameplayFixture::kPanelBack);
  f.Body().SetCharImage(sheet.get());
  f.ctx().Calls.RunEvent = [&f](RuntimeContext& c, const std::string& e, const RunEventArgs&) {
    if (e == "죽음") c.Engine.Characters[8]->KillMe();
    return true;
  };
  f.random = ScriptedRandom({0.9});
  EXPECT_FALSE(KillCharacter(f.ctx(), 0, false, false, false));
  EXPECT_TRUE(f.Body().Died());
  EXPECT_TRUE(f.sounds.empty());
  EXPECT_EQ(f.random.Draws(), 0u) << "the body is not nudged";
  EXPECT_TRUE(f.Body().SpecAniFrames().empty()) << "no death animation";
  EXPECT_EQ(f.P().ExpRemaining, 900);
  EXPECT_EQ(f.ctx().Game.Money, 30);
  f.Body().SetCharImage(nullptr);
}

// The hit that kills: when its death event entered another map, the NPC of the same number
// there gets no hit mark.
TEST(NPCHit, NoHitMarkOnTheNewMapsNpcAfterADeathEventChangedTheMap) {
  // The hit of 40 takes the whole vital, so the event runs inside NPCHit. The event puts a fresh
  // record and character under the same numbers, so a late write to record 0 or character 8 would
  // land on the wrong NPC and show in the checks below.
  KillFixture f;
  f.Npc().DeathEvent = "죽음";
  f.ctx().Calls.RunEvent = [](RuntimeContext& c, const std::string& e, const RunEventArgs&) {
    if (e != "죽음") return true;
    ++c.Entry.EntryCount;
    NPCRecord other;
    other.Name = "박쥐";
    other.Vital = other.CurrentVital = 12;
    c.Map.NPCs = {other};
    c.Map.NPCCount = 1;
    c.Engine.Characters[8] = std::make_unique<clsCharacters>(c.Engine);
    return true;
  };
  // Counted before the hit, so that a mark timer started for the new character would show as a
  // difference.
  const size_t timers = f.ctx().Game.Timers.size();
  EXPECT_TRUE(NPCHit(f.ctx(), 0, 40, false));
  const clsCharacters& there = *f.ctx().Engine.Characters[8];
  EXPECT_FALSE(there.VisibleCharMark());
  EXPECT_EQ(there.Field15(), 0) << "no mark timer";
  EXPECT_EQ(f.ctx().Game.Timers.size(), timers);
  EXPECT_EQ(f.ctx().Map.NPCs[0].CurrentVital, 12);
  EXPECT_EQ(f.P().ExpRemaining, 900) << "the rewards of the old map's NPC";
}

// 5 - 5 leaves exactly 0, which already counts as dead. A direct KillCharacter leaves no mark, so
// the visible one here comes from the hit.
TEST(NPCHit, FiveHpHitForFiveDiesThroughKillCharacter) {
  KillFixture f;
  f.Npc().CurrentVital = 5;
  EXPECT_FALSE(NPCHit(f.ctx(), 0, 5, false));
  EXPECT_TRUE(f.Body().Died());
  EXPECT_EQ(f.P().ExpRemaining, 900);
  EXPECT_TRUE(f.Body().VisibleCharMark()) << "the hit mark shows after the death too";
}

TEST(RaisePlayerLevel, OneLevelHookAndTop) {
  {
    SCOPED_TRACE("-500 gives one level");
    KillFixture f;
    // 10 - 510 = -500. The next level starts at the full 600 of the table, not at 600 - 500 = 100:
    // the overshoot is dropped and cannot buy a second level.
    f.P().ExpRemaining = 10;
    f.Npc().Experience = 510;
    f.P().VitalPerLevel = 7;
    f.P().BonusPerLevel = 3;
    KillCharacter(f.ctx(), 0, false, false, false);
    EXPECT_EQ(f.P().Level, 6);
    EXPECT_EQ(f.P().ExpRemaining, 600);
    EXPECT_EQ(f.P().MaxVital, 107);
    EXPECT_EQ(f.P().Vital, 107);
    EXPECT_EQ(f.P().BonusPoints, 3);
    EXPECT_EQ(f.balloons, std::vector<std::string>{" 6 레벨이 되었습니다"});
  }
  {
    SCOPED_TRACE("a cancelling hook keeps the level; the next kill tries again");
    KillFixture f;
    // 50 - 100 = -50 stays in the record when the hook cancels, so the level-up remains due.
    f.Hook(hook::kLevelUp, "CANCEL");
    f.P().ExpRemaining = 50;
    KillCharacter(f.ctx(), 0, false, false, false);
    EXPECT_EQ(f.P().Level, 5);
    EXPECT_EQ(f.P().ExpRemaining, -50);
    EXPECT_TRUE(f.balloons.empty());
  }
  {
    SCOPED_TRACE("the hook sees the new level");
    KillFixture f;
    // The script stores its first argument in global counter 0, which is read back to see what the
    // hook was given. Numbers reach scripts as text with a leading blank, hence " 6".
    f.Hook(hook::kLevelUp, "SETCNT P0, %1");
    RaisePlayerLevel(f.ctx());
    EXPECT_EQ(f.ctx().Game.GlobalCounters[0], " 6");
  }
  {
    SCOPED_TRACE("level 255 gains nothing");
    KillFixture f;
    // With 0 left to go a level-up would be due, so only the cap at 255 holds it back.
    f.P().Level = 255;
    f.P().ExpRemaining = 0;
    RaisePlayerLevel(f.ctx());
    EXPECT_EQ(f.P().Level, 255);
    EXPECT_TRUE(f.balloons.empty());
  }
}

// Level-up: HP and MP filled to their totals with the bonuses; with the character panel open
// and bonus points to spend, the game pauses.
TEST(RaisePlayerLevel, FillsHpAndMpWithTheirBonusesAndPausesForPointsOnTheOpenPanel) {
  // Vital is expected at 100 + 10 + 6 = 116 and mana at 40 + 5 + 7 = 52: the old maximum, the gain
  // per level and the bonus. The pause needs both the open panel and points to spend, so the other
  // two rows each take away one condition.
  struct Case {
    const char* name;
    bool panel_open;
    int16_t bonus_per_level;
    bool paused;
  };
  const Case cases[] = {
      {"panel open, points to spend", true, 2, true},
      {"panel open, no points", true, 0, false},
      {"panel closed, points to spend", false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KillFixture f;
    f.P().MaxVital = 100;
    f.P().VitalPerLevel = 10;
    f.P().VitalBonus = 6;
    f.P().MaxMana = 40;
    f.P().ManaPerLevel = 5;
    f.P().ManaBonus = 7;
    f.P().BonusPoints = 0;
    f.P().BonusPerLevel = c.bonus_per_level;
    f.ctx().Ui.InfoPanelOpen = c.panel_open;
    RaisePlayerLevel(f.ctx());
    EXPECT_EQ(f.P().Level, 6);
    EXPECT_EQ(f.P().Vital, 116);
    EXPECT_EQ(f.P().Mana, 52);
    EXPECT_EQ(f.ctx().Run.Paused, c.paused);
  }
}

// Page 2 is the inventory. The money goes from 12 to 42 on either page; only the label differs,
// and its number follows a blank.
TEST(GrantKillRewards, TheMoneyLineIsRedrawnOnlyWhileTheInventoryPageIsOpen) {
  for (const int page : {2, 1}) {
    SCOPED_TRACE(page);
    KillFixture f;
    f.ctx().Game.Money = 12;
    f.ctx().Ui.MenuPage = static_cast<uint8_t>(page);
    const std::string before = f.ctx().Gameplay.MoneyLabel.Caption();
    GrantKillRewards(f.ctx(), 0);
    EXPECT_EQ(f.ctx().Game.Money, 42);
    const std::string caption = f.ctx().Gameplay.MoneyLabel.Caption();
    if (page == 2)
      EXPECT_TRUE(caption.ends_with(" 42")) << caption;
    else
      EXPECT_EQ(caption, before);
  }
}

// Mode 1 at chance 100 draws only the kind and then, when the level's list of that kind holds
// items, the item: kind 15 is the last kind of level 5, kind 16 or more is none (the next
// level's kind 0 is never read), and an empty (-1) list draws nothing more.
TEST(DropLoot, KindsOfModeOneStayInsideTheirLevel) {
  // A list sits at (level - 1) * 16 + kind, so level 5, kind 15 is entry 79. Kind 16 would compute
  // entry 80, which is level 6, kind 0; that entry and the next hold item 1, so a missing range
  // check would be heard as "get1.wav".
  struct Case {
    const char* name;
    const char* kinds;
    std::vector<std::string> sounds;
    size_t draws;
  };
  const Case cases[] = {
      {"kind 15", ";15", {"get2.wav"}, 2},
      {"kind 16", ";16", {}, 1},
      {"kind 17", ";17", {}, 1},
      {"an empty list of kind 3", ";3", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KillFixture f;
    auto& lists = f.ctx().Game.ItemsByLevelKind;
    lists.assign(255 * 16, std::vector<int16_t>{-1});
    lists[4 * 16 + 15] = {2};
    lists[5 * 16 + 0] = {1};  // level 6, kind 0
    lists[5 * 16 + 1] = {1};
    f.Npc().DropMode = 1;
    f.Npc().DropCount = 1;
    f.Npc().DropChance = 100;
    f.Npc().ItemTypeList = c.kinds;
    // One scripted value is enough, as the source goes on answering and counting after its script
    // has run out.
    f.random = ScriptedRandom({0.5});
    DropLoot(f.ctx(), 0);
    EXPECT_EQ(f.sounds, c.sounds);
    EXPECT_EQ(f.random.Draws(), c.draws);
  }
}

TEST(DropLoot, ModesOnAScriptedSource) {
  {
    SCOPED_TRACE("mode 2 x 3 at chance 0: three items, picks 2, 0, 2");
    KillFixture f;
    f.Npc().DropMode = 2;
    f.Npc().DropCount = 3;
    f.Npc().DropChance = 0;
    // In the two-entry list 0.1 and 0.4 fall in the first half and pick item 2, while 0.9 picks
    // item 0. All three drops arrive although the chance is 0, so mode 2 does not consult it.
    f.Npc().ItemSpecList = ";2;0";
    f.random = ScriptedRandom({0.1, 0.9, 0.4});
    DropLoot(f.ctx(), 0);
    EXPECT_EQ(f.sounds, (std::vector<std::string>{"get2.wav", "get0.wav", "get2.wav"}));
  }
  {
    SCOPED_TRACE("mode 2 with unknown items adds nothing and shows no box");
    KillFixture f;
    f.Npc().DropMode = 2;
    f.Npc().DropCount = 2;
    // Only numbers 0 to 2 exist, so 9 lies past the end and -4 below the start; the two draws
    // reach both.
    f.Npc().ItemSpecList = ";9;-4";
    f.random = ScriptedRandom({0.1, 0.9});
    DropLoot(f.ctx(), 0);
    EXPECT_TRUE(f.sounds.empty());
    EXPECT_TRUE(f.h.boxes.Shown().empty());
  }
  {
    SCOPED_TRACE("mode 0 with an empty level list still draws each time");
    KillFixture f;
    // A list holding only -1 stands for no items. Four drops use exactly four draws, so none is
    // spent on picking from it.
    f.ctx().Game.ItemsByLevel.assign(255, std::vector<int16_t>{-1});
    f.Npc().DropMode = 0;
    f.Npc().DropCount = 4;
    f.Npc().DropChance = 50;
    f.random = ScriptedRandom({0.1});
    DropLoot(f.ctx(), 0);
    EXPECT_EQ(f.random.Draws(), 4u);
    EXPECT_TRUE(f.sounds.empty());
  }
  {
    SCOPED_TRACE("mode 0 picks from the level list, the level clamped to 1");
    KillFixture f;
    f.P().Level = 0;
    f.ctx().Game.ItemsByLevel.assign(255, std::vector<int16_t>{-1});
    f.ctx().Game.ItemsByLevel[0] = {1, 2};
    f.Npc().DropMode = 0;
    f.Npc().DropCount = 1;
    f.Npc().DropChance = 60;
    // A draw just under 1 has to land on the last entry, item 2. Level 0 would index before the
    // first list, which is why it is raised to 1.
    f.random = ScriptedRandom({0.999999});
    DropLoot(f.ctx(), 0);
    EXPECT_EQ(f.sounds, std::vector<std::string>{"get2.wav"}) << "never past the list's end";
  }
  {
    SCOPED_TRACE("mode 1: kind, then chance; a kind outside 0 to 15 adds nothing");
    KillFixture f;
    f.ctx().Game.ItemsByLevelKind.assign(255 * 16, std::vector<int16_t>{-1});
    f.ctx().Game.ItemsByLevelKind[4 * 16 + 3] = {0};
    f.Npc().DropMode = 1;
    f.Npc().DropCount = 2;
    f.Npc().DropChance = 60;
    f.Npc().ItemTypeList = ";3;99";
    // For the first drop 0.1 picks kind 3, 0.5 passes the chance of 60 and 0.0 takes the list's
    // only item. For the second, 0.9 picks kind 99, which has no list.
    f.random = ScriptedRandom({0.1, 0.5, 0.0, 0.9, 0.5});
    DropLoot(f.ctx(), 0);
    EXPECT_EQ(f.sounds, std::vector<std::string>{"get0.wav"});
    EXPECT_TRUE(f.h.boxes.Shown().empty());
  }
}

// Counting the calls shows that the panel is redrawn once for the reward, neither skipped nor
// repeated.
TEST(GrantKillRewards, TheStatusPanelShowsTheNewExperience) {
  KillFixture f;
  int panels = 0;
  f.ctx().Systems.DrawStatusPanel = [&panels](RuntimeContext&) { ++panels; };
  GrantKillRewards(f.ctx(), 0);
  EXPECT_EQ(f.P().ExpRemaining, 900);
  EXPECT_EQ(panels, 1);
}

TEST(GrantKillRewards, DropItemMissingShowsTheBoxAndGoesOn) {
  KillFixture f;
  f.Npc().DropItem = "없는검";
  // The answer is queued before the call because the box comes up inside it.
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  GrantKillRewards(f.ctx(), 0);
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.h.boxes.Shown()[0].text, "아이템을 추가할 수 없습니다.\r\n\r\n[없는검]\r\n\r\n이 아이템은 없습니다");
  // Checked before the second grant, which pays the money again. It shows that an unknown item
  // does not stop the other rewards.
  EXPECT_EQ(f.ctx().Game.Money, 30);
  f.Npc().DropItem = "검";
  GrantKillRewards(f.ctx(), 0);
  EXPECT_EQ(f.sounds, std::vector<std::string>{"get1.wav"});
}

}  // namespace
}  // namespace velna::runtime
