// The demo game to a saved game and back, headless: the player walks into the market,
// talks to the shopkeeper and buys, sells to the junk dealer, sleeps at the inn and saves
// at the stone (SAVEGAME 1); then the game changes (money, counters, another map) and the
// saved game is loaded: the state equals the saved one and a new save writes the same bytes.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/inventory/shops.h"
#include "runtime/gameplay/saved_games.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/widgets/menu_window.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_shop.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

namespace market = demo::market_names;
constexpr int kRoundPlayFrame = 30;

std::vector<uint8_t> State(RuntimeContext& c) {
  std::vector<uint8_t> b;
  EXPECT_TRUE(WriteSaveFile(BuildSaveFile(c), b));
  return b;
}

// Answers the questions and presses the page keys from inside the loops of the shop.
struct Driver {
  std::deque<size_t> keys;
  std::deque<int> answers;
  std::vector<std::string> questions;

  void Frame(RuntimeContext& c) {
    if (c.Ui.MenuWindowOpen && !c.Ui.MenuAnswered) {
      questions.push_back(c.Widgets.MenuTitleLabel.Caption());
      c.Ui.MenuSelected = static_cast<int16_t>(answers.empty() ? 2 : answers.front());
      if (!answers.empty()) answers.pop_front();
      MenuWindowKeyDown(c, c.Resources.KeyCodes[binding::kConfirm]);
      return;
    }
    if (c.Ui.MenuPage != 3 && c.Ui.MenuPage != 4) return;
    const size_t key = keys.empty() ? binding::kCancel : keys.front();
    if (!keys.empty()) keys.pop_front();
    const int16_t code = c.Resources.KeyCodes[key];
    if (c.Ui.MenuPage == 3)
      StorePageKeyDown(c, code);
    else
      SellPageKeyDown(c, code);
  }
};

struct RoundSeen {
  std::string map_after_door;
  int32_t money_after_shop = 0;
  std::vector<std::string> inventory_after_shop;
  int32_t vital_after_inn = 0;
  int32_t money_after_inn = 0;
  bool saved = false;
  std::vector<uint8_t> saved_state;
  std::vector<uint8_t> state_after_load;
  std::string map_after_load;
  int32_t money_after_load = 0;
  bool changed = false;
};

void Play(RuntimeContext& c, testing::RuntimeHarness& h, Driver& d, RoundSeen& s) {
  GameState& g = c.Game;
  h.window.keys.SetKey(c.Resources.KeyCodes[binding::kFastMove], true);  // the talk passes at once
  c.Calls.RunEvent(c, market::kToMarket, {});
  s.map_after_door = c.Map.CurrentMapName;

  g.Money = 100;
  for (std::string& item : g.PlayerRecords[0].Inventory) item.clear();
  g.InventoryCount = 0;
  FillInventoryList(c);
  // Buy a red potion (20) and the ring (90 is too much after it: refused), then a blue one (25).
  d.keys = {binding::kConfirm, binding::kListDown, binding::kConfirm, binding::kListDown, binding::kListDown, binding::kConfirm};
  d.answers = {1, 1, 1};
  c.Calls.RunEvent(c, market::kShopTalk, {});
  // Sell the blue potion back for 12.
  d.keys = {binding::kListDown, binding::kConfirm};
  d.answers = {1};
  c.Calls.RunEvent(c, market::kSellTalk, {});
  s.money_after_shop = g.Money;
  for (const std::string& item : g.PlayerRecords[0].Inventory)
    if (!item.empty()) s.inventory_after_shop.push_back(item);

  g.PlayerRecords[0].Vital = 1;
  d.answers = {1};  // a night's stay
  c.Calls.RunEvent(c, market::kInnTalk, {});
  s.vital_after_inn = g.PlayerRecords[0].Vital;
  s.money_after_inn = g.Money;

  c.Calls.RunEvent(c, market::kSaveStone, {});
  s.saved = fs::ReadWholeFile(SaveSlotPath(c, 0)).has_value();
  s.saved_state = State(c);

  // Change things.
  g.Money = 3;
  testing::Put(c, g.GlobalCounters[1], "바뀜");
  g.PlayerRecords[0].Vital = 2;
  c.Calls.RunEvent(c, market::kMarketExit, {});
  s.changed = State(c) != s.saved_state;

  LoadGame(c, SaveSlotPath(c, 0));
  s.map_after_load = c.Map.CurrentMapName;
  s.money_after_load = g.Money;
  s.state_after_load = State(c);
  SaveGame(c, SaveSlotPath(c, 1));
  h.window.keys.SetKey(c.Resources.KeyCodes[binding::kFastMove], false);
}

TEST(DemoSavedGame, ShopInnSaveAndLoadBack) {
  testing::DemoHarness h(1);
  ASSERT_TRUE(h.made);
  int frames = 0;
  bool playing = false;
  Driver driver;
  RoundSeen seen;
  h.ctx->Calls.RenderFrame = [&, render = h.ctx->Calls.RenderFrame](RuntimeContext& c, bool skip) {
    render(c, skip);
    if (playing) {
      driver.Frame(c);
      return;
    }
    if (++frames == kRoundPlayFrame) {
      playing = true;
      Play(c, h, driver, seen);
      playing = false;
      c.Run.QuitRequested = true;
    }
  };
  h.Run("/W");
  RuntimeContext& c = *h.ctx;
  ASSERT_GE(frames, kRoundPlayFrame);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;

  EXPECT_EQ(seen.map_after_door, "market.map");
  EXPECT_EQ(seen.money_after_shop, 100 - 20 - 25 + 12);
  EXPECT_EQ(seen.inventory_after_shop, std::vector<std::string>{"빨간 물약"});
  EXPECT_GT(seen.vital_after_inn, 1);
  EXPECT_EQ(seen.money_after_inn, seen.money_after_shop - demo::market::kInnPrice);
  EXPECT_TRUE(seen.saved);
  EXPECT_TRUE(seen.changed);
  EXPECT_EQ(seen.map_after_load, "market.map");
  EXPECT_EQ(seen.money_after_load, seen.money_after_inn);
  EXPECT_TRUE(seen.state_after_load == seen.saved_state) << "the loaded game is the saved one";

  EXPECT_EQ(fs::ReadWholeFile(SaveSlotPath(c, 1)), fs::ReadWholeFile(SaveSlotPath(c, 0)))
      << "a new save writes the same bytes";
}

}  // namespace
}  // namespace velna::runtime
