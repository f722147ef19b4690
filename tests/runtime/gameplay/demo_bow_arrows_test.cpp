// The practice bow says how many arrows are left, headless: the demo starts in the town with
// its kit, the bow is taken in hand from the inventory page, battle mode is on, and the
// attack key is held whenever the player is free. Each shot tells the arrows left, the
// empty bow says so, a bundle of arrows fills it, and the next shot counts from full again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/small_services.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/startup/binding_indexes.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/demo_gameplay.h"

namespace velna::runtime {
namespace {

constexpr int kBowFrame = 30, kBowFrameLimit = 400;

TEST(DemoBowArrows, EveryShotSaysTheArrowsLeftAndABundleFillsTheBow) {
  testing::DemoHarness h(2);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  int frames = 0;
  bool filled = false;
  std::vector<std::string> balloons;
  const auto select = [&c](const std::string& name) {
    c.Widgets.InventoryList.SelectedIndex(c.Widgets.InventoryList.CheckList(name));
    InventoryPageKeyDown(c, c.Resources.KeyCodes[binding::kConfirm]);
  };
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    ++frames;
    const int attack = x.Resources.KeyCodes[binding::kWeaponAttack];
    if (x.Ui.BalloonShown && (balloons.empty() || balloons.back() != x.Widgets.BalloonLabel.Caption()))
      balloons.push_back(x.Widgets.BalloonLabel.Caption());
    if (frames == kBowFrame) {
      x.Ui.MenuPage = 2;
      select(demo::names::kPracticeBow);
      x.Ui.MenuPage = 0;
      SetBattleMode(x, true);
    }
    if (frames < kBowFrame) return;
    // Empty: a bundle of arrows, once; then one shot more.
    if (!filled && !balloons.empty() && balloons.back() == "화살이 떨어졌습니다") {
      h.window.keys.SetKey(attack, false);
      x.Ui.MenuPage = 2;
      select(demo::gameplay_names::kArrows);
      x.Ui.MenuPage = 0;
      filled = true;
      return;
    }
    if (filled && balloons.back().starts_with("남은 화살")) {
      x.Run.QuitRequested = true;
      return;
    }
    // Pressed afresh for every shot.
    h.window.keys.SetKey(attack, !h.window.keys.IsDown(attack));
    if (frames >= kBowFrameLimit) x.Run.QuitRequested = true;
  };
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  const std::vector<std::string> said = {"남은 화살: 2/3", "남은 화살: 1/3",
                                         "마지막 화살입니다. 소지품 창(V)에서 화살 묶음을 쓰면 다시 채웁니다.",
                                         "화살이 떨어졌습니다", "남은 화살: 2/3"};
  std::vector<std::string> shots;
  for (const std::string& b : balloons)
    if (b.starts_with("남은 화살") || b.starts_with("마지막 화살") || b.starts_with("화살이")) shots.push_back(b);
  EXPECT_EQ(shots, said) << ::testing::PrintToString(balloons);
}

}  // namespace
}  // namespace velna::runtime
