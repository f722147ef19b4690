// The inventory record and list kept in step: adding (stacks, numbers, refusals), removing
// one piece, removing a row with the weapon's row kept in step, the selection, icon cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/hook_indexes.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime {
namespace {

using testing::InventoryFixture;
using Rows = std::vector<std::string>;

// Checks the item lookups, adding and removing against the two forms in which the inventory is
// kept. The player's record holds one name for each piece, up to InventoryCount, while the list
// widget holds one row for each stack. Record reads the first form and the fixture's Rows gives
// the second as name, tip and tag. Tests on changes give items, call one function and compare the
// forms, since a row number and a record position differ once a stack stands above. WeaponSlot and
// the selection are row numbers, so they have to follow when rows go.
std::vector<std::string> Record(InventoryFixture& f) {
  std::vector<std::string> r;
  for (int16_t i = 0; i < f.ctx().Game.InventoryCount; ++i) r.push_back(f.P().Inventory[static_cast<size_t>(i)]);
  return r;
}

TEST(FindItemIndex, ExactAndCaseSensitive) {
  InventoryFixture f;
  ItemRecord potion;
  potion.Name = "Potion";
  const int16_t i = f.AddItem(potion);
  // The names differ only in the case of their first letter, so a lookup that folds case would
  // fail the next check.
  EXPECT_EQ(FindItemIndex(f.ctx(), "Potion"), i);
  EXPECT_EQ(FindItemIndex(f.ctx(), "potion"), -1);
  EXPECT_EQ(FindItemIndex(f.ctx(), "검"), 1);
  EXPECT_EQ(FindItemIndex(f.ctx(), ""), -1);
}

TEST(FindInInventory, FirstEntryOfTheMember) {
  InventoryFixture f;
  EXPECT_EQ(FindInInventory(f.ctx(), 0, "검"), -1) << "empty inventory";
  f.Give("약초");
  f.Give("검");
  // The result is the position in the record, counted from 0; a miss, a member outside the range
  // and a member without a record give the same -1.
  EXPECT_EQ(FindInInventory(f.ctx(), 0, "검"), 1);
  EXPECT_EQ(FindInInventory(f.ctx(), 0, "창"), -1);
  EXPECT_EQ(FindInInventory(f.ctx(), 8, "검"), -1) << "members 0 to 7";
  EXPECT_EQ(FindInInventory(f.ctx(), 3, "검"), -1) << "no record of that member";
}

// Rows from the inventory count on are not searched, whatever they hold, and a count past
// the rows reads none past them.
TEST(FindInInventory, RowsFromTheCountOnAreNotSearched) {
  InventoryFixture f;
  f.Give("약초");
  auto& rows = f.P().Inventory;
  // Written straight into the array with the count left at 1, so the name is there but does not
  // belong to the inventory.
  rows[1] = "검";
  EXPECT_EQ(f.ctx().Game.InventoryCount, 1);
  EXPECT_EQ(FindInInventory(f.ctx(), 0, "약초"), 0);
  EXPECT_EQ(FindInInventory(f.ctx(), 0, "검"), -1);
  f.ctx().Game.InventoryCount = static_cast<int16_t>(rows.size() + 5);
  EXPECT_EQ(FindInInventory(f.ctx(), 0, "검"), 1);
  // The name is absent, so the search runs to its bound: with the count 5 above the array's size,
  // using the count alone would read past the end.
  EXPECT_EQ(FindInInventory(f.ctx(), 0, "창"), -1);
}

TEST(AddItemToInventory, PotionsStackOtherItemsTakeARowEach) {
  InventoryFixture f;
  f.Give("약초", 2);
  f.Give("검");
  f.Give("열쇠", 2);
  // Five pieces make four rows: the sword is row 1 here but position 2 in the record below,
  // because the two potions share row 0.
  EXPECT_EQ(f.Rows(), (Rows{"약초|2|2", "검||3", "열쇠||1", "열쇠||1"}));
  EXPECT_EQ(Record(f), (Rows{"약초", "약초", "검", "열쇠", "열쇠"}));
  f.Give("갑옷");
  EXPECT_EQ(f.Rows().back(), "갑옷||-1") << "equipment without skill uses";
  EXPECT_EQ(f.ctx().Widgets.InventoryList.SelectedIndex(), 0);
}

TEST(AddItemToInventory, ByNumberAndIntoAShopList) {
  InventoryFixture f;
  // The text "3" is taken as an index into the item table, where 3 is the armour.
  EXPECT_TRUE(AddItemToInventory(f.ctx(), "3", "", nullptr, false, true));
  EXPECT_EQ(f.Rows(), (Rows{"갑옷||-1"}));
  clsLists& shop = f.ctx().Widgets.ShopList;
  shop.InitializeList(f.ctx(), {}, {}, nullptr, 0, 0, 180, 200, "", true);
  EXPECT_TRUE(AddItemToInventory(f.ctx(), "약초", "10", &shop, true, true));
  EXPECT_TRUE(AddItemToInventory(f.ctx(), "약초", "10", &shop, true, true));
  EXPECT_EQ(shop.GetListsNumber(), 2) << "a shop list never stacks";
  EXPECT_EQ(f.ctx().Game.InventoryCount, 1) << "nor touches the record";
}

TEST(AddItemToInventory, RefusalsChangeNothingAndAskNoHook) {
  InventoryFixture f;
  // The hook appends the item's name in brackets to counter 0, so a counter that is still empty
  // proves that it did not run.
  f.Hook(hook::kGet, "SETCNT P0, %P0[%1]");
  EXPECT_FALSE(AddItemToInventory(f.ctx(), "없는것", "", nullptr, false, false));
  EXPECT_FALSE(AddItemToInventory(f.ctx(), "99", "", nullptr, false, false)) << "a number outside the table";
  EXPECT_FALSE(AddItemToInventory(f.ctx(), "-2", "", nullptr, false, false));
  f.ctx().Game.InventoryCount = 1000;
  EXPECT_FALSE(AddItemToInventory(f.ctx(), "검", "", nullptr, false, false)) << "a full record";
  EXPECT_EQ(f.ctx().Game.GlobalCounters[0], "") << "the hook never ran";
  // A list without rows reports -1, not 0.
  EXPECT_EQ(f.ctx().Widgets.InventoryList.GetListsNumber(), -1);
  f.ctx().Game.InventoryCount = 0;
  // The same hook with a valid item: without this the empty counter above could also come from a
  // hook that does not work.
  EXPECT_TRUE(AddItemToInventory(f.ctx(), "검", "", nullptr, false, false));
  EXPECT_EQ(f.ctx().Game.GlobalCounters[0], "[검]");
}

TEST(AddItemToInventory, TheGetHookMayVeto) {
  InventoryFixture f;
  f.Hook(hook::kGet, "CANCEL");
  EXPECT_FALSE(AddItemToInventory(f.ctx(), "검", "", nullptr, false, false));
  EXPECT_EQ(f.ctx().Game.InventoryCount, 0);
  EXPECT_TRUE(AddItemToInventory(f.ctx(), "검", "", nullptr, false, true)) << "NoHook";
}

TEST(RemoveInventoryItem, OnePieceOfAStackThenTheRow) {
  InventoryFixture f;
  f.Give("약초", 2);
  f.Give("검");
  RemoveInventoryItem(f.ctx(), 0, false);
  // The tip showed 2 for the stack and goes blank at one piece, while the tag still says 1.
  EXPECT_EQ(f.Rows(), (Rows{"약초||1", "검||3"}));
  EXPECT_EQ(Record(f), (Rows{"약초", "검"}));
  RemoveInventoryItem(f.ctx(), 0, false);
  EXPECT_EQ(f.Rows(), (Rows{"검||3"}));
  // With the last argument true only the record loses the sword; its row stays in the list.
  RemoveInventoryItem(f.ctx(), 0, true);
  EXPECT_EQ(f.Rows(), (Rows{"검||3"})) << "record only";
  EXPECT_EQ(f.ctx().Game.InventoryCount, 0);
}

TEST(RemoveInventoryItem, ARowWithoutEntryIsReportedAndChangesNothing) {
  InventoryFixture f;
  f.Give("검");
  // The row still says 검 but the record no longer has that name, so there is no entry to remove.
  f.P().Inventory[0] = "다른것";
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  RemoveInventoryItem(f.ctx(), 0, false);
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  // The question marks are escaped because two of them before a closing bracket form a trigraph,
  // which some language modes replace.
  EXPECT_EQ(f.h.boxes.Shown()[0].text, "안돼 (\?\?\?)");
  EXPECT_EQ(f.Rows(), (Rows{"검||3"}));
  EXPECT_EQ(f.ctx().Game.InventoryCount, 1);
}

TEST(RemoveInventoryItem, TheLastItemClosesTheSellPage) {
  InventoryFixture f;
  f.Give("검");
  f.ctx().Ui.MenuPage = 4;
  RemoveInventoryItem(f.ctx(), 0, false);
  EXPECT_EQ(f.ctx().Ui.MenuPage, 0);
}

// The weapon's row (WeaponSlot) after removing one piece of `removed`: only a row above it
// that really went moves it up.
struct WeaponRowCase {
  const char* name;
  // Pieces in the order given. Row numbers in the case count rows, not pieces: two potions and a
  // sword put the sword at row 1.
  std::vector<const char*> items;
  // -1 stands for no weapon in hand.
  int16_t weapon_row;
  int16_t removed;
  int16_t selected;
  int16_t weapon_row_after;
  int16_t selected_after;
};

TEST(RemoveInventoryRow, TheWeaponsRowMovesOnlyWhenARowAboveItWent) {
  const WeaponRowCase cases[] = {
      {"a shrunk stack above", {"약초", "약초", "검"}, 1, 0, 0, 1, 0},
      {"the row below, selection clamped", {"반지", "검", "약초"}, 1, 2, 2, 1, 1},
      {"the only row above went", {"약초", "검"}, 1, 0, 0, 0, 0},
      {"a row above among more", {"반지", "갑옷", "검", "약초"}, 2, 1, 3, 1, 2},
      {"no weapon", {"반지", "검"}, -1, 0, 1, -1, 0},
  };
  for (const WeaponRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    InventoryFixture f;
    for (const char* item : c.items) f.Give(item);
    // Set directly instead of equipping, so the case depends only on the removal.
    f.P().WeaponSlot = c.weapon_row;
    f.Select(c.selected);
    // With four rows, weapon at 2 and selection at 3, removing row 1 brings the weapon to 1 and
    // the selection to 2. Where a stack of two merely shrinks, both numbers stay.
    RemoveInventoryRow(f.ctx(), c.removed);
    EXPECT_EQ(f.P().WeaponSlot, c.weapon_row_after);
    EXPECT_EQ(f.ctx().Widgets.InventoryList.SelectedIndex(), c.selected_after);
  }
}

TEST(RemoveInventoryRow, TheLastRowLeavesNoSelection) {
  InventoryFixture f;
  f.Give("반지");
  RemoveInventoryRow(f.ctx(), 0);
  // A list emptied by removal has selection -1, unlike the new list of the next test, which stands
  // at 0.
  EXPECT_EQ(f.ctx().Widgets.InventoryList.SelectedIndex(), -1);
  EXPECT_EQ(f.ctx().Widgets.InventoryList.GetListsNumber(), -1);
}

TEST(SelectInventoryItem, ClampedToTheList) {
  InventoryFixture f;
  SelectInventoryItem(f.ctx(), 3);
  EXPECT_EQ(f.ctx().Widgets.InventoryList.SelectedIndex(), 0) << "an empty list keeps its selection";
  f.Give("검");
  f.Give("반지");
  SelectInventoryItem(f.ctx(), 7);
  EXPECT_EQ(f.ctx().Widgets.InventoryList.SelectedIndex(), 1);
  SelectInventoryItem(f.ctx(), -4);
  EXPECT_EQ(f.ctx().Widgets.InventoryList.SelectedIndex(), 0);
}

TEST(IconCellXY, SixIconsARow) {
  // Numbers count from 1 with cells of 16 pixels: 13 has two full rows of six before it, so it
  // lands at x 0, y 32. The last two cases pin the results for 0 and -1.
  const struct {
    int16_t n, x, y;
  } cases[] = {{1, 0, 0}, {2, 16, 0}, {6, 80, 0}, {7, 0, 16}, {12, 80, 16}, {13, 0, 32}, {0, 80, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    // No case expects -9, so a coordinate left unwritten fails.
    int16_t x = -9, y = -9;
    IconCellXY(c.n, x, y);
    EXPECT_EQ(x, c.x) << c.n;
    EXPECT_EQ(y, c.y) << c.n;
  }
}

}  // namespace
}  // namespace velna::runtime
