// The demo's inn, headless: in the market the player talks to the innkeeper three times, once
// with the price in the purse and a yes, once a yes with too little money, once a no. Only a
// paid night restores vital and mana, and each visit says what happened and what it cost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/startup/binding_indexes.h"
#include "runtime/widgets/menu_window.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_shop.h"

namespace velna::runtime {
namespace {

namespace market = demo::market_names;

struct Visit {
  const char* what;
  int32_t money;
  int16_t answer;  // 1 stay, 2 leave
  int32_t money_after;
  bool rested;
  std::vector<const char*> said;  // words of the boxes after the greeting, in order
};

struct InnSeen {
  int32_t money = 0, vital = 0, mana = 0;
  std::vector<std::string> said;
};

TEST(DemoInn, SaysWhatANightDidAndWhatItCost) {
  const int32_t price = demo::market::kInnPrice;
  const Visit visits[] = {
      {"a paid night", 100, 1, 100 - price, true, {"은 20을 냈습니다", "남은 돈은 은 80입니다", "회복"}},
      {"too little money", price - 1, 1, price - 1, false, {"은 20이 모자라"}},
      {"no", 100, 2, 100, false, {"또 들러"}},
  };
  testing::DemoHarness h(1);
  ASSERT_TRUE(h.made);
  std::vector<InnSeen> seen;
  int16_t answer = 0;
  int32_t max_vital = 0, max_mana = 0;
  int frames = 0;
  bool playing = false;
  h.ctx->Calls.RenderFrame = [&, render = h.ctx->Calls.RenderFrame](RuntimeContext& c, bool skip) {
    render(c, skip);
    if (playing) {
      if ((c.Ui.ConvMsgShown || c.Ui.DescriptShown) && !seen.empty() &&
          (seen.back().said.empty() || seen.back().said.back() != c.Widgets.RevealText.Text()))
        seen.back().said.push_back(c.Widgets.RevealText.Text());
      if (c.Ui.MenuWindowOpen && !c.Ui.MenuAnswered) {
        c.Ui.MenuSelected = answer;
        MenuWindowKeyDown(c, c.Resources.KeyCodes[binding::kConfirm]);
      }
      return;
    }
    if (++frames < 30) return;
    playing = true;
    h.window.keys.SetKey(c.Resources.KeyCodes[binding::kFastMove], true);  // every box passes at once
    c.Calls.RunEvent(c, market::kToMarket, {});
    PlayerRecord& p = c.Game.PlayerRecords[0];
    max_vital = p.MaxVital + p.VitalBonus;
    max_mana = p.MaxMana + p.ManaBonus;
    for (const Visit& v : visits) {
      c.Game.Money = v.money;
      p.Vital = 1;
      p.Mana = 0;
      answer = v.answer;
      seen.emplace_back();
      c.Calls.RunEvent(c, market::kInnTalk, {});
      seen.back().money = c.Game.Money;
      seen.back().vital = p.Vital;
      seen.back().mana = p.Mana;
    }
    h.window.keys.SetKey(c.Resources.KeyCodes[binding::kFastMove], false);
    c.Run.QuitRequested = true;
  };
  h.Run("/W");
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  ASSERT_EQ(seen.size(), std::size(visits));
  ASSERT_GT(max_vital, 1);
  for (size_t i = 0; i < seen.size(); ++i) {
    const Visit& v = visits[i];
    const InnSeen& s = seen[i];
    SCOPED_TRACE(v.what);
    EXPECT_EQ(s.money, v.money_after);
    EXPECT_EQ(s.vital, v.rested ? max_vital : 1);
    EXPECT_EQ(s.mana, v.rested ? max_mana : 0);
    ASSERT_FALSE(s.said.empty());
    EXPECT_NE(s.said.front().find("숙박비는 은 20입니다"), std::string::npos) << s.said.front();
    const std::string after = s.said.back();
    for (const char* words : v.said) EXPECT_NE(after.find(words), std::string::npos) << after;
  }
}

}  // namespace
}  // namespace velna::runtime
