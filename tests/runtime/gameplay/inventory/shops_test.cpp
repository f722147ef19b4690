// The shop's buy and sell pages, driven from inside their frame pump: each frame either
// answers the open question or presses the next key of the test.
#include "runtime/gameplay/inventory/shops.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/widgets/menu_window.h"
#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime {
namespace {

// Runs the shop's buy and sell pages, which pump frames themselves until the page closes or the
// game quits, so a test cannot press keys from outside. Tests queue keys and answers first, then
// open a shop, and the RenderFrame double feeds them in. An open question takes the next answer;
// otherwise the next key goes to the buy page, 3, or the sell page, 4. Empty queues fall back to
// declining and to the cancel key, which lets the pump end. Afterwards the tests read money,
// inventory and the recorded questions and messages.
struct Shop : ::testing::Test, testing::InventoryFixture {
  Shop() {
    // The inventory fixture leaves its page open; the shop pages have to start from a closed one.
    ctx().Ui.MenuPage = 0;
    ctx().Calls.RenderFrame = [this](RuntimeContext& c, bool) {
      ++frames;
      if (c.Ui.MenuWindowOpen && !c.Ui.MenuAnswered) {
        questions.push_back(c.Widgets.MenuTitleLabel.Caption());
        // 1 accepts and 2 declines.
        c.Ui.MenuSelected = static_cast<int16_t>(answers.empty() ? 2 : answers.front());
        if (!answers.empty()) answers.pop_front();
        MenuWindowKeyDown(c, c.Resources.KeyCodes[binding::kConfirm]);
        return;
      }
      if (c.Ui.MenuPage == 0) return;
      const size_t key = keys.empty() ? binding::kCancel : keys.front();
      if (!keys.empty()) keys.pop_front();
      const int16_t code = c.Resources.KeyCodes[key];
      if (c.Ui.MenuPage == 3) StorePageKeyDown(c, code);
      if (c.Ui.MenuPage == 4) SellPageKeyDown(c, code);
      // A question is answered in frames pumped inside the key handler, so this runs once for each
      // key, after any answer: messages[i] belongs to the i-th key.
      messages.push_back(Message());
    };
  }
  // The sounds played but the menu window's own.
  std::vector<std::string> ItemSounds() {
    std::vector<std::string> s;
    for (const std::string& name : Sounds())
      if (name != ctx().Game.GameInfo.MenuSelectSound && name != ctx().Game.GameInfo.MenuMoveSound) s.push_back(name);
    return s;
  }
  void Buy(std::array<std::string, kShopItems> items) { OpenShopBuy(ctx(), items); }
  std::vector<std::string> ShopRows() {
    std::vector<std::string> rows;
    const clsLists& l = ctx().Widgets.ShopList;
    // An empty list reports -1, for which the loop runs not once.
    for (int16_t i = 0; i < l.GetListsNumber(); ++i) rows.push_back(l.GetList(i) + "|" + l.GetListTip(i));
    return rows;
  }

  std::deque<size_t> keys;
  std::deque<int> answers;
  std::vector<std::string> questions;
  std::vector<std::string> messages;
  int frames = 0;
};

TEST_F(Shop, ListsTheNamedItemsWithoutGapsAndReportsUnknownOnes) {
  ctx().Game.SystemCaptions[4] = "은";
  h.boxes.Expect(ui::MsgAnswer::Ok);
  std::array<std::string, kShopItems> items{};
  items[0] = "약초";
  items[3] = "검";
  // Placed before the ring, so the test shows that an unknown name is reported and skipped without
  // ending the listing.
  items[7] = "없는것";
  items[19] = "반지";
  Buy(items);
  EXPECT_EQ(ShopRows(), (std::vector<std::string>{"약초|은 10 ", "검|은 100 ", "반지|은 50 "}));
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text, "런타임 오류 :\r\n\r\n아이템이 없습니다 - 없는것");
  EXPECT_EQ(ctx().Ui.MenuPage, 0) << "the close key ended the shop";
}

TEST_F(Shop, BuyingChargesOnlyWhatWasAdded) {
  ctx().Game.Money = 110;
  keys = {binding::kConfirm, binding::kListDown, binding::kConfirm, binding::kConfirm};
  // The potion leaves 110 - 10 = 100, exactly the sword's price, so the second purchase ends at 0.
  // The third question is declined.
  answers = {1, 1, 2};
  Buy({"약초", "검"});
  EXPECT_EQ(ctx().Game.Money, 0) << "a price equal to the money can be paid";
  EXPECT_EQ(ctx().Game.PlayerRecords[0].Inventory[0], "약초");
  EXPECT_EQ(ctx().Game.PlayerRecords[0].Inventory[1], "검");
  EXPECT_EQ(questions.front(), "약초" + ctx().Game.SystemCaptions[83]);
  EXPECT_EQ(messages[0], "약초" + ctx().Game.SystemCaptions[85]);
  EXPECT_EQ(ItemSounds(), (std::vector<std::string>{"drink.wav", "sword.wav"}));
  // Keys 2 and 3 are the confirm that bought the sword and the declined one.
  EXPECT_EQ(messages[3], messages[2]) << "declining says nothing new";
}

TEST_F(Shop, TooLittleMoneyChangesNothingButTheMessage) {
  // One short of the potion's price of 10.
  ctx().Game.Money = 9;
  keys = {binding::kConfirm};
  answers = {1};
  Buy({"약초"});
  EXPECT_EQ(ctx().Game.Money, 9);
  EXPECT_TRUE(ctx().Game.PlayerRecords[0].Inventory[0].empty());
  EXPECT_EQ(messages[0], ctx().Game.SystemCaptions[84]);
}

TEST_F(Shop, AGetHookThatCancelsKeepsTheMoney) {
  ctx().Game.Money = 100;
  Buy({"약초"});  // listed while the hook agrees
  Hook(6, "CANCEL");
  keys = {binding::kConfirm};
  answers = {1};
  OpenShopBuy(ctx(), {"약초"});
  EXPECT_TRUE(ShopRows().empty()) << "the hook refuses the listing too";
  // The hook keeps the list empty, so a row is put in by hand to reach the purchase itself.
  ctx().Widgets.ShopList.AddItem("약초", "");
  ctx().Ui.MenuPage = 3;
  StorePageKeyDown(ctx(), ctx().Resources.KeyCodes[binding::kConfirm]);
  // The charge has to depend on the item having been added; charging first would cost 10 for
  // nothing.
  EXPECT_EQ(ctx().Game.Money, 100);
  EXPECT_TRUE(ctx().Game.PlayerRecords[0].Inventory[0].empty());
  EXPECT_TRUE(ItemSounds().empty());
}

TEST_F(Shop, TheInformationBoxHoldsTheListKeys) {
  // In order: the box opens, the list key is ignored, confirm closes the box without a question,
  // and the last list key moves the selection from 0 to 1.
  keys = {binding::kItemInfo, binding::kListDown, binding::kConfirm, binding::kListDown};
  Buy({"약초", "검"});
  EXPECT_EQ(ctx().Widgets.ShopList.SelectedIndex(), 1) << "the list key under the box did nothing; the last moved";
  EXPECT_TRUE(questions.empty()) << "confirm only closed the box";
  EXPECT_FALSE(ctx().Ui.ItemInfoShown);
}

TEST_F(Shop, SellingPaysHalfOnceThePieceHasLeft) {
  ItemRecord odd;
  odd.Name = "조개";
  odd.Price = 7;
  odd.Level = 1;
  AddItem(odd);
  Give("조개");
  Give("돌");
  ctx().Game.Money = 0;
  // After the first sale the stone moves up to row 0, so the second confirm meets it. One answer
  // is enough because a price of 0 is refused.
  keys = {binding::kConfirm, binding::kConfirm};
  answers = {1};
  OpenShopSell(ctx());
  EXPECT_EQ(ctx().Game.Money, 3) << "price 7 sells for 3";
  EXPECT_EQ(questions[0], "조개은/는 " + ctx().Game.SystemCaptions[4] + " 3 " + ctx().Game.SystemCaptions[89]);
  EXPECT_EQ(messages[0], "조개" + ctx().Game.SystemCaptions[90]);
  EXPECT_EQ(messages[1], "돌" + ctx().Game.SystemCaptions[86]) << "a price of 0 cannot be sold";
  EXPECT_EQ(ctx().Game.PlayerRecords[0].Inventory[0], "돌");
}

TEST_F(Shop, SellingTheLastItemClosesTheWindowAndSaysSo) {
  Give("약초");
  keys = {binding::kConfirm};
  answers = {1};
  OpenShopSell(ctx());
  // Half of the potion's price of 10.
  EXPECT_EQ(ctx().Game.Money, 5);
  EXPECT_EQ(ctx().Ui.MenuPage, 0);
  EXPECT_EQ(calls.back(), "balloon " + ctx().Game.SystemCaptions[91] + " 50");
}

TEST_F(Shop, DecliningASaleKeepsTheItem) {
  Give("약초");
  keys = {binding::kConfirm};
  answers = {2};
  OpenShopSell(ctx());
  EXPECT_EQ(ctx().Game.Money, 0);
  EXPECT_EQ(ctx().Game.PlayerRecords[0].Inventory[0], "약초");
}

TEST_F(Shop, SellingWithAnEmptyInventoryOnlySaysSo) {
  OpenShopSell(ctx());
  // The notice uses the same menu window as a question but with an empty title, so the pump
  // records one empty string and answers it.
  EXPECT_EQ(questions, std::vector<std::string>{""}) << "the notice, answered";
  EXPECT_EQ(ctx().Ui.MenuPage, 0);
  EXPECT_NE(ctx().Widgets.MenuLabels[0].Caption().find("아이템이 하나도 없습니다"), std::string::npos);
}

TEST_F(Shop, QuittingEndsThePump) {
  // This frame presses no key, so the quit request alone ends the pump, and the page number stays
  // at 3.
  ctx().Calls.RenderFrame = [](RuntimeContext& c, bool) { c.Run.QuitRequested = true; };
  Buy({"약초"});
  EXPECT_EQ(ctx().Ui.MenuPage, 3);
}

}  // namespace
}  // namespace velna::runtime
