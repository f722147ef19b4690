// The demo game headless on the fake clock, driven by a scripted key timeline: the player
// walks east into the town guard, south onto the bell-tower step, whose bell rings ten timer
// steps later and whose echo answers five after that, then west over the west-wind stone,
// which lets walkers going west pass; the periodic timer event comes at timer step 95.
// Then the roads off the town, the field, the cave and the training ground, walked off the
// map on every row of the drawn road.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/startup/key_bindings.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_settings.h"

namespace velna::runtime {
namespace {

namespace c = demo::counters;
namespace b = binding;

constexpr int kWorldPasses = 100;

// The player's body box (4 x 2 fine cells) stands 2 cells right of and 6 below the start.
constexpr int32_t kStartX = demo::kStartX + 2;
constexpr int32_t kWorldStartY = demo::kStartY + 6;
// East until its box touches the guard's (4 fine cells a tile), then the next step is blocked.
constexpr int kEastSteps = 4 * demo::town::kGuardTileX - 4 - kStartX;
// South until the box's bottom row, two cells further down, meets the bell-tower step's
// upper row.
constexpr int kSouthSteps = 2 * demo::town::kBellTowerHY - (kWorldStartY + 1);
constexpr int kWestSteps = 6;

// Keys held in a main-loop pass (counted from 1), as the input step of that pass reads them.
struct Span {
  int from, to;
  size_t binding;
};
// A key read in pass n moves the player at the start of pass n + 1.
constexpr int kEastFrom = 1, kEastTo = kEastSteps + 1;  // one more: the step into the guard
constexpr int kSouthFrom = kEastTo + 1, kSouthTo = kSouthFrom + kSouthSteps - 1;
constexpr int kWestFrom = kSouthTo + 1, kWestTo = kWestFrom + kWestSteps - 1;
constexpr int kKey6Pass = 60;
const Span kTimeline[] = {
    {kEastFrom, kEastTo, b::kEast},
    {kSouthFrom, kSouthTo, b::kSouth},
    {kWestFrom, kWestTo, b::kWest},
    {kKey6Pass, kKey6Pass, b::kFirstEventKey + 1},
};

struct WorldRun {
  std::map<size_t, std::vector<int>> changes;  // counter -> passes in which it went up
  int32_t x = 0, y = 0;
  int timer_steps = 0;
  int bell_tower_timer_step = 0;
};

WorldRun PlayDemo() {
  testing::DemoHarness h(7);
  EXPECT_TRUE(h.made) << (h.made.Errors.empty() ? "" : h.made.Errors.front());
  RuntimeContext& ctx = *h.ctx;
  RuntimeCalls& calls = ctx.Calls;
  WorldRun run;
  // Passes are counted by their first step; start-up draws a frame before the first.
  int pass = 0;
  calls.ApplyRemoteCommands = [&pass, real = calls.ApplyRemoteCommands](RuntimeContext& x) {
    ++pass;
    real(x);
  };
  calls.ProcessTimers = [&run, real = calls.ProcessTimers](RuntimeContext& x) {
    ++run.timer_steps;
    real(x);
  };
  calls.ProcessPlayerInput = [&, real = calls.ProcessPlayerInput](RuntimeContext& x) {
    h.window.keys.ReleaseAll();
    for (const Span& s : kTimeline)
      if (pass >= s.from && pass <= s.to) h.window.keys.SetKey(x.Resources.KeyCodes[s.binding], true);
    real(x);
  };
  std::array<std::string, kGlobalCounterCount> before{};
  calls.RenderFrame = [&, real = calls.RenderFrame](RuntimeContext& x, bool skip) {
    real(x, skip);
    if (pass == 0) return;
    for (size_t i = 20; i <= 32; ++i) {
      if (x.Game.GlobalCounters[i] != before[i]) run.changes[i].push_back(pass);
      before[i] = x.Game.GlobalCounters[i];
    }
    if (x.Game.GlobalCounters[c::kBellTower] == "1" && !run.bell_tower_timer_step)
      run.bell_tower_timer_step = run.timer_steps;
    if (pass >= kWorldPasses) x.Run.QuitRequested = true;
  };
  // New game sets every counter to "0" before the first pass.
  before.fill("0");
  EXPECT_EQ(h.Run(""), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(ctx.Map.CurrentMapName, "town.map");
  const clsCharacters& player = *ctx.Engine.Characters[0];
  run.x = player.X();
  run.y = player.Y();
  return run;
}

TEST(DemoWorld, WalksTouchesStepsOnAndPassesOnAScriptedKeyTimeline) {
  const WorldRun run = PlayDemo();
  const int guard_pass = kEastTo + 1;
  const int bell_tower_pass = kSouthTo + 1;
  auto passes = [&](size_t counter) {
    auto it = run.changes.find(counter);
    return it == run.changes.end() ? std::vector<int>{} : it->second;
  };
  EXPECT_EQ(passes(c::kGuardBumps), std::vector<int>{guard_pass}) << "in the pass whose step met the guard";
  EXPECT_EQ(passes(c::kBellTower), std::vector<int>{bell_tower_pass});
  // The step's TIMER counts 10 timer steps, the first one in the pass that set it.
  EXPECT_EQ(passes(c::kBells), std::vector<int>{bell_tower_pass + 9});
  EXPECT_EQ(run.bell_tower_timer_step, bell_tower_pass);
  EXPECT_EQ(passes(c::kEchoes), std::vector<int>{bell_tower_pass + 9 + 5});
  EXPECT_EQ(passes(c::kWestWind), std::vector<int>{}) << "walking west passes the west-wind stone";
  EXPECT_EQ(passes(c::kTimeTicks), std::vector<int>{95}) << "the periodic event at timer step 95";
  EXPECT_EQ(passes(c::kKeyEvent5 + 1), std::vector<int>{kKey6Pass});
  EXPECT_EQ(passes(c::kVillagerBumps), std::vector<int>{});
  EXPECT_EQ(run.timer_steps, kWorldPasses);
  EXPECT_EQ(run.x, 4 * demo::town::kGuardTileX - 4 - kWestSteps);
  EXPECT_EQ(run.y, kWorldStartY + kSouthSteps);
}

// A way off a map across a road: walked on every row where the player's body box lies on
// the drawn road, or its feet touch the road's top row, or it stands just below the road
// with its figure over the road (where the roads into these maps put the player).
struct RoadExit {
  const char* name;
  const char* from;                    // the map the road leaves
  std::vector<const char*> way_there;  // road events from the last exit's map to `from`
  size_t key;
  int32_t start_x;  // a few steps from the exit
  int32_t first_y, last_y;
  const char* leads_to;
  const char* way_back;  // the road event on `leads_to` back to `from`
};

TEST(DemoWorld, EveryRowOfEachDrawnRoadLeadsOffTheMap) {
  namespace fight = demo::fight_names;
  // Town road: fine rows 60 to 67; field road: 76 to 83; cave path: 36 to 47; arena road: 36
  // to 43, between the fences beside its gate (the box must fit between them).
  const RoadExit exits[] = {
      {"town west", "town.map", {}, b::kWest, 12, 59, 68, "arena.map", fight::kToTown},
      {"town east", "town.map", {}, b::kEast, 144, 59, 68, "field.map", "마을로"},
      {"arena east", "arena.map", {fight::kToArena}, b::kEast, 104, 36, 42, "town.map", fight::kToArena},
      {"field west", "field.map", {fight::kToTown, "들판으로"}, b::kWest, 12, 75, 84, "town.map", "들판으로"},
      {"cave west", "cave.map", {"동굴로"}, b::kWest, 14, 35, 48, "field.map", "동굴로"},
  };
  testing::DemoHarness h(7);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  struct Case {
    const RoadExit* exit;
    int32_t y;
  };
  std::vector<Case> cases;
  for (const RoadExit& e : exits)
    for (int32_t y = e.first_y; y <= e.last_y; ++y) cases.push_back({&e, y});
  std::vector<std::string> stopped;  // the rows that did not lead through, and where they ended
  size_t next = 0;
  int walked = -1;  // frames the current case has walked; -1: not yet placed
  int frames = 0;
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    if (++frames < 5) return;
    if (next == cases.size()) {
      x.Run.QuitRequested = true;
      return;
    }
    const Case& k = cases[next];
    const int16_t key = x.Resources.KeyCodes[k.exit->key];
    const auto finish = [&](const std::string& where) {
      h.window.keys.SetKey(key, false);
      if (where != k.exit->leads_to) stopped.push_back(std::string(k.exit->name) + " " + std::to_string(k.y) + " " + where);
      ++next;
      walked = -1;
    };
    if (walked < 0) {
      if (x.Map.CurrentMapName != k.exit->from)
        for (const char* road : k.exit->way_there) x.Calls.RunEvent(x, road, RunEventArgs{});
      clsCharacters& me = *x.Engine.Characters[0];
      me.X(k.exit->start_x);
      me.Y(k.y);
      me.ResetMyPos(false, false);
      h.window.keys.SetKey(key, true);
      walked = 0;
    } else if (x.Map.CurrentMapName != k.exit->from) {
      finish(x.Map.CurrentMapName);
      x.Calls.RunEvent(x, k.exit->way_back, RunEventArgs{});
    } else if (++walked > 60) {
      finish(x.Map.CurrentMapName);
    }
  };
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(next, cases.size());
  EXPECT_EQ(stopped, std::vector<std::string>{});
}

}  // namespace
}  // namespace velna::runtime
