// Learnt skills and the skills page: look-ups, learning, the list from the record, the
// shortcut keys, the information box's text and the page's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/keys/key_define.h"
#include "runtime/gameplay/skills.h"
#include "runtime/startup/binding_indexes.h"
#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime {
namespace {

using testing::InventoryFixture;
using Rows = std::vector<std::string>;

// Looks the name up through the current bindings, so the expected rows stay right if the shortcut
// keys are bound to other codes.
std::string KeyName(InventoryFixture& f, size_t shortcut) {
  return DikKeyName(f.ctx().Resources.KeyCodes[binding::kFirstShortcut + shortcut]);
}

TEST(FindSkill, AnUnknownNameIsReportedAndGivesTheBasicSkill) {
  InventoryFixture f;
  // A known name gives its index, here 1, and must show no box: the count of one box below covers
  // both look-ups.
  EXPECT_EQ(FindSkill(f.ctx(), "찌르기"), 1);
  // The answer has to be queued before the look-up that fails, because the box is shown inside
  // that call.
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(FindSkill(f.ctx(), "날기"), 0);
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.h.boxes.Shown()[0].text,
            "스킬이 없습니다 : \r\n\r\n[날기]\r\n\r\n임시적으로 기본 스킬인 [칼로 공격] 으로 대체하겠습니다");
}

TEST(LearnSkill, OnceUnlessForced) {
  InventoryFixture f;
  EXPECT_FALSE(HasSkill(f.ctx(), "베기"));
  EXPECT_TRUE(LearnSkill(f.ctx(), "베기", false));
  EXPECT_TRUE(HasSkill(f.ctx(), "베기"));
  EXPECT_FALSE(LearnSkill(f.ctx(), "베기", false));
  // A row is the skill's name, the name of its shortcut key and a third column, separated by bars;
  // an unbound skill leaves the middle empty.
  EXPECT_EQ(f.SkillRows(), (Rows{"베기||0"}));
  // Forcing skips the check for a skill already learnt, so the same name takes a second row and a
  // second slot of the record.
  EXPECT_TRUE(LearnSkill(f.ctx(), "베기", true));
  EXPECT_EQ(f.SkillRows(), (Rows{"베기||0", "베기||0"}));
  EXPECT_EQ(f.ctx().Game.SkillListCount, 2);
  EXPECT_EQ(f.P().Skills[1], "베기");
}

TEST(LearnSkill, AFullRecordLearnsNothing) {
  InventoryFixture f;
  // Only the count is set, with the slots still empty: the limit of 256 is judged by the count,
  // and force does not get past it.
  f.ctx().Game.SkillListCount = 256;
  EXPECT_FALSE(LearnSkill(f.ctx(), "베기", true));
  EXPECT_EQ(f.ctx().Widgets.SkillList.GetListsNumber(), -1);
}

TEST(FillSkillList, FromTheRecordUpToTheFirstGap) {
  InventoryFixture f;
  f.P().Skills[0] = "베기";
  f.P().Skills[1] = "찌르기";
  // Slot 2 stays empty, so filling stops there and the name in slot 3 is never reached: two rows
  // and a count of 2.
  f.P().Skills[3] = "베기";
  f.ctx().Game.SkillListCount = 0;
  FillSkillList(f.ctx(), false);
  EXPECT_EQ(f.SkillRows(), (Rows{"베기||0", "찌르기||0"}));
  EXPECT_EQ(f.ctx().Game.SkillListCount, 2);
  f.ctx().Game.SkillListCount = 0;
  // The two rows from the first fill are gone afterwards, so the list is emptied even when the
  // flag keeps the record from being read. An empty list reports -1, not 0.
  FillSkillList(f.ctx(), true);
  EXPECT_EQ(f.ctx().Widgets.SkillList.GetListsNumber(), -1) << "SkipLearn";
  EXPECT_EQ(f.ctx().Game.SkillListCount, 0);
}

struct SkillsPage : InventoryFixture {
  SkillsPage() {
    SkillRecord spin;
    spin.Name = "회전";
    // The third skill gets its record before it is learnt, so each of the three names has one.
    AddSkill(spin);
    // The order of learning sets the row numbers the tests select by: 0, 1 and 2.
    for (const char* s : {"베기", "찌르기", "회전"}) LearnSkill(ctx(), s, false);
    ctx().Ui.MenuPage = 1;
  }
  // Holds skill shortcut key `shortcut` (0 to 4) and presses it on the page.
  void Shortcut(size_t shortcut) {
    const int16_t code = ctx().Resources.KeyCodes[binding::kFirstShortcut + shortcut];
    h.window.keys.SetKey(code, true);
    SkillsPageKeyDown(ctx(), code);
    h.window.keys.SetKey(code, false);
  }
};

TEST(SkillShortcuts, BindingAKeyTakesItFromAnotherSkill) {
  SkillsPage f;
  f.ctx().Widgets.SkillList.SelectedIndex(0);
  f.Shortcut(1);
  EXPECT_EQ(f.P().SkillShortcuts[1], "베기");
  EXPECT_EQ(f.SkillRows()[0], "베기|" + KeyName(f, 1) + "|0");
  // Row 2 takes the key that row 0 holds. The record slot is overwritten, and the key name must
  // also vanish from row 0, or two rows would show the same key.
  f.ctx().Widgets.SkillList.SelectedIndex(2);
  f.Shortcut(1);
  EXPECT_EQ(f.P().SkillShortcuts[1], "회전");
  EXPECT_EQ(f.SkillRows(), (Rows{"베기||0", "찌르기||0", "회전|" + KeyName(f, 1) + "|0"}));
  EXPECT_EQ(f.Sounds().size(), 2u) << "the basic sound each time";
}

TEST(SkillShortcuts, AnyShortcutKeyOnABoundSkillUnbindsIt) {
  SkillsPage f;
  f.ctx().Widgets.SkillList.SelectedIndex(1);
  f.Shortcut(0);
  // Row 1 already holds key 0, so pressing key 2 frees it instead of moving it. Moving a skill to
  // another key therefore takes two presses.
  f.Shortcut(2);
  EXPECT_EQ(f.P().SkillShortcuts[0], "");
  EXPECT_EQ(f.P().SkillShortcuts[2], "") << "the pressed key stays free";
  EXPECT_EQ(f.SkillRows()[1], "찌르기||0");
}

TEST(SkillShortcuts, AnOldSkillWithoutARowClearsNoTip) {
  SkillsPage f;
  f.ctx().Widgets.SkillList.SelectedIndex(0);
  f.Shortcut(0);
  // The record names a skill that has no row in the list. Taking over key 3 looks for the old
  // owner's row and finds none; that must not blank the key shown on row 0.
  f.P().SkillShortcuts[3] = "사라진 기술";
  f.ctx().Widgets.SkillList.SelectedIndex(1);
  f.Shortcut(3);
  EXPECT_EQ(f.P().SkillShortcuts[3], "찌르기");
  EXPECT_EQ(f.SkillRows()[0], "베기|" + KeyName(f, 0) + "|0") << "another skill's tip stays";
}

TEST(SkillsPageKeys, CloseAndReady) {
  // Besides the cancel binding, binding indexes 26 and 27 close the page too. Each gets a fresh
  // fixture, since the page is closed after one key.
  for (size_t k : {binding::kCancel, size_t{26}, size_t{27}}) {
    SkillsPage f;
    f.SkillsKey(k);
    EXPECT_EQ(f.ctx().Ui.MenuPage, 0) << k;
  }
  SkillsPage f;
  std::vector<std::string> readied;
  f.ctx().Systems.ReadySkill = [&readied](RuntimeContext& ctx, bool quiet, const std::string& name) {
    // The name passed and the row selected at that moment are joined, so the expected text holds
    // the skill's name once only if one of the two is empty.
    readied.push_back((quiet ? "quiet " : "loud ") + name + ctx.Widgets.SkillList.SelectedList());
  };
  f.ctx().Widgets.SkillList.SelectedIndex(1);
  f.SkillsKey(binding::kConfirm);
  EXPECT_EQ(readied, (Rows{"loud 찌르기"}));
  EXPECT_EQ(f.ctx().Ui.MenuPage, 0);
}

// The information box's text for a skill at level 5 with the weapon the case gives.
TEST(SkillInfo, TextBySkillAndWeapon) {
  struct Case {
    const char* name;
    uint8_t weapon_type;  // of the skill: 0 none, else needs type - 1
    const char* equipped;
    uint8_t range;
    const char* text;
  };
  // The numbers follow from the record below at level 5: damage 10 plus 5 times 10% is 15, and
  // cast time 10 less 5 times 5% is 7.5, shown as 8. With the weapon, the player's offense of 10
  // makes the total 25. Range 3 shows the move interval of 6 in place of the cast speed.
  const Case cases[] = {
      {"no weapon needed: the range even at 0", 0, "", 0,
       "마나 소모 : 4////기본 데미지 : 15 (레벨당 데미지 +10%)////캐스트 속도 : 8 (레벨당 속도 -5%) //// 사정 "
       "거리 : 0"},
      {"no weapon", 1, "", 3,
       "마나 소모 : 4////기본 데미지 : 15 (레벨당 데미지 +10%)//(무기가 없으면 사용할 수 없습니다) //빠르기 : 6 "
       "(레벨당 빠르기 +0%)"},
      {"another weapon type", 2, "검", 0,
       "마나 소모 : 4////기본 데미지 : 15 (레벨당 데미지 +10%)//(이 무기로 이 스킬을 사용할 수 없습니다)"},
      {"the weapon: mastery above its speed gives the rate of 0", 1, "검", 0,
       "마나 소모 : 4////기본 데미지 : 15 (레벨당 데미지 +10%)//전체 데미지 : 25 (+검)////캐스트 속도 : 1 "
       "(레벨당 속도 -5%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryFixture f;
    SkillRecord s;
    s.Name = "시험";
    s.ManaCost = 4;
    s.Damage = 10;
    s.DamagePerLevel = 10;
    s.CastTime = 10;
    s.CastTimePerLevel = 5;
    s.WeaponType = c.weapon_type;
    s.Range = c.range;
    s.MoveInterval = 6;
    const int16_t k = f.AddSkill(s);
    f.P().Offense = 10;
    f.P().Equipment[0] = c.equipped;
    // The weapon's speed of 2 less the mastery of 5 would fall below 0, so it counts as 0, and the
    // last case shows a cast speed of 1.
    f.ctx().Game.Items[1].CastSpeed = 2;
    f.ctx().Game.PlayerClasses[0].WeaponMastery[0] = 5;
    // Item 1 counts as weapon type 0, so a skill with WeaponType 1 can use it and one with
    // WeaponType 2 cannot.
    if (*c.equipped) f.P().WeaponItem = 1;
    EXPECT_EQ(SkillInfoText(f.ctx(), k), c.text);
  }
}

TEST(SkillInfo, TheBoxWaitsForTheConfirmKey) {
  SkillsPage f;
  f.ctx().Widgets.SkillList.SelectedIndex(0);
  // The press is scheduled 10 ms ahead, before the box opens: the next call does not return until
  // the confirm key arrives.
  f.Tap(f.h.clock.NowMs() + 10, binding::kConfirm);
  f.SkillsKey(binding::kSkillInfo);
  EXPECT_FALSE(f.ctx().Ui.MenuWindowOpen);
  EXPECT_EQ(f.ctx().Ui.MenuPage, 1) << "the page stays";
  EXPECT_EQ(f.ctx().Layers.MenuItemCount, 1);
}

}  // namespace
}  // namespace velna::runtime
