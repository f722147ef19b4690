// The demo game's items, class and hooks, headless: the demo is made and started, and the
// first arrival in the town hands the starting kit (ADDITEM a piece); then the inventory page
// equips, uses, stacks, recharges and refuses, the hooks count, and the player dies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/widgets/menu_page_lists.h"
#include "tests/runtime/core/demo_harness.h"
#include "runtime/gameplay/system_menu_keys.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/demo_gameplay.h"

namespace velna::runtime {
namespace {

namespace gameplay_names = demo::gameplay_names;
namespace gameplay_counters = demo::gameplay_counters;
constexpr int kPlayFrame = 30;

std::vector<std::string> ListRows(const clsLists& list) {
  std::vector<std::string> rows;
  for (int16_t i = 0; i < list.GetListsNumber(); ++i)
    rows.push_back(list.GetList(i) + "|" + list.GetListTip(i) + "|" + std::to_string(list.GetListTag(i)));
  return rows;
}

// What the scenario saw, read after the run.
struct KitSeen {
  std::vector<std::string> kit_rows;
  std::string last_get;
  int gets = 0;
  std::vector<std::string> equipped;
  std::vector<std::string> equip_messages;
  int32_t vital_after_potion = 0;
  int radius_with_ring = 0;
  std::string arrows_without_bow;
  int16_t bow_uses_after_arrows = 0;
  std::string map_reads;
  std::vector<std::string> rows_after_map;
  std::string pebble_drop;
  int changes = 0;
  bool paused_after_death = false;
  bool death_event_ran = false;
  std::string death_text;        // what the death event said
  uint8_t death_menu_rows = 0;   // the menu dying opened
  std::string death_menu_title;  // the notice above it
  bool menu_open_after_esc = false;
};

void Play(RuntimeContext& c, testing::RuntimeHarness& h, KitSeen& s) {
  GameState& g = c.Game;
  clsLists& list = c.Widgets.InventoryList;
  const auto key = [&c](size_t binding) { InventoryPageKeyDown(c, c.Resources.KeyCodes[binding]); };
  const auto select = [&list](const std::string& name) { list.SelectedIndex(list.CheckList(name)); };

  s.kit_rows = ListRows(list);
  s.gets = std::stoi(g.GlobalCounters[gameplay_counters::kGets]);
  s.last_get = g.GlobalCounters[gameplay_counters::kLastGet];

  c.Ui.MenuPage = 2;
  for (const char* item : {"낡은 검", "가죽 갑옷", gameplay_names::kSightRing}) {
    select(item);
    key(binding::kConfirm);
    s.equip_messages.push_back(c.Gameplay.ItemWindowLabel.Caption());
  }
  for (const std::string& e : g.PlayerRecords[0].Equipment) s.equipped.push_back(e);
  s.radius_with_ring = c.Engine.Characters[c.Session.MyPlayerSlot]->Radius();

  g.PlayerRecords[0].Vital = 5;
  select("빨간 물약");
  key(binding::kConfirm);
  s.vital_after_potion = g.PlayerRecords[0].Vital;

  select(gameplay_names::kArrows);
  key(binding::kConfirm);
  s.arrows_without_bow = c.Gameplay.ItemWindowLabel.Caption();
  select("연습용 활");
  key(binding::kConfirm);
  list.SetListTag(list.CheckList("연습용 활"), 0);
  select(gameplay_names::kArrows);
  key(binding::kConfirm);
  s.bow_uses_after_arrows = list.GetListTag(list.CheckList("연습용 활"));

  select(gameplay_names::kTownMap);
  key(binding::kConfirm);
  s.map_reads = g.GlobalCounters[gameplay_counters::kMapReads];
  EXPECT_TRUE(AddItemToInventory(c, gameplay_names::kPebble, "", nullptr, false, false));
  select(gameplay_names::kPebble);
  key(binding::kDropItem);
  key(binding::kDropItem);
  s.pebble_drop = c.Gameplay.ItemWindowLabel.Caption();
  s.rows_after_map = ListRows(list);
  s.changes = std::stoi(g.GlobalCounters[gameplay_counters::kChanges]);

  // The death event's narration ends with the message-skip key held.
  const int16_t skip = c.Resources.KeyCodes[binding::kFastMove];
  h.window.keys.SetKey(skip, true);
  g.PlayerRecords[0].Vital = 0;
  c.Calls.RunEvent = [&s, run = c.Calls.RunEvent](RuntimeContext& ctx, const std::string& e, const RunEventArgs& a) {
    if (e == "쓰러짐") s.death_event_ran = true;
    return run(ctx, e, a);
  };
  CheckPlayerHP(c);
  h.window.keys.SetKey(skip, false);
  s.paused_after_death = c.Run.Paused;
  s.death_menu_rows = c.Ui.SystemMenuOpen ? c.Widgets.MessageWindowRows : 0;
  s.death_menu_title = c.Ui.BalloonShown ? c.Widgets.BalloonLabel.Caption() : "";
  SystemMenuKeyDown(c, c.Resources.KeyCodes[binding::kCancel]);
  s.menu_open_after_esc = c.Ui.SystemMenuOpen;
}

TEST(DemoGameplay, ItemsClassAndHooks) {
  testing::DemoHarness h(1);
  ASSERT_TRUE(h.made);
  int frames = 0;
  KitSeen seen;
  h.ctx->Calls.RenderFrame = [&, render = h.ctx->Calls.RenderFrame](RuntimeContext& c, bool skip) {
    render(c, skip);
    if (c.Ui.DescriptShown && frames >= kPlayFrame) seen.death_text = c.Widgets.RevealText.Text();
    if (++frames == kPlayFrame) {
      Play(c, h, seen);
      c.Run.QuitRequested = true;
    }
  };
  h.Run("/W");
  RuntimeContext& c = *h.ctx;
  ASSERT_GE(frames, kPlayFrame);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;

  // The class: learnt skills from the record, the first shortcut shown on its row.
  EXPECT_EQ(c.Widgets.SkillList.GetListsNumber(), 3);
  EXPECT_EQ(c.Widgets.SkillList.GetList(2), "빛의 구슬");

  // The kit's arrows have their bow beside them.
  EXPECT_EQ(seen.kit_rows, (std::vector<std::string>{"빨간 물약|2|2", "파란 물약||1", "낡은 검||-1", "가죽 갑옷||-1",
                                                     "등불 반지||-1", "연습용 활||3", "화살 묶음||1", "마을 지도||1"}));
  EXPECT_EQ(seen.gets, 9) << "the get hook ran for every piece";
  EXPECT_EQ(seen.last_get, "마을 지도");
  // The whole kit fits the level-1 knight.
  EXPECT_EQ(seen.equip_messages, (std::vector<std::string>{"낡은 검을(를) 장착합니다.", "가죽 갑옷을(를) 입었습니다.",
                                                           "등불 반지을(를) 끼웠습니다."}));
  EXPECT_EQ(seen.equipped, (std::vector<std::string>{"낡은 검", "가죽 갑옷", "등불 반지", "", ""}));
  EXPECT_EQ(seen.radius_with_ring, 6) << "sight 4 and the ring's 2";
  EXPECT_EQ(seen.vital_after_potion, 35);
  EXPECT_EQ(seen.arrows_without_bow, "무기가 잘못되었습니다");
  EXPECT_EQ(seen.bow_uses_after_arrows, 3);
  EXPECT_EQ(seen.map_reads, "1");
  EXPECT_EQ(seen.pebble_drop, "이 아이템은 버릴 수 없습니다.");
  EXPECT_EQ(seen.rows_after_map,
            (std::vector<std::string>{"빨간 물약||1", "파란 물약||1", "낡은 검||-1", "가죽 갑옷|장착 중|-1",
                                      "등불 반지|장착 중|-1", "연습용 활|장착 중|3", "마을 지도||1", "조약돌||-1"}));
  EXPECT_GT(seen.changes, 10) << "equipment, potions and the bow went through the change hook";
  EXPECT_TRUE(seen.death_event_ran);
  EXPECT_TRUE(seen.paused_after_death) << "the death event left HP at 0: the game pauses";
  // Dying says what happened and what the menu offers; the menu carries that title and
  // stays open, as the three-row menu ignores Esc.
  EXPECT_NE(seen.death_text.find("쓰러지고 말았습니다"), std::string::npos) << seen.death_text;
  EXPECT_NE(seen.death_text.find("Esc로는 닫히지 않습니다"), std::string::npos) << seen.death_text;
  EXPECT_EQ(seen.death_menu_rows, 3);
  EXPECT_EQ(seen.death_menu_title, demo::kDeathMenuTitle);
  EXPECT_TRUE(seen.menu_open_after_esc);
  EXPECT_EQ(c.Map.CurrentMapName, "town.map") << "the player stays where they fell";
}

}  // namespace
}  // namespace velna::runtime
