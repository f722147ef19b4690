// The demo game as a player starts it: made into a folder, started without options (full
// screen, an 8-bit display) under the fake clock and window, its town entered, 200 frames
// drawn. Two runs draw the same frame. The first arrival hands the starting kit; the roads
// (the south gate's too) lead through every map, each titled with its own name, and the
// field's rain stops in the cave; the training ground's archer shoots a player in her row.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/small_services.h"
#include "runtime/startup/key_bindings.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_gameplay.h"
#include "tools/demo/demo_shop.h"
#include "tools/demo/demo_show.h"

namespace velna::runtime {
namespace {

constexpr int kScenarioFrames = 200;

struct DemoRun {
  int code = -1;
  uint64_t hash = 0;
  size_t colours = 0;
};

uint64_t Hash(const gfx::Surface& s, std::set<uint32_t>& colours) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t y = 0; y < s.Height(); ++y) {
    for (int32_t x = 0; x < s.Width(); ++x) {
      const uint32_t p = s.GetPixel(x, y);
      colours.insert(p);
      h = (h ^ p) * 1099511628211ull;
    }
  }
  return h;
}

DemoRun RunDemo(const char* command_line) {
  // The NPCs walk: one seed for every run, so the runs draw alike.
  testing::DemoHarness h(1);
  EXPECT_TRUE(h.made) << (h.made.Errors.empty() ? "" : h.made.Errors.front());
  int frames = 0;
  h.ctx->Calls.RenderFrame = [&frames, render = h.ctx->Calls.RenderFrame](RuntimeContext& c, bool skip) {
    render(c, skip);
    if (++frames >= kScenarioFrames) c.Run.QuitRequested = true;
  };
  DemoRun run;
  run.code = h.Run(command_line);
  RuntimeContext& c = *h.ctx;
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(frames, kScenarioFrames);
  EXPECT_EQ(c.Map.CurrentMapName, "town.map");
  EXPECT_EQ(c.Map.CurrentMapTitle, "평화로운 마을");
  EXPECT_EQ(c.Map.NPCCount, 6);
  EXPECT_EQ(c.Engine.Characters.size(), 14u);
  EXPECT_TRUE(c.Entry.LocationLabel.Visible) << "the town shows its title";
  const clsCharacters& player = *c.Engine.Characters[0];
  EXPECT_TRUE(player.Visible());
  EXPECT_EQ(player.ImageName(), "hero.bmp");
  EXPECT_EQ(player.X(), 76 + 2);
  EXPECT_EQ(player.Y(), 60 + 6);
  EXPECT_EQ(c.Map.MapLayer->GetChar(player.X(), player.Y()), 0) << "the player stands on the grid";
  // A first start skips the new-game event: the town's first arrival hands the kit.
  const PlayerRecord& hero = c.Game.PlayerRecords[0];
  const std::vector<std::string> carried(hero.Inventory.begin(), hero.Inventory.begin() + c.Game.InventoryCount);
  const auto& kit = demo::gameplay_names::kStartingKit;
  EXPECT_EQ(carried, std::vector<std::string>(kit.begin(), kit.end()));
  EXPECT_EQ(c.Game.GlobalCounters[demo::gameplay_counters::kKitGiven], "1");
  std::set<uint32_t> colours;
  run.hash = Hash(*c.Screen.BackBuffer->Surface(), colours);
  run.colours = colours.size();
  return run;
}

TEST(DemoGameTest, StartsInTheTownAndDrawsTheSameFrameEveryRun) {
  const DemoRun first = RunDemo("");
  EXPECT_EQ(first.code, 0);
  EXPECT_GT(first.colours, 20u) << "the town is drawn, not a blank screen";
  const DemoRun second = RunDemo("");
  EXPECT_EQ(second.hash, first.hash);
}

TEST(DemoGameTest, RunsInAWindowToo) {
  const DemoRun run = RunDemo("/W");
  EXPECT_EQ(run.code, 0);
  EXPECT_GT(run.colours, 20u);
}

// Where a start left the player and the view, as the main loop drew it.
struct StartView {
  int32_t x = 0, y = 0;            // the player
  int32_t draw_x = 0, draw_y = 0;  // the view's corner on the map
  int16_t focused = -1;
  bool drawn = false;          // the player is among the characters drawn
  int16_t stand_in_mark = -1;  // who is marked on the cell map entry first stands the player on
  bool operator==(const StartView&) const = default;
};

void PrintTo(const StartView& v, std::ostream* os) {
  *os << "player (" << v.x << ", " << v.y << ") view (" << v.draw_x << ", " << v.draw_y << ") focused " << v.focused
      << (v.drawn ? " drawn" : " not drawn") << " stand-in cell " << v.stand_in_mark;
}

StartView StartViewOf(const char* command_line) {
  testing::DemoHarness h(1);
  EXPECT_TRUE(h.made);
  StartView seen;
  int frames = 0;
  // The ordinary start draws one frame of its own before the main loop: the second is the
  // main loop's either way.
  h.ctx->Calls.RenderFrame = [&, render = h.ctx->Calls.RenderFrame](RuntimeContext& c, bool skip) {
    render(c, skip);
    const clsCharacters& me = *c.Engine.Characters[0];
    const clsLayer5& view = *c.Map.MapLayer;
    const auto& blted = c.Map.BltedCharacters;
    seen = {me.X(),
            me.Y(),
            view.GetDrawX(),
            view.GetDrawY(),
            c.Map.FocusedCharacter,
            std::find(blted.begin(), blted.end(), int16_t{0}) != blted.end(),
            view.GetChar(10, 10)};
    if (++frames >= 2) c.Run.QuitRequested = true;
  };
  EXPECT_EQ(h.Run(command_line), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(h.ctx->Map.CurrentMapName, "town.map");
  return seen;
}

// The town run alone ("/S") starts where the ordinary start puts the player, the map's
// start position: it is shown there as by any map entry, the view on it and following it,
// its body marked there and not left behind on the cell map entry stood it on.
TEST(DemoGameTest, ARunOfOneMapShowsThePlayerAsAMapEntryDoes) {
  const StartView ordinary = StartViewOf("/W");
  EXPECT_EQ(ordinary.focused, 0);
  EXPECT_TRUE(ordinary.drawn);
  EXPECT_NE(ordinary.stand_in_mark, 0);
  EXPECT_NE(ordinary.draw_x + ordinary.draw_y, 0) << "the start position lies beyond the map's first screen";
  EXPECT_EQ(StartViewOf("/W /S town.map"), ordinary);
}

// What the screen showed once a road had been taken.
struct Arrival {
  std::string map, label;
  bool label_shown = false, rain = false;
  bool operator==(const Arrival&) const = default;
};

void PrintTo(const Arrival& a, std::ostream* os) {
  *os << a.map << " \"" << a.label << "\"" << (a.label_shown ? "" : " hidden") << (a.rain ? " rain" : "");
}

TEST(DemoGameTest, EveryRoadLeadsToAMapTitledWithItsOwnNameAndTheCaveIsDry) {
  testing::DemoHarness h(1);
  ASSERT_TRUE(h.made);
  // Each road's event, as the location at its end runs it.
  const std::vector<std::string> roads = {"들판으로", "동굴로", "들판으로 나감", "마을로", demo::fight_names::kToArena,
                                          demo::fight_names::kToTown, demo::show::kSouthRoadEvent, "마을로",
                                          demo::market_names::kToMarket};
  constexpr int kFramesALeg = 8;
  std::vector<Arrival> seen;
  int frames = 0;
  h.ctx->Calls.RenderFrame = [&, render = h.ctx->Calls.RenderFrame](RuntimeContext& c, bool skip) {
    render(c, skip);
    const int leg = ++frames / kFramesALeg;
    if (frames % kFramesALeg == kFramesALeg - 1 && leg >= 1)
      seen.push_back({c.Map.CurrentMapName, c.Entry.LocationLabel.Caption, c.Entry.LocationLabel.Visible,
                      c.Weather.WeatherOn});
    if (frames % kFramesALeg != 0) return;
    if (leg > static_cast<int>(roads.size())) {
      c.Run.QuitRequested = true;
      return;
    }
    if (leg >= 1) c.Calls.RunEvent(c, roads[static_cast<size_t>(leg - 1)], RunEventArgs{});
  };
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(seen, (std::vector<Arrival>{{"field.map", "동쪽 들판", true, true},
                                        {"cave.map", "어두운 동굴", true, false},
                                        {"field.map", "동쪽 들판", true, true},
                                        {"town.map", "평화로운 마을", true, false},
                                        {"arena.map", "훈련장", true, false},
                                        {"town.map", "평화로운 마을", true, false},
                                        {"field.map", "동쪽 들판", true, true},
                                        {"town.map", "평화로운 마을", true, false},
                                        {"market.map", "시장", true, false}}));
}

TEST(DemoGameTest, TheArchersShotCostsAPlayerInHerRow) {
  testing::DemoHarness h(3);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  // Fight mode on as the instructor turns it on; the player walks north from the gate onto
  // the road's lower row, the archer's row, some fourteen tiles east of her, and waits there.
  constexpr int kArcherSlot = 10;
  constexpr int kFrameLimit = 400;
  int frames = 0;
  int32_t vital_in_row = -1;
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    ++frames;
    if (frames == 1) SetBattleMode(x, true);
    const clsCharacters& me = *x.Engine.Characters[0];
    const clsCharacters& archer = *x.Engine.Characters[kArcherSlot];
    const bool in_row = me.Y() <= archer.Y() + 4;
    h.window.keys.SetKey(x.Resources.KeyCodes[binding::kNorth], !in_row);
    if (in_row && vital_in_row < 0) vital_in_row = x.Game.PlayerRecords[0].Vital;
    if (frames >= kFrameLimit || (vital_in_row > 0 && x.Game.PlayerRecords[0].Vital < vital_in_row))
      x.Run.QuitRequested = true;
  };
  h.Run("/W /S arena.map");
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  ASSERT_GT(vital_in_row, 0) << "the player reached her row";
  EXPECT_LT(c.Game.PlayerRecords[0].Vital, vital_in_row) << "no arrow hit in " << frames << " frames";
  EXPECT_TRUE(c.Game.GlobalCounters[demo::fight_counters::kLastHitTaken].Text().starts_with(
      std::string(demo::fight_names::kArcher) + "/"))
      << c.Game.GlobalCounters[demo::fight_counters::kLastHitTaken];
}

}  // namespace
}  // namespace velna::runtime
