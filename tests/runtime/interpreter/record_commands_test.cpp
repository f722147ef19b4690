// SAVESTAT, LOADSTAT and SETCLASS: slot and class numbers, the record kept and restored
// with its inventory, equipment, skills and shortcut marks (the get hook seeing and refusing
// items), the class change with and without keeping, and the player's sprite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/keys/key_define.h"
#include "runtime/core/hook_indexes.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/skills.h"
#include "tests/runtime/interpreter/game_commands_fixture.h"

namespace velna::runtime {
namespace {

using Lines = std::vector<std::string>;

// Two character sheets, "hero.bmp" and "mage.bmp" (64 pixels high, 2 x 2 boxes); the player
// of level 5 knows 베기 and 찌르기 (찌르기 on the first shortcut key), carries a sword and an
// armour (both worn), two herbs and a ring, and stands at fine (40, 24) facing west. Class
// 2 is a mage of level 3 with 찌르기 alone.
struct RecordFixture : testing::GameCommandsFixture {
  RecordFixture() {
    RuntimeContext& c = ctx();
    for (const char* name : {"hero.bmp", "mage.bmp"}) {
      c.Resources.CharImageNames.push_back(name);
      c.Engine.CharImageSurfaces.push_back(Solid(256, 64, testing::Rgb(90, 90, 90)));
    }
    c.Resources.CharImageCount = 2;
    P().ImageFile = "hero.bmp";
    P().WidthArea = P().HeightArea = 4;
    P().CrashX = 2;
    P().CrashY = 6;
    LearnSkill(c, "베기", false);
    LearnSkill(c, "찌르기", false);
    c.Widgets.SkillList.SelectedIndex(1);
    SetSkillShortcut(c, 0, DikKeyName(c.Resources.KeyCodes[6]));
    Give("검");
    Give("약초", 2);
    Give("갑옷");
    Give("반지");
    EquipSelectedItem(c, 1, 0, false);
    EquipSelectedItem(c, 2, 2, false);
    Slot(0).Direction(3);

    PlayerRecord& mage = c.Game.PlayerClasses[1];
    mage.Name = "마법사";
    mage.ImageFile = "mage.bmp";
    mage.Level = 3;
    mage.MaxVital = 60;
    mage.Vital = 1;
    mage.MaxMana = 80;
    mage.Offense = 2;
    mage.WidthArea = 2;
    mage.HeightArea = 3;
    mage.ExpTable[3] = 700;
    mage.Skills[0] = "찌르기";
    mage.Inventory[0] = "돌";
    calls.clear();
  }
};

TEST(SaveStat, SlotNumbersBeyondEightWriteTheLast) {
  RecordFixture f;
  EXPECT_TRUE(f.RunLines({"SAVESTAT 9"}));
  EXPECT_EQ(f.ctx().Game.StatSlots[7], f.P());
  f.P().Name = "바뀐 이름";
  EXPECT_TRUE(f.RunLines({"SAVESTAT 20", "SAVESTAT 1"}));
  EXPECT_EQ(f.ctx().Game.StatSlots[7].Name, "바뀐 이름");
  EXPECT_EQ(f.ctx().Game.StatSlots[0].Name, "바뀐 이름");
  for (const char* line : {"SAVESTAT 0", "LOADSTAT -2", "SETCLASS 0"}) {
    SCOPED_TRACE(line);
    f.ExpectFault();
    f.RunLines({line});
    EXPECT_NE(f.LastBox().find("9 - Subscript out of range"), std::string::npos) << f.LastBox();
  }
}

TEST(LoadStat, AnEmptySlotIsLoggedAndChangesNothing) {
  RecordFixture f;
  const PlayerRecord before = f.P();
  f.ExpectBoxes(1);
  EXPECT_TRUE(f.RunLines({"LOADSTAT 04"}));
  EXPECT_EQ(f.LogLines(), Lines{f.LogLine(0, "지정된 스탯 저장 엔트리에 캐릭터 정보가 없습니다 : 04")});
  EXPECT_EQ(f.P(), before);
}

// Kept, changed beyond recognition, and restored: the record, the inventory rows in their
// order with the equipment marked, the skill rows with the shortcut key, the sprite.
TEST(LoadStat, RestoresWhatSaveStatKept) {
  RecordFixture f;
  const PlayerRecord before = f.P();
  const Lines rows = f.Rows();
  const Lines skill_rows = f.SkillRows();
  ASSERT_EQ(rows, (Lines{"검|장착 중|3", "약초|2|2", "갑옷|장착 중|-1", "반지||-1"}));
  ASSERT_EQ(skill_rows, (Lines{"베기||0", "찌르기|" + DikKeyName(f.ctx().Resources.KeyCodes[6]) + "|0"}));
  EXPECT_TRUE(f.RunLines({"SAVESTAT 3", "REMOVEITEM 반지", "SETSTAT 0, 5, 99", "SETCLASS 2", "LOADSTAT 3"}));
  EXPECT_EQ(f.P(), before);
  EXPECT_EQ(f.Rows(), rows);
  EXPECT_EQ(f.SkillRows(), skill_rows);
  EXPECT_EQ(f.ctx().Game.InventoryCount, 5);
  EXPECT_EQ(f.ctx().Game.SkillListCount, 2);
  clsCharacters& me = f.Slot(0);
  EXPECT_EQ(me.Name(), "미라");
  EXPECT_EQ(me.WidthArea(), 4);
  EXPECT_EQ(me.Direction(), 3);
  EXPECT_EQ(std::make_pair(me.X(), me.Y()), std::make_pair(40, 24));
  EXPECT_TRUE(f.LogLines().empty());
}

// The refill runs the get hook once for every kept item, in order, and an item the hook
// refuses is not carried (nor worn, when it was equipment).
TEST(LoadStat, TheGetHookSeesEveryItemAndMayRefuseOne) {
  const struct {
    const char* name;
    const char* refused;  // "" none, "*" every item
    Lines rows;
    int16_t count;
    std::string weapon;
  } cases[] = {
      {"counting hook", "", {"검|장착 중|3", "약초|2|2", "갑옷|장착 중|-1", "반지||-1"}, 5, "검"},
      {"refuses the herb", "약초", {"검|장착 중|3", "갑옷|장착 중|-1", "반지||-1"}, 3, "검"},
      {"refuses the sword", "검", {"약초|2|2", "갑옷|장착 중|-1", "반지||-1"}, 4, "검"},
      {"refuses everything", "*", {}, 0, "검"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordFixture f;
    const std::string refused = c.refused;
    const std::string refuse =
        refused == "*" ? "CANCEL"
                       : "SETCNT L1, %1\r\nIF GETCNT(L1) = " + (refused.empty() ? "없음" : refused) + " THEN\r\nCANCEL\r\nENDIF";
    f.Hook(hook::kGet, "SETCNT P1, %P1[%1]\r\n" + refuse);
    EXPECT_TRUE(f.RunLines({"SAVESTAT 3", "SETCLASS 2", "LOADSTAT 3"}));
    EXPECT_EQ(f.ctx().Game.GlobalCounters[1], "[검][약초][약초][갑옷][반지]");
    EXPECT_EQ(f.Rows(), c.rows);
    EXPECT_EQ(f.ctx().Game.InventoryCount, c.count);
    EXPECT_EQ(f.P().Equipment[0], c.weapon) << "kept in the record";
    EXPECT_TRUE(f.LogLines().empty());
  }
}

// An equipped item that is gone from the item table stays in the record, and no other row
// is put on in its place.
TEST(LoadStat, EquipmentNoRowShowsStaysInTheRecord) {
  RecordFixture f;
  EXPECT_TRUE(f.RunLines({"SAVESTAT 2"}));
  f.ctx().Game.StatSlots[1].Equipment[3] = "사라진 목걸이";
  f.ctx().Widgets.InventoryList.SelectedIndex(3);
  EXPECT_TRUE(f.RunLines({"LOADSTAT 2"}));
  EXPECT_EQ(f.P().Equipment[3], "사라진 목걸이");
  EXPECT_EQ(f.Rows().back(), "반지||-1");
}

TEST(SetClass, StartsTheClassCarryingNothing) {
  RecordFixture f;
  EXPECT_TRUE(f.RunLines({"SETCLASS 2"}));
  const PlayerRecord& p = f.P();
  EXPECT_EQ(p.Name, "미라");
  EXPECT_EQ(p.ClassIndex, 1);
  EXPECT_EQ(p.Level, 3);
  EXPECT_EQ(p.ExpRemaining, 700);
  EXPECT_EQ(p.Vital, 60);
  EXPECT_EQ(p.Mana, 80);
  EXPECT_EQ(p.Offense, 2);
  EXPECT_EQ(p.WeaponSlot, -1);
  EXPECT_EQ(p.WeaponSkill, -1);
  EXPECT_EQ(p.ReadySkillIndex, -1);
  EXPECT_TRUE(f.Rows().empty());
  EXPECT_EQ(f.ctx().Game.InventoryCount, 0);
  EXPECT_EQ(p.Inventory[0], "돌") << "the class's names stay beyond the count";
  EXPECT_EQ(f.SkillRows(), Lines{"찌르기||0"});
  clsCharacters& me = f.Slot(0);
  EXPECT_EQ(me.Name(), "미라");
  EXPECT_EQ(me.WidthArea(), 2);
  EXPECT_EQ(me.HeightArea(), 3);
  EXPECT_EQ(me.Direction(), 3);
  EXPECT_EQ(std::make_pair(me.X(), me.Y()), std::make_pair(40, 24));
}

TEST(SetClass, KeepingTakesOnlyTheClassesSkillsImageAndGains) {
  RecordFixture f;
  f.P().ExpRemaining = 123;
  f.P().BonusPoints = 4;
  f.P().VitalPerLevel = 9;
  f.ctx().Game.PlayerClasses[1].VitalPerLevel = 2;
  const PlayerRecord before = f.P();
  const Lines rows = f.Rows();
  EXPECT_TRUE(f.RunLines({"SETCLASS 2, true"}));
  const PlayerRecord& p = f.P();
  EXPECT_EQ(p.Level, before.Level);
  EXPECT_EQ(p.ExpRemaining, 123);
  EXPECT_EQ(p.BonusPoints, 4);
  EXPECT_EQ(p.Equipment, before.Equipment);
  EXPECT_EQ(p.Vital, before.Vital);
  EXPECT_EQ(p.MaxMana, before.MaxMana);
  EXPECT_EQ(p.Offense, before.Offense);
  EXPECT_EQ(p.WeaponSlot, before.WeaponSlot);
  EXPECT_EQ(p.Inventory, before.Inventory);
  EXPECT_EQ(p.ReadySkillIndex, -1);
  EXPECT_EQ(p.VitalPerLevel, 2);
  EXPECT_EQ(p.ImageFile, "mage.bmp");
  EXPECT_EQ(f.Rows(), rows) << "the inventory window stays";
  EXPECT_EQ(f.SkillRows(), Lines{"찌르기||0"});
}

TEST(SetClass, ClassNumbersBeyondEightAndAnEmptyName) {
  RecordFixture f;
  f.P().Name.clear();
  f.ctx().Game.PlayerClasses[0].ImageFile = "hero.bmp";
  EXPECT_TRUE(f.RunLines({"SETCLASS 9"}));
  EXPECT_EQ(f.P().ClassIndex, 0);
  EXPECT_EQ(f.P().Name, "검사") << "the class's name";
  EXPECT_EQ(f.Slot(0).Name(), "검사");
}

}  // namespace
}  // namespace velna::runtime
