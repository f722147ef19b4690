// The demo's cave chest and the house its key opens, headless: the player goes to the cave
// by its roads, opens the chest twice (the key once, then an empty chest), brings the key
// back to the town's locked door and finds the money inside, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/startup/binding_indexes.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_database.h"

namespace velna::runtime {
namespace {

TEST(DemoFinds, TheChestGivesItsKeyOnceAndTheKeyOpensTheLockedHouse) {
  testing::DemoHarness h(1);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  std::vector<std::string> said;
  std::vector<long> keys_after_visit;
  int32_t money_before_door = 0;
  std::vector<int32_t> money_after_door;
  int frames = 0;
  bool running = false;
  const auto keys_carried = [&c] {
    const PlayerRecord& p = c.Game.PlayerRecords[0];
    return static_cast<long>(std::count(p.Inventory.begin(), p.Inventory.begin() + c.Game.InventoryCount,
                                        std::string(demo::names::kCaveKey)));
  };
  const auto run = [&](const char* event) {
    running = true;
    c.Calls.RunEvent(c, event, RunEventArgs{});
    running = false;
  };
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    const bool box = x.Ui.DescriptShown || x.Ui.ConvMsgShown;
    if (box && (said.empty() || said.back() != x.Widgets.RevealText.Text())) said.push_back(x.Widgets.RevealText.Text());
    h.window.keys.SetKey(x.Resources.KeyCodes[binding::kFastMove], box);
    if (running || ++frames != 5) return;
    for (const char* road : {"들판으로", "동굴로"}) run(road);
    for (int visit = 0; visit < 2; ++visit) {
      run("보물 상자");
      keys_after_visit.push_back(keys_carried());
    }
    for (const char* road : {"들판으로 나감", "마을로"}) run(road);
    money_before_door = x.Game.Money;
    for (int visit = 0; visit < 2; ++visit) {
      run("잠긴 문");
      money_after_door.push_back(x.Game.Money);
    }
    x.Run.QuitRequested = true;
  };
  h.Run("/W");
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(keys_after_visit, (std::vector<long>{1, 1})) << "the key is in the bag once after two visits";
  EXPECT_NE(std::find(said.begin(), said.end(), "빈 상자입니다."), said.end()) << ::testing::PrintToString(said);
  EXPECT_EQ(money_after_door, (std::vector<int32_t>{money_before_door + 100, money_before_door + 100}));
  EXPECT_EQ(c.Game.GlobalCounters[demo::finds::kChestOpened], "1");
  EXPECT_EQ(c.Game.GlobalCounters[demo::finds::kHouseOpened], "1");
  // The key's description points at the door it opens, not back at the chest.
  const int16_t key = FindItemIndex(c, demo::names::kCaveKey);
  ASSERT_GE(key, 0);
  const std::string& description = c.Game.Items[static_cast<size_t>(key)].Description;
  EXPECT_EQ(description.find("상자"), std::string::npos) << description;
  EXPECT_NE(description.find("잠긴 문"), std::string::npos) << description;
}

}  // namespace
}  // namespace velna::runtime
