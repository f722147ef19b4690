// The local player's keys frame by frame: what they queue for the next frame, which events
// and hooks they run, what a weapon's uses and the ready skill need, and what holds them all
// back. The list keys of the menu pages too.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/world/list_keys.h"
#include "runtime/world/player_actions.h"
#include "runtime/world/player_input.h"
#include "tests/runtime/world/world_fixture.h"

namespace velna::runtime {
namespace {

using testing::CallsStartingWith;
using testing::WorldFixture;
using Calls = std::vector<std::string>;
namespace b = binding;

// Holds keys down, runs one frame of ProcessPlayerInput for a single character and compares what
// came of it: the queued record, the logged calls, the events with their parameters and the
// weapon's uses left. Skill 0 belongs to the dagger and skill 1 is the one made ready, whose cost
// of 2 takes the 10 mana to 8. Game state, hooks and keys have to be set before Input, since the
// frame reads them once. The last two tests drive ReadListKeys over several frames instead, moving
// the fixture's clock between calls.
struct InputFixture : WorldFixture {
  InputFixture() {
    Map({"........", "........", "........", "........", "........", "........", "........", "........"});
    Add(0, 8, 8);
    SkillRecord& blade = Skill(0);
    blade.Name = "베기";
    SkillRecord& fire = Skill(1);
    fire.Name = "불꽃";
    fire.ManaCost = 2;
    Item(0).Name = "물약";
    ItemRecord& dagger = Item(1);
    dagger.Name = "단검";
    dagger.Kind = 1;
    dagger.NotEnoughText = "날이 무뎌졌습니다";
    dagger.NotEnoughSound = "dull.wav";
    Player().Mana = 10;
  }
  // The dagger in inventory row 0, its skill "베기" with `uses` uses left.
  void EquipDagger(int16_t uses) {
    // These fields have to agree: WeaponSkill points at skill 0, WeaponSlot at inventory row 0,
    // WeaponItem at item 1, and the equipment name is that item's name. The uses are the list tag
    // of the row, where -1 means they are never spent.
    PlayerRecord& p = Player();
    p.WeaponSkill = 0;
    p.WeaponSlot = 0;
    p.WeaponItem = 1;
    p.Equipment[0] = "단검";
    Ctx().Game.InventoryCount = 1;
    tags[0] = uses;
  }
  void Keys(std::initializer_list<size_t> bindings) {
    for (size_t k : bindings) Hold(k);
  }
  const PlayerActionRecord& Queued() { return Ctx().Session.PlayerActions[0]; }
  clsCharacters& Me() { return *Ctx().Engine.Characters[0]; }
  void Input() { ProcessPlayerInput(Ctx()); }
};

TEST(ProcessPlayerInput, ArrowKeysGiveEightWalkingDirections) {
  struct Case {
    std::vector<size_t> keys;
    int16_t direction;  // 0: nothing queued
  };
  // Opposite arrows do not cancel out: north wins over south and west over east. Holding all four
  // therefore gives north-west, 6, while north with south gives plain north, 2.
  const Case cases[] = {
      {{b::kNorth, b::kWest}, 6}, {{b::kNorth, b::kEast}, 7}, {{b::kSouth, b::kWest}, 5},
      {{b::kSouth, b::kEast}, 8}, {{b::kNorth, b::kSouth}, 2}, {{b::kWest, b::kEast}, 3},
      {{b::kEast}, 4},           {{b::kSouth}, 1},           {{}, 0},
      {{b::kNorth, b::kSouth, b::kWest, b::kEast}, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.direction);
    InputFixture f;
    for (size_t key : k.keys) f.Hold(key);
    f.Input();
    if (k.direction == 0) {
      // A new fixture's record is already in this state, so the check shows that a frame without
      // arrows leaves it untouched.
      EXPECT_EQ(f.Queued().Queued, 0);
      EXPECT_EQ(f.Queued().Action, kNoAction);
      continue;
    }
    EXPECT_EQ(f.Queued().Action, kWalkAction);
    EXPECT_EQ(f.Queued().Queued, -1);
    EXPECT_EQ(f.Queued().P[0], k.direction);
    EXPECT_EQ(f.Queued().P[1], 1);
  }
}

TEST(ProcessPlayerInput, TurningInsteadOfWalking) {
  struct Case {
    const char* name;
    bool animation;
    std::vector<size_t> keys;
    uint8_t action;
    int16_t direction;
  };
  // The player faces 1, the direction of the south arrow, so in an animation that arrow has
  // nothing to turn. The hold key brings walking back. In the last row no animation runs and no
  // dagger is equipped, so the turn comes from the weapon key being held and no shot replaces it.
  const Case cases[] = {
      {"another arrow during an animation turns", true, {b::kWest}, kTurnAction, 3},
      {"a diagonal during an animation turns", true, {b::kNorth, b::kWest}, kTurnAction, 6},
      {"the arrow of its facing during an animation does nothing", true, {b::kSouth}, kNoAction, 0},
      {"with the hold key it walks", true, {b::kWest, b::kHoldFacing}, kWalkAction, 3},
      {"the weapon key held turns", false, {b::kEast, b::kWeaponAttack}, kTurnAction, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InputFixture f;
    f.Me().Direction(1);
    if (k.animation) f.Me().CurrentAnimationIndex(2);
    for (size_t key : k.keys) f.Hold(key);
    f.Input();
    EXPECT_EQ(f.Queued().Action, k.action);
    // With nothing queued the direction and step values carry no meaning, so they are not
    // compared.
    if (k.action == kNoAction) continue;
    EXPECT_EQ(f.Queued().P[0], k.direction);
    EXPECT_EQ(f.Queued().P[1], 1);
  }
}

TEST(ProcessPlayerInput, ThreeStepsAFrameOnlyInSinglePlayWithDebugging) {
  struct Case {
    const char* name;
    bool debug;
    const char* role;
    bool fast_key;
    int16_t steps;
  };
  // The first row meets the three conditions together: debugging, an empty role and the fast key.
  // The other rows take away one condition apiece and fall back to a single step.
  const Case cases[] = {
      {"single play with /D", true, "", true, 3},
      {"without /D", false, "", true, 1},
      {"as a master", true, "1", true, 1},
      {"without the key", true, "", false, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InputFixture f;
    f.Ctx().Run.DebugMode = k.debug;
    f.Ctx().Session.NetRole = k.role;
    // Keeps the connection in line with the role, so that a master counts as connected and single
    // play does not.
    f.Ctx().Session.NetConnected = !std::string(k.role).empty();
    f.Hold(b::kEast);
    f.Hold(b::kFastMove, k.fast_key);
    f.Input();
    EXPECT_EQ(f.Queued().P[1], k.steps);
  }
}

TEST(ProcessPlayerInput, TheFirstHeldEventKeyWithAnEventRunsIt) {
  struct Case {
    const char* name;
    int16_t key6_hook;
    std::function<void(InputFixture&)> prepare;
    Calls calls;
  };
  // Event key n, counted from 0, runs the event in HookEventIndexes[12 + n]: offsets 1 and 2 use
  // entries 13 and 14. An entry of -1 is no event, and the search goes on to the next held key.
  // Animation index 0 already counts as an animation.
  const Case cases[] = {
      {"keys 6 and 7 held: key 6's event", 4, [](InputFixture&) {}, {"RunEvent 4"}},
      {"key 6 without an event: key 7's", -1, [](InputFixture&) {}, {"RunEvent 5"}},
      {"until all keys were released", 4, [](InputFixture& f) { f.Ctx().Run.WaitKeyRelease = true; }, {}},
      {"on a menu page", 4, [](InputFixture& f) { f.Ctx().Ui.MenuPage = 2; }, {}},
      {"during an animation", 4, [](InputFixture& f) { f.Me().CurrentAnimationIndex(0); }, {}},
      {"while pausing", 4, [](InputFixture& f) { f.Me().LeftPausePhase(3); }, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InputFixture f;
    f.Ctx().Game.HookEventIndexes[13] = k.key6_hook;
    f.Ctx().Game.HookEventIndexes[14] = 5;
    f.Hold(b::kFirstEventKey + 1);
    f.Hold(b::kFirstEventKey + 2);
    // Runs after the common setup, so a case can hold back a frame that would otherwise run the
    // event of key 6.
    k.prepare(f);
    f.Input();
    EXPECT_EQ(f.calls, k.calls);
    // An event started by a key gets no parameters and names no characters.
    for (const auto& e : f.events) {
      EXPECT_TRUE(e.params.empty());
      EXPECT_EQ(e.me + e.him, "");
    }
  }
}

TEST(ProcessPlayerInput, AWeaponSpendsItsUses) {
  struct Case {
    int16_t uses;
    int16_t uses_after;
    bool fires;
    Calls calls;
  };
  // Uses go down by one a shot, 3 to 2 and 1 to 0, and the tag is written after both events have
  // run. A count of -1 fires without writing it. At 0 neither event runs, and the item's own text
  // and sound are given instead.
  const Case cases[] = {
      {3, 2, true, {"RunEvent 7", "RunEvent 8", "SetListTag 0 2"}},
      {1, 0, true, {"RunEvent 7", "RunEvent 8", "SetListTag 0 0"}},
      {-1, -1, true, {"RunEvent 7", "RunEvent 8"}},
      {0, 0, false, {"Balloon 날이 무뎌졌습니다 5 1 3 silent", "PlaySound dull.wav"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.uses);
    InputFixture f;
    f.Ctx().Game.BattleMode = true;
    // Entry 5 is the hook for shots. It runs before the event of the skill itself, which is set on
    // the next line.
    f.Ctx().Game.HookEventIndexes[5] = 7;
    f.Skill(0).EventIndex = 8;
    f.EquipDagger(k.uses);
    f.Hold(b::kWeaponAttack);
    f.Input();
    EXPECT_EQ(f.calls, k.calls);
    EXPECT_EQ(f.tags[0], k.uses_after);
    EXPECT_EQ(f.Queued().Action, k.fires ? kFireAction : kNoAction);
    if (!k.fires) continue;
    // The kind in P[5] is numbered differently from the source the hook gets: the weapon's own
    // attack is kind 0 but source 1.
    EXPECT_EQ(f.Queued().P[5], 0) << "the weapon's own attack";
    ASSERT_EQ(f.events.size(), 2u);
    // The hook gets the same values as the skill's own event, moved along by one to make room for
    // the source in front. Both lists are filled up with empty strings to ten entries. The 0 after
    // the dagger's name is not its item number, which is 1.
    const std::vector<std::string> hook = {"1", "베기", "0", "단검", "0", "", "", "", "", ""};
    const std::vector<std::string> own = {"베기", "0", "단검", "0", "", "", "", "", "", ""};
    EXPECT_EQ(f.events[0].params, hook);
    EXPECT_EQ(f.events[1].params, own);
  }
}

TEST(ProcessPlayerInput, AShotHookThatSaysNoCancelsTheShotAndSpendsNothing) {
  // The second round lets the hook agree and makes the skill's own event refuse, which cancels the
  // shot in the same way.
  for (const bool hook_says_no : {true, false}) {
    SCOPED_TRACE(hook_says_no);
    InputFixture f;
    f.Ctx().Game.BattleMode = true;
    f.Ctx().Game.HookEventIndexes[5] = 7;
    f.Skill(0).EventIndex = 8;
    f.EquipDagger(3);
    f.on_event = [&](RuntimeContext&, const std::string& event) { return !(event == (hook_says_no ? "7" : "8")); };
    f.Hold(b::kWeaponAttack);
    f.Input();
    const Calls expected = hook_says_no ? Calls{"RunEvent 7"} : Calls{"RunEvent 7", "RunEvent 8"};
    EXPECT_EQ(f.calls, expected);
    // The count stays at 3 because a use is taken off after both events have agreed.
    EXPECT_EQ(f.tags[0], 3);
    EXPECT_EQ(f.Queued().Action, kNoAction);
  }
}

TEST(ProcessPlayerInput, OutsideBattleModeAWeaponSkillThatIsNotAllWaysEndsTheKeys) {
  for (const bool all_ways : {false, true}) {
    SCOPED_TRACE(all_ways);
    InputFixture f;
    f.EquipDagger(-1);
    f.Skill(0).AllWays = all_ways;
    // The ready skill may be used outside battle mode, so when it stays silent the cause is the
    // weapon's skill having ended the keys, not a limit of its own.
    f.Skill(1).AllWays = true;
    f.Player().ReadySkillIndex = 1;
    f.Keys({b::kWeaponAttack, b::kReadySkill, b::kDropChatLine});
    f.Input();
    if (all_ways) {
      // A shot that fires logs nothing here: no hook or skill event is set, and uses of -1 are not
      // written back. The queued record has to tell the two rounds apart.
      EXPECT_EQ(f.calls, Calls{});
      EXPECT_EQ(f.Queued().P[0], 0) << "the weapon's skill fired";
      EXPECT_EQ(f.Queued().Action, kFireAction);
    } else {
      EXPECT_EQ(f.calls, Calls{}) << "neither the ready skill nor the chat key";
      EXPECT_EQ(f.Queued().Action, kNoAction);
    }
  }
}

TEST(ProcessPlayerInput, TheReadySkillAndTheWeaponItNeeds) {
  struct Case {
    const char* name;
    uint8_t skill_weapon;  // 0: none needed; n: weapon type n - 1
    uint8_t dagger_type;
    bool equipped;
    bool battle;
    Calls calls;
    int16_t kind;  // -1: nothing queued
  };
  // A skill's WeaponType is one above the weapon type it needs, which leaves 0 free for none: 3
  // asks for a weapon of type 2. Kind 1 is the skill alone and kind 2 the skill through the
  // weapon. The hook runs before the mana goes from 10 to 8.
  const Case cases[] = {
      {"a skill alone", 0, 0, false, true, {"RunEvent 7", "ChangeStat 3 8", "DrawStatusPanel"}, 1},
      {"through the weapon", 3, 2, true, true, {"RunEvent 7", "ChangeStat 3 8", "DrawStatusPanel"}, 2},
      {"with a weapon of another type", 3, 0, true, true, {"Balloon 이 무기로 이 스킬을 사용할 수 없습니다 3 1 3 sound"}, -1},
      {"without a weapon", 3, 2, false, true, {"Balloon 이 무기로 이 스킬을 사용할 수 없습니다 3 1 3 sound"}, -1},
      {"outside battle mode", 0, 0, false, false, {}, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InputFixture f;
    f.Ctx().Game.BattleMode = k.battle;
    f.Ctx().Game.HookEventIndexes[5] = 7;
    f.Skill(1).WeaponType = k.skill_weapon;
    f.Item(1).WeaponType = k.dagger_type;
    if (k.equipped) {
      f.EquipDagger(-1);
      // Leaves the dagger as a mere carrier for the ready skill, so that a queued shot cannot be
      // its own attack.
      f.Player().WeaponSkill = -1;  // no attack of its own
    }
    f.Player().ReadySkillIndex = 1;
    f.Hold(b::kReadySkill);
    f.Input();
    EXPECT_EQ(f.calls, k.calls);
    EXPECT_EQ(f.Queued().Action, k.kind == -1 ? kNoAction : kFireAction);
    if (k.kind == -1) continue;
    EXPECT_EQ(f.Queued().P[5], k.kind);
    ASSERT_FALSE(f.events.empty());
    // Kind 1 is source 0 and kind 2 is source 2; the weapon's own attack, source 1, does not occur
    // here.
    EXPECT_EQ(f.events[0].params[0], k.kind == 1 ? "0" : "2") << "the shot hook hears the source";
  }
}

TEST(ProcessPlayerInput, SkillShortcutsInBattleMode) {
  struct Case {
    const char* name;
    bool battle;
    const char* shortcut;
    bool chat_key;
    Calls calls;
  };
  // A shortcut makes its skill ready and spends the mana for it in the same frame, 10 to 8. With
  // the chat key held as well, the chat scrolls and the shortcut is not looked at.
  const Case cases[] = {
      {"in battle mode", true, "불꽃", false, {"ReadySkill loud 불꽃", "ChangeStat 3 8", "DrawStatusPanel"}},
      {"outside battle mode", false, "불꽃", false, {}},
      {"an empty shortcut", true, "", false, {}},
      {"the chat key comes first", true, "불꽃", true, {"ScrollChat"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InputFixture f;
    // The index that the fixture's name lookup gives back, so the shortcut's name leads to skill
    // 1.
    f.found_skill = 1;
    f.Ctx().Game.BattleMode = k.battle;
    f.Player().SkillShortcuts[1] = k.shortcut;
    f.Hold(b::kFirstShortcut + 1);
    f.Hold(b::kDropChatLine, k.chat_key);
    f.Input();
    EXPECT_EQ(f.calls, k.calls);
  }
}

TEST(ProcessPlayerInput, AShotReplacesTheWalkOfTheSameFrame) {
  InputFixture f;
  f.Ctx().Game.BattleMode = true;
  f.Player().ReadySkillIndex = 1;
  f.Keys({b::kEast, b::kReadySkill});
  f.Input();
  EXPECT_EQ(f.Queued().Action, kFireAction);
  // P[0] is now skill 1; the walk east would have left direction 4 there. A slot holds one record,
  // so the later shot overwrites the walk.
  EXPECT_EQ(f.Queued().P[0], 1);
}

TEST(ProcessPlayerInput, NothingActsOrIsQueuedWhileKeysAreHeldBack) {
  struct Case {
    const char* name;
    std::function<void(InputFixture&)> hold_back;
  };
  // Each row sets a single condition, which shows that it is enough by itself to stop the whole
  // frame.
  const Case cases[] = {
      {"paused", [](InputFixture& f) { f.Ctx().Run.Paused = true; }},
      {"a system menu", [](InputFixture& f) { f.Ctx().Ui.SystemMenuOpen = true; }},
      {"keys blocked", [](InputFixture& f) { f.Ctx().Run.KeysBlocked = true; }},
      {"a scripted movement", [](InputFixture& f) { f.Ctx().Run.InTriggerLoop = true; }},
      {"a text prompt takes the letters", [](InputFixture& f) { f.Ctx().Ui.InputBoxShown = true; }},
      {"another window has the focus", [](InputFixture& f) { f.h.window.SetFocused(false); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InputFixture f;
    // Everything needed to act is in place: battle mode, an event, a ready skill, a shortcut and a
    // weapon with uses left. Without that, an idle frame would prove nothing about the condition
    // under test.
    f.Ctx().Game.BattleMode = true;
    f.Ctx().Game.HookEventIndexes[12] = 3;
    f.Player().ReadySkillIndex = 1;
    f.Player().SkillShortcuts[0] = "불꽃";
    f.EquipDagger(3);
    // Q, Space and Enter by default: shortcut 1, the weapon and the ready skill.
    f.Keys({b::kEast, b::kFirstEventKey, b::kFirstShortcut, b::kWeaponAttack, b::kReadySkill, b::kDropChatLine});
    k.hold_back(f);
    f.Input();
    EXPECT_EQ(f.calls, Calls{});
    EXPECT_EQ(f.Queued().Queued, 0);
    EXPECT_EQ(f.Ctx().Session.MyAction.Queued, 0);
    EXPECT_EQ(f.tags[0], 3);
  }
}

TEST(ProcessPlayerInput, AJoinerQueuesItsActionForItsOwnSlot) {
  InputFixture f;
  // The fixture's one character is the joiner's (its slot is the table's first); the
  // master's side of it is in the session tests.
  f.Ctx().Session.NetRole = "192.168.0.2";
  f.Hold(b::kEast);
  f.Input();
  // The action has to be in both places: in MyAction and in the table entry of the joiner's slot,
  // where it is marked as waiting.
  EXPECT_EQ(f.Ctx().Session.MyAction.Action, kWalkAction);
  EXPECT_EQ(f.Queued().Action, kWalkAction);
  EXPECT_EQ(f.Queued().Queued, -1);
}

// --------------------------------------------------------------------- the list keys

TEST(ReadListKeys, TheOpenPagesListMovesOneRowAPress) {
  struct Case {
    const char* name;
    uint8_t page;
    bool item_info;
    std::vector<size_t> keys;
    Calls calls;
  };
  // The logged number is the row step, 0 for up and 1 for down, and up wins when both are held.
  // Pages 2 and 4 move the same inventory list. The item information stops the inventory and shop
  // lists but not the skills.
  const Case cases[] = {
      {"inventory, down", 2, false, {b::kListDown}, {"ListKeyStroke inventory 1"}},
      {"inventory, up and down: up", 2, false, {b::kListUp, b::kListDown}, {"ListKeyStroke inventory 0"}},
      {"inventory with the item information", 2, true, {b::kListDown}, {}},
      {"skills with the item information", 1, true, {b::kListDown}, {"ListKeyStroke skills 1"}},
      {"shop", 3, false, {b::kListUp}, {"ListKeyStroke shop 0"}},
      {"shop with the item information", 3, true, {b::kListUp}, {}},
      {"sell", 4, false, {b::kListDown}, {"ListKeyStroke inventory 1"}},
      {"no page", 0, false, {b::kListDown}, {}},
      {"the hold key blocks them", 2, false, {b::kListDown, b::kHoldFacing}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InputFixture f;
    f.Ctx().Ui.MenuPage = k.page;
    f.Ctx().Ui.ItemInfoShown = k.item_info;
    for (size_t key : k.keys) f.Hold(key);
    ReadListKeys(f.Ctx());
    // The keys stay down through a second frame 45 ms later, well short of the half second after
    // which a held key repeats.
    f.h.clock.Advance(45);
    ReadListKeys(f.Ctx());
    EXPECT_EQ(f.calls, k.calls) << "a press spanning two frames moves one row";
  }
}

// Presses and holds of PgDn on a timeline of 45 ms frames (a slow machine's 90 ms ones
// too): one row for each press however many frames it spans; a key held past half a
// second repeats once a frame, as a keyboard repeats.
TEST(ReadListKeys, APressMovesOneRowAndAHeldKeyRepeatsAtTheKeyboardsRate) {
  struct Span {
    int64_t from, to;  // ms the key is down, from <= t < to
    size_t binding;
  };
  struct Case {
    const char* name;
    int64_t frame_ms;
    std::vector<Span> keys;
    int64_t until;
    std::vector<int64_t> strokes;  // when the list moved
  };
  // Strokes fall on frame times. Held at 45 ms a frame, the first frame at or past 500 ms is 540,
  // and since a frame is longer than the 33 ms repeat, each later one moves a row. When up is let
  // go at 200, the frame at 225 takes the still held down key as a new press.
  const Case cases[] = {
      {"a short press", 45, {{0, 200, b::kListDown}}, 1000, {0}},
      {"a short press on a slow machine", 90, {{0, 300, b::kListDown}}, 1000, {0}},
      {"two presses", 45, {{0, 100, b::kListDown}, {180, 270, b::kListDown}}, 1000, {0, 180}},
      {"held", 45, {{0, 700, b::kListDown}}, 1000, {0, 540, 585, 630, 675}},
      {"down, then up while down is held", 45, {{0, 400, b::kListDown}, {90, 200, b::kListUp}}, 600, {0, 90, 225}},
      // Looked at every millisecond: the first repeat at 500 ms, then one each 33 ms.
      {"held, looked at each millisecond", 1, {{0, 600, b::kListDown}}, 600, {0, 500, 533, 566, 599}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    InputFixture f;
    f.Ctx().Ui.MenuPage = 2;
    std::vector<int64_t> strokes;
    // Span times count from this reading, so the result does not depend on where the fixture's
    // clock starts.
    const int64_t start = f.h.clock.Peek();
    for (int64_t t = 0; t < k.until; t += k.frame_ms) {
      // The key state is built anew for each frame from the spans, otherwise a key whose span has
      // ended would stay down.
      f.ReleaseAll();
      for (const Span& s : k.keys)
        if (t >= s.from && t < s.to) f.Hold(s.binding);
      const size_t before = f.calls.size();
      f.h.clock.Set(start + t);
      ReadListKeys(f.Ctx());
      // A stroke is noticed by the call log growing. The time is kept but not the direction, so
      // the up and down case is checked by its times alone.
      if (f.calls.size() > before) strokes.push_back(t);
    }
    EXPECT_EQ(strokes, k.strokes);
  }
}

}  // namespace
}  // namespace velna::runtime
