// Key sequences on the inventory page: equip, swap, take off, use, stacks, drop (twice,
// cancelled, refused), level too low, item shortcuts, the information box, recharge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/hook_indexes.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/widgets/menu_page_lists.h"
#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime {
namespace {

using testing::InventoryFixture;
using Rows = std::vector<std::string>;

// Presses keys on the open inventory page and checks what equipping, using, dropping and
// recharging leave in the player record, the list rows, the message line and the sounds. The
// selected row decides which item a key acts on, so tests select first and press afterwards.
// Equipment holds item names, while WeaponSlot holds a list row and must be corrected whenever a
// row above it goes. DropPending lives from one key press to the next. The later tests call the
// equip, take-off and bonus functions directly, where equipment slots count from 1 and slot n is
// Equipment[n - 1].
TEST(InventoryPage, EquipAWeapon) {
  InventoryFixture f;
  f.Give("약초");
  f.Give("검");
  f.Select(1);
  f.Press(binding::kConfirm);
  const PlayerRecord& p = f.P();
  EXPECT_EQ(p.Equipment[0], "검");
  EXPECT_EQ(f.Rows(), (Rows{"약초||1", "검|장착 중|3"}));
  EXPECT_EQ(p.WeaponSlot, 1);
  // Three different numbers describe the weapon: WeaponSlot is its row in the list, WeaponSkill
  // its skill's index and WeaponItem its index in the item table.
  EXPECT_EQ(p.WeaponSkill, 0);
  EXPECT_EQ(p.WeaponItem, 1);
  EXPECT_EQ(p.OffenseBonus, 5);
  EXPECT_EQ(f.Message(), "검을(를) 장착 합니다.");
  EXPECT_EQ(f.Sounds(), (Rows{"sword.wav"}));
}

TEST(InventoryPage, EquipArmourAndARingLeavesTheWeaponAlone) {
  InventoryFixture f;
  f.Give("갑옷");
  f.Give("반지");
  f.Press(binding::kConfirm);
  f.Select(1);
  f.Press(binding::kConfirm);
  const PlayerRecord& p = f.P();
  EXPECT_EQ(p.Equipment[1], "갑옷");
  EXPECT_EQ(p.Equipment[2], "반지");
  EXPECT_EQ(p.DefenseBonus, 4);
  EXPECT_EQ(p.VitalBonus, 10);
  EXPECT_EQ(p.SightBonus, 2);
  EXPECT_EQ(f.ctx().Engine.Characters[0]->Radius(), 5);
  EXPECT_EQ(p.WeaponItem, -1) << "only a weapon is the weapon item";
  EXPECT_EQ(p.WeaponSlot, -1);
  EXPECT_EQ(f.Message(), "반지을(를) 끼웠습니다.");
  EXPECT_TRUE(f.h.boxes.Shown().empty()) << "an item without a skill reports no missing skill";
}

TEST(InventoryPage, SwapWeapons) {
  InventoryFixture f;
  f.Give("검");
  f.Give("창");
  f.Press(binding::kConfirm);
  f.Select(1);
  f.Press(binding::kConfirm);
  const PlayerRecord& p = f.P();
  // Equipping the spear clears the mark on the sword's row. The spear has no limited uses, so its
  // tag is -1.
  EXPECT_EQ(f.Rows(), (Rows{"검||3", "창|장착 중|-1"}));
  EXPECT_EQ(p.Equipment[0], "창");
  // 8 and not 13: the sword's 5 was taken off before or with the swap.
  EXPECT_EQ(p.OffenseBonus, 8);
  EXPECT_EQ(p.WeaponSlot, 1);
  EXPECT_EQ(p.WeaponSkill, 1);
  EXPECT_EQ(p.WeaponItem, 2);
}

TEST(InventoryPage, ConfirmOnTheEquippedRowTakesItOff) {
  InventoryFixture f;
  f.Give("검");
  // Each run keeps the old text of counter 0 and appends its four arguments in brackets, so the
  // counter becomes a log of the hook calls in order.
  f.Hook(hook::kChange, "SETCNT P0, %P0[%1|%2|%3|%4]");
  // The first press equips the row; the second finds it equipped and takes it off.
  f.Press(binding::kConfirm);
  f.Press(binding::kConfirm);
  const PlayerRecord& p = f.P();
  EXPECT_EQ(f.Rows(), (Rows{"검||3"}));
  EXPECT_EQ(p.Equipment[0], "");
  EXPECT_EQ(p.OffenseBonus, 0);
  EXPECT_EQ(p.WeaponSlot, -1);
  EXPECT_EQ(p.WeaponSkill, -1);
  EXPECT_EQ(p.WeaponItem, -1) << "no weapon: no damage bonus of the old one";
  EXPECT_EQ(f.Message(), "검을(를) 장착 해제 합니다.");
  // The equip hook's texts, each followed by the bonus changes' hooks.
  const std::string& hooks = f.ctx().Game.GlobalCounters[0];
  // The first 11 characters are the first call: the last two fields read -1 and 0, as WeaponSlot
  // goes from no row to row 0. Taking off gives 0 and -1.
  EXPECT_EQ(hooks.substr(0, 11), "[28||-1| 0]") << hooks;
  // Searched for rather than compared at a place, because the texts of the bonus changes stand
  // between the two.
  EXPECT_NE(hooks.find("[28|| 0|-1]"), std::string::npos) << hooks;
}

TEST(InventoryPage, AVetoedEquipChangesNothing) {
  InventoryFixture f;
  f.Give("검");
  f.Hook(hook::kChange, "CANCEL");
  f.Press(binding::kConfirm);
  // A veto must come before the item is stored; slot, weapon row and sound are checked together so
  // that no half of an equip slips through.
  EXPECT_EQ(f.P().Equipment[0], "");
  EXPECT_EQ(f.P().WeaponSlot, -1);
  EXPECT_TRUE(f.Sounds().empty());
}

TEST(InventoryPage, EquipmentWithAnEventEquipsOnlyWhenTheEventGoesOn) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "CANCEL" : "goes on");
    InventoryFixture f;
    f.PublicEvent("검의 맹세", cancel ? "CANCEL" : "SETCNT P2, sworn");
    // Entry 1 of the table is the sword, which has no event of its own in the fixture.
    f.ctx().Game.Items[1].UseEvent = "검의 맹세";
    f.Give("검");
    f.Press(binding::kConfirm);
    // The event's outcome decides: a cancel leaves the slot empty, any other end lets the equip go
    // through.
    EXPECT_EQ(f.P().Equipment[0], cancel ? "" : "검");
    EXPECT_EQ(f.ctx().Ui.MenuPage, 2) << "the window is open again";
  }
}

TEST(InventoryPage, ItemTooHighForTheLevel) {
  InventoryFixture f;
  f.ctx().Game.GameInfo.BasicSound = "basic.wav";
  f.Give("명검");
  f.Press(binding::kConfirm);
  EXPECT_EQ(f.P().Equipment[0], "");
  EXPECT_EQ(f.Message(), "레벨이 모자랍니다");
  // The refusal plays the basic sound and not the weapon's own, which would suggest that the equip
  // succeeded.
  EXPECT_EQ(f.Sounds(), (Rows{"basic.wav"}));
}

TEST(InventoryPage, UsingAPotionOfAStack) {
  InventoryFixture f;
  f.Give("약초", 2);
  f.Give("검");
  // The sword is equipped in row 1, below the potions, so that the test can tell a shrinking stack
  // from a vanishing row.
  f.Select(1);
  f.Press(binding::kConfirm);
  f.Select(0);
  ASSERT_EQ(f.P().WeaponSlot, 1);
  f.Press(binding::kConfirm);
  // 50 HP plus the potion's 30.
  EXPECT_EQ(f.P().Vital, 80);
  EXPECT_EQ(f.Rows(), (Rows{"약초||1", "검|장착 중|3"}));
  EXPECT_EQ(f.P().WeaponSlot, 1) << "a shrunk stack moves no row";
  EXPECT_EQ(f.Message(), "약초을(를) 사용했습니다.");
  f.Press(binding::kConfirm);
  // 80 + 30 would be 110, above the maximum of 100. This was the last potion, so row 0 goes and
  // the sword moves up to it.
  EXPECT_EQ(f.P().Vital, 100) << "kept to the maximum";
  EXPECT_EQ(f.Rows(), (Rows{"검|장착 중|3"}));
  EXPECT_EQ(f.P().WeaponSlot, 0) << "the row above went";
  EXPECT_EQ(f.ctx().Widgets.InventoryList.SelectedIndex(), 0) << "the next row";
  EXPECT_EQ(f.ctx().Ui.MenuPage, 2);
}

TEST(InventoryPage, UsingTheLastPotionClosesThePage) {
  InventoryFixture f;
  f.Give("마나약");
  f.Press(binding::kConfirm);
  // 20 MP plus the potion's 15. The potion was the only item, so its use also empties the
  // inventory and closes the page.
  EXPECT_EQ(f.P().Mana, 35);
  EXPECT_EQ(f.ctx().Ui.MenuPage, 0);
  EXPECT_EQ(f.ctx().Gameplay.InventoryEmptied, 1);
  EXPECT_EQ(f.Message(), "마나약을(를) 사용했습니다.");
}

TEST(InventoryPage, APotionsEventThatMovesItsRowStillTakesThePotion) {
  InventoryFixture f;
  f.ctx().Game.Items[0].UseEvent = "마심";
  f.Give("반지");
  f.Give("약초");
  f.Select(1);
  // The event drops the ring above: the potion is row 0 when the use ends.
  f.ctx().Calls.RunEvent = [](RuntimeContext& ctx, const std::string&, const RunEventArgs&) {
    RemoveInventoryRow(ctx, 0);
    return true;
  };
  // Row 1, selected at the key press, no longer exists after the event. Taking the potion by that
  // old number would leave it in the inventory with its effect already given.
  f.Press(binding::kConfirm);
  EXPECT_EQ(f.ctx().Game.InventoryCount, 0);
  EXPECT_EQ(f.ctx().Widgets.InventoryList.GetListsNumber(), -1);
}

TEST(InventoryPage, AnItemWhoseEventCancelsIsNotUsed) {
  InventoryFixture f;
  f.PublicEvent("열쇠사용", "CANCEL");
  // The potion borrows the key's event, so one cancelling event covers both a potion and a unique
  // item.
  f.ctx().Game.Items[0].UseEvent = "열쇠사용";
  f.Give("약초");
  f.Give("열쇠");
  f.Press(binding::kConfirm);
  // A cancelled potion gives no HP either; both its effect and its removal wait for the event to
  // go on.
  EXPECT_EQ(f.P().Vital, 50);
  EXPECT_EQ(f.Rows(), (Rows{"약초||1", "열쇠||1"}));
  f.Select(1);
  f.Press(binding::kConfirm);
  EXPECT_EQ(f.Rows(), (Rows{"약초||1", "열쇠||1"}));
}

TEST(InventoryPage, AUniqueItemStaysAfterUse) {
  InventoryFixture f;
  f.PublicEvent("열쇠사용", "SETCNT P1, opened");
  f.Give("열쇠");
  f.Press(binding::kConfirm);
  // The event ran to its end, so the row that stays is due to the item's kind and not to a cancel.
  EXPECT_EQ(f.ctx().Game.GlobalCounters[1], "opened");
  EXPECT_EQ(f.Rows(), (Rows{"열쇠||1"}));
  EXPECT_EQ(f.Message(), "열쇠을(를) 사용했습니다.");
}

TEST(InventoryPage, APotionWithOffenseRaisesTheBaseForGood) {
  InventoryFixture f;
  f.ctx().Game.Items[0].Offense = 5;
  f.P().Offense = 10;
  f.Give("약초");
  f.Press(binding::kConfirm);
  // 10 + 5 goes into the base value. The bonus field stays 0, since it belongs to worn equipment
  // and is taken back when that comes off.
  EXPECT_EQ(f.P().Offense, 15);
  EXPECT_EQ(f.P().OffenseBonus, 0);
}

TEST(InventoryPage, DropNeedsTheKeyTwice) {
  InventoryFixture f;
  f.Give("반지");
  f.Give("갑옷");
  // The first press only asks and sets the drop pending; the row is removed by the second.
  f.Press(binding::kDropItem);
  EXPECT_EQ(f.Message(), "완전히 버리시려면 // 다시 Delete 키를 누르십시오");
  EXPECT_EQ(f.Rows().size(), 2u);
  f.Press(binding::kDropItem);
  EXPECT_EQ(f.Rows(), (Rows{"갑옷||-1"}));
  EXPECT_EQ(f.Message(), "반지을/를 버렸습니다.");
  EXPECT_EQ(f.ctx().Ui.MenuPage, 2);
  // A drop that leaves other items behind reports on the message line alone, with neither sound
  // nor balloon.
  EXPECT_TRUE(f.calls.empty());
}

TEST(InventoryPage, DroppingTheLastItemClosesThePageWithABalloon) {
  InventoryFixture f;
  f.Give("반지");
  f.Press(binding::kDropItem);
  f.Press(binding::kDropItem);
  EXPECT_EQ(f.ctx().Ui.MenuPage, 0);
  // With the last item gone the page closes, and the news comes as a balloon instead of on the
  // message line.
  EXPECT_EQ(f.calls, (Rows{"balloon 아이템을 전부 버렸습니다. 5"}));
  EXPECT_EQ(f.ctx().Gameplay.InventoryEmptied, 1);
}

TEST(InventoryPage, AnotherKeyCancelsTheDrop) {
  InventoryFixture f;
  f.Give("반지");
  f.Press(binding::kDropItem);
  // Moving the selection also withdraws the question and brings the standing message back.
  f.Press(binding::kMenuUp);
  EXPECT_EQ(f.Message(), "인벤토리입니다. // Enter, Space, Esc, V");
  // This is a first press again, so the ring stays and the question is repeated.
  f.Press(binding::kDropItem);
  EXPECT_EQ(f.Rows().size(), 1u) << "asked again";
  EXPECT_EQ(f.Message(), "완전히 버리시려면 // 다시 Delete 키를 누르십시오");
}

TEST(InventoryPage, ItemsThatCannotBeDropped) {
  const struct {
    const char* item;
    bool equip;
    const char* message;
  } cases[] = {
      {"돌", false, "이 아이템은 버릴 수 없습니다."},
      {"열쇠", false, "이 아이템은 버릴 수 없습니다."},
      {"검", true, "사용 중이어서 버릴 수 없습니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    InventoryFixture f;
    f.Give(c.item);
    if (c.equip) f.Press(binding::kConfirm);
    f.Press(binding::kDropItem);
    // The second press shows that a refusal does not leave a drop pending.
    f.Press(binding::kDropItem);
    EXPECT_EQ(f.Message(), c.message);
    EXPECT_EQ(f.Rows().size(), 1u);
  }
}

TEST(InventoryPage, ItemShortcutsTakePotionsOnly) {
  InventoryFixture f;
  f.Give("약초");
  f.Give("검");
  // Shortcut keys follow one another, so the key's distance from the first one is the index in
  // ItemShortcuts; 2 fills entry 2.
  f.Press(binding::kFirstItemShortcut + 2);
  EXPECT_EQ(f.P().ItemShortcuts[2], "약초");
  EXPECT_EQ(f.Message(), "약초을(를) 단축키로// 설정했습니다.");
  EXPECT_EQ(f.Sounds(), (Rows{"drink.wav"}));
  f.Select(1);
  f.Press(binding::kFirstItemShortcut);
  // Entry 0 stays empty: the sword is refused.
  EXPECT_EQ(f.P().ItemShortcuts[0], "");
}

TEST(InventoryPage, TheInformationBoxTakesTheCloseKeys) {
  InventoryFixture f;
  f.Give("반지");
  f.Press(binding::kItemInfo);
  EXPECT_TRUE(f.ctx().Ui.ItemInfoShown);
  // While the box is shown the drop key must not set a drop pending, or one more press after
  // closing the box would drop the ring without a question.
  f.Press(binding::kDropItem);
  EXPECT_TRUE(f.ctx().Ui.ItemInfoShown) << "other keys do nothing";
  EXPECT_FALSE(f.ctx().Gameplay.DropPending);
  // The first cancel closes just the box; the page needs a second one.
  f.Press(binding::kCancel);
  EXPECT_FALSE(f.ctx().Ui.ItemInfoShown);
  EXPECT_EQ(f.ctx().Ui.MenuPage, 2) << "the close key closed the box, not the page";
  EXPECT_EQ(f.Message(), "인벤토리입니다. // Enter, Space, Esc, V");
  f.Press(binding::kCancel);
  EXPECT_EQ(f.ctx().Ui.MenuPage, 0);
}

TEST(InventoryPage, RechargeNeedsAWeaponOfItsType) {
  InventoryFixture f;
  f.ctx().Game.GameInfo.BasicSound = "basic.wav";
  f.Give("충전석");
  f.Press(binding::kConfirm);
  EXPECT_EQ(f.Message(), "무기가 잘못되었습니다");
  EXPECT_EQ(f.Sounds(), (Rows{"basic.wav"}));
  // A failed recharge must not cost the stone.
  EXPECT_EQ(f.Rows(), (Rows{"충전석||1"})) << "not used";

  f.Give("검");
  f.Select(1);
  f.Press(binding::kConfirm);
  // Sets the sword's tag, its remaining uses, to 0 so that the recharge has something to restore.
  f.ctx().Widgets.InventoryList.SetListTag(1, 0);
  f.Select(0);
  f.Press(binding::kConfirm);
  EXPECT_EQ(f.Rows(), (Rows{"검|장착 중|3"})) << "the weapon's uses are back";
  // The used stone was row 0, so the sword's row went from 1 to 0; the refilled uses had to reach
  // the same row.
  EXPECT_EQ(f.P().WeaponSlot, 0);
}

TEST(InventoryPage, CloseKeysCloseThePage) {
  for (size_t k : {binding::kCancel, size_t{26}, size_t{27}}) {
    InventoryFixture f;
    f.Give("반지");
    // Leaves a drop pending, so the test also shows that closing the page clears it and a later
    // opening does not start with one.
    f.Press(binding::kDropItem);
    f.Press(k);
    EXPECT_EQ(f.ctx().Ui.MenuPage, 0) << k;
    EXPECT_FALSE(f.ctx().Gameplay.DropPending);
  }
}

TEST(UnequipSlot, WithoutItsRowTheSlotStillEmpties) {
  InventoryFixture f;
  f.Give("약초");
  // The ring is put in the slot by hand with no row of its own in the list. Taking it off must
  // work from the slot's name and the item table, not from a row.
  f.P().Equipment[2] = "반지";
  f.P().SightBonus = 2;
  UnequipSlot(f.ctx(), 3);
  EXPECT_EQ(f.P().Equipment[2], "");
  EXPECT_EQ(f.P().SightBonus, 0);
  EXPECT_EQ(f.Rows(), (Rows{"약초||1"}));
  EXPECT_EQ(f.Message(), "반지을(를) 뺐습니다.");
}

TEST(ItemBonuses, AppliedAndTakenOffThroughTheStats) {
  InventoryFixture f;
  ItemRecord charm;
  charm.Name = "부적";
  charm.Kind = 5;
  charm.Vital = 40;
  charm.Mana = 10;
  charm.ResistFire = 20;
  charm.Sight = 3;
  charm.SightNegative = true;
  f.AddItem(charm);
  f.P().SightBonus = 1;
  ApplyItemBonuses(f.ctx(), "부적");
  EXPECT_EQ(f.P().VitalBonus, 40);
  EXPECT_EQ(f.P().ManaBonus, 10);
  EXPECT_EQ(f.P().ResistFire, 20);
  // 1 - 3 would be negative, which an unsigned byte cannot hold, so the sum stops at 0.
  EXPECT_EQ(f.P().SightBonus, 0) << "a byte: kept at 0";
  // Full HP with the charm on: base maximum 100 plus 40. Once the bonus is gone the value has to
  // come down to 100.
  f.P().Vital = 140;
  RemoveItemBonuses(f.ctx(), "부적");
  EXPECT_EQ(f.P().VitalBonus, 0);
  EXPECT_EQ(f.P().Vital, 100) << "back under the maximum";
  EXPECT_EQ(f.P().ResistFire, 0);
  // Taking off adds the 3 back to the clamped 0, which gives 3 and not the 1 from before: a
  // clamped bonus does not undo exactly.
  EXPECT_EQ(f.P().SightBonus, 3);
  ApplyItemBonuses(f.ctx(), "없는것");
  EXPECT_EQ(f.P().VitalBonus, 0);
}

// The first item of the table counts like any other; ice resistance is stat 8.
TEST(ItemBonuses, TheTablesFirstItemAndIceResistance) {
  InventoryFixture f;
  f.ctx().Game.Items[0].ResistIce = 15;
  // The potion is entry 0, so this fails if a found index of 0 is treated as a miss.
  ApplyItemBonuses(f.ctx(), "약초");
  EXPECT_EQ(f.P().VitalBonus, 30);
  EXPECT_EQ(f.P().ResistIce, 15);
  EXPECT_EQ(f.P().ResistFire, 0);
  RemoveItemBonuses(f.ctx(), "약초");
  EXPECT_EQ(f.P().VitalBonus, 0);
  EXPECT_EQ(f.P().ResistIce, 0);
}

// Taking off what the table does not know changes nothing; HP and Mana below 0 come to 0
// without touching their maxima.
TEST(ItemBonuses, TakingOffClampsBelowZeroAndIgnoresUnknownNames) {
  InventoryFixture f;
  f.P().VitalBonus = 5;
  f.P().ResistIce = 7;
  for (const char* name : {"없는것", ""}) RemoveItemBonuses(f.ctx(), name);
  EXPECT_EQ(f.P().VitalBonus, 5);
  EXPECT_EQ(f.P().ResistIce, 7);
  const int32_t max_vital = f.P().MaxVital, max_mana = f.P().MaxMana;
  f.P().Vital = -5;
  f.P().Mana = -3;
  // The ring has neither HP nor MP, yet taking it off still brings both values back into range.
  RemoveItemBonuses(f.ctx(), "반지");
  EXPECT_EQ(f.P().Vital, 0);
  EXPECT_EQ(f.P().Mana, 0);
  EXPECT_EQ(f.P().MaxVital, max_vital);
  EXPECT_EQ(f.P().MaxMana, max_mana);
}

// HP and Mana that end exactly at their total maximum, or exactly at 0, after taking an item
// off are left alone: the change hook hears of no HP or Mana change (stats 1 and 3).
TEST(ItemBonuses, TakingOffLeavesHpAndManaAtTheirBoundsUntouched) {
  struct Case {
    const char* name;
    const char* item;
    int32_t vital, mana;
  };
  const Case cases[] = {
      {"HP at the maximum", "갑옷", 100, 20},
      {"Mana at the maximum", "마나약", 50, 40},
      {"HP and Mana at 0", "갑옷", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryFixture f;
    ApplyItemBonuses(f.ctx(), c.item);
    f.P().Vital = c.vital;
    f.P().Mana = c.mana;
    // Set after the bonuses were applied, so the log holds only the calls of the take-off.
    f.Hook(hook::kChange, "SETCNT P0, %P0[%1|%2|%3|%4]");
    RemoveItemBonuses(f.ctx(), c.item);
    const std::string& hooks = f.ctx().Game.GlobalCounters[0];
    // Keeps the two searches below from passing merely because nothing was logged.
    EXPECT_FALSE(hooks.empty()) << "the bonuses went through the hook";
    // The hook's text pads a one-digit stat number with a space, so the space belongs to the
    // pattern.
    EXPECT_EQ(hooks.find("[ 1|"), std::string::npos) << hooks;
    EXPECT_EQ(hooks.find("[ 3|"), std::string::npos) << hooks;
    EXPECT_EQ(f.P().Vital, c.vital);
    EXPECT_EQ(f.P().Mana, c.mana);
  }
}

// A quiet equip only stores the item: no message, no bonuses.
TEST(EquipSelectedItem, AQuietEquipStoresTheItemOnly) {
  InventoryFixture f;
  f.Give("검");
  const std::string message = f.Message();
  // The arguments are the slot counted from 1, the list row and the quiet flag.
  EquipSelectedItem(f.ctx(), 1, 0, true);
  EXPECT_EQ(f.P().Equipment[0], "검");
  EXPECT_EQ(f.P().OffenseBonus, 0);
  EXPECT_EQ(f.Message(), message);
}

TEST(UnequipSlot, TheEquipmentSlotsAreDrawnAgain) {
  InventoryFixture f;
  f.Give("검");
  EquipSelectedItem(f.ctx(), 1, 0, false);
  int drawn = 0;
  // Hooked in after the equip, so only redraws of the take-off are counted; exactly one is
  // expected.
  f.ctx().Systems.DrawEquipmentSlots = [&drawn](RuntimeContext&) { ++drawn; };
  UnequipSlot(f.ctx(), 1);
  EXPECT_EQ(f.P().Equipment[0], "");
  EXPECT_EQ(drawn, 1);
}

TEST(EquipSelectedItem, SlotFiveStoresTheItemAndShowsItsCaption) {
  InventoryFixture f;
  // The message is the item's name followed by this caption, set here so that the test knows its
  // text.
  f.ctx().Game.SystemCaptions[30] = "을(를) 목에 걸었습니다.";
  f.Give("반지");
  EquipSelectedItem(f.ctx(), 5, 0, false);
  EXPECT_EQ(f.P().Equipment[4], "반지");
  EXPECT_EQ(f.Message(), "반지을(를) 목에 걸었습니다.");
}

// A kind outside 1-5 stores nothing in the equipment; UnequipSlot outside 1-5 does nothing.
TEST(EquipSelectedItem, SlotsOutsideOneToFiveStoreAndEmptyNothing) {
  InventoryFixture f;
  f.Give("열쇠");
  const auto before = f.P().Equipment;
  // 0 and 6 are the neighbours of the valid range; used as slot - 1 they would index -1 and 5 in
  // an array of five.
  for (int16_t slot : {0, 6}) EquipSelectedItem(f.ctx(), slot, 0, true);
  EXPECT_EQ(f.P().Equipment, before);
  // Fills the five slots, so that emptying any one of them by mistake would show.
  f.P().Equipment = {"검", "갑옷", "반지", "a", "b"};
  f.P().SightBonus = 2;
  const std::string message = f.Message();
  for (uint8_t slot : {0, 6, 255}) UnequipSlot(f.ctx(), slot);
  EXPECT_EQ(f.P().Equipment, (std::array<std::string, 5>{"검", "갑옷", "반지", "a", "b"}));
  EXPECT_EQ(f.P().SightBonus, 2);
  EXPECT_EQ(f.Message(), message);
}

TEST(ItemBonuses, SumsSaturate) {
  InventoryFixture f;
  f.ctx().Game.Items[3].Defense = 30000;
  f.P().DefenseBonus = 10000;
  ApplyItemBonuses(f.ctx(), "갑옷");
  // 10000 + 30000 is 40000, above the 16-bit maximum of 32767; without the limit the sum would
  // wrap to -25536.
  EXPECT_EQ(f.P().DefenseBonus, 32767);
}

TEST(UseItem, AnIndexOutsideTheTableIsNotUsed) {
  InventoryFixture f;
  // UseItem takes an index into the item table, not a list row; both ends of the range return
  // false and leave HP at 50.
  EXPECT_FALSE(UseItem(f.ctx(), 99));
  EXPECT_FALSE(UseItem(f.ctx(), -1));
  EXPECT_EQ(f.P().Vital, 50);
}

}  // namespace
}  // namespace velna::runtime
