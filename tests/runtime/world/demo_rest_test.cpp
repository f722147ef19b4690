// The runtime rests when nothing changes: on the demo game, with the town's people told to
// stand, frames go by without being composed or presented and the loop wakes about twice a
// second of game time; a step of one of them is drawn and shown. The help box (F1) is shown
// while it types, and once its text stands, its frames are neither composed nor presented
// either, and its wait wakes as seldom.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "gamedata/map/npc_record.h"
#include "platform/text/cp949.h"
#include "records/location_record.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/screen/frame_inputs.h"
#include "runtime/screen/render_frame.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/world/main_loop.h"
#include "runtime/world/map_entry_state.h"
#include "runtime/world/quiet_passes.h"
#include "runtime/world/timers.h"
#include "runtime/world/world_lookups.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_shop.h"

namespace velna::runtime {
namespace {

constexpr int kStill = 200;        // frames looked at while nothing changes

// What the runtime did between two marks.
struct Work {
  int64_t composed = 0;
  size_t presented = 0;
  size_t wakes = 0;       // pumps that could wait, and waits that delivered nothing
  uint64_t drawn = 0;     // changes to any picture
  int64_t ms = 0;         // game time
};

struct DemoRest {
  explicit DemoRest() {
    c.Render.CheckRest = false;  // the runtime's own frames, as a player's
    c.Calls.RenderFrame = [this, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
      render(x, skip);
      ++frames;
      if (step) step(x);
    };
  }

  Work Since(const Work& mark) const {
    size_t wakes = h.window.waits.size();
    for (const auto& p : h.window.pumps) wakes += p.max_wait > 0 ? 1 : 0;
    return {c.Render.FramesComposed - mark.composed, h.window.present_ticks.size() - mark.presented,
            wakes - mark.wakes, c.DirectDraw.SurfaceChanges() - mark.drawn, h.clock.Peek() - mark.ms};
  }
  // At rest a wait wakes every kRestSliceMs, and for the passes that act: the game's
  // periodic timer, every 95 frames.
  static size_t RestWakes(const Work& w) { return static_cast<size_t>(w.ms / kRestSliceMs + w.ms / (95 * 45) + 3); }
  Work Now() const { return Since({}); }

  // Everyone but the player stands, once any walk under way has ended.
  void StandStill() {
    for (size_t i = 1; i < c.Engine.Characters.size(); ++i)
      if (auto& npc = c.Engine.Characters[i]) npc->MoveType(0);
  }
  // Each run's way in: at frame 40 everyone but the player is told to stand; true from the
  // frame they all stand (or 2000 frames later) on.
  bool Arrived() {
    if (frames == 40) {
      StandStill();
      standing_since = frames;
      return false;
    }
    return standing_since > 0 && (Settled() || frames - standing_since > 2000);
  }
  bool Settled() const {
    if (c.Ui.BalloonShown) return false;
    for (const auto& npc : c.Engine.Characters)
      if (npc && npc->CurrentWalkDirection() != 0) return false;
    return true;
  }

  testing::DemoHarness h{1};
  RuntimeContext& c = *h.ctx;
  int frames = 0;
  int standing_since = 0;
  std::function<void(RuntimeContext&)> step;
};

TEST(DemoRest, StandingInTheTownComposesAndPresentsNothingUntilSomeoneSteps) {
  DemoRest run;
  ASSERT_TRUE(run.h.made);
  enum class Phase { Arrive, Still, Step, Done } phase = Phase::Arrive;
  Work mark, still, stepped;
  int phase_start = 0;
  clsCharacters* walker = nullptr;
  run.step = [&](RuntimeContext& x) {
    const int in_phase = run.frames - phase_start;
    auto next = [&](Phase p) {
      phase = p;
      phase_start = run.frames;
      mark = run.Now();
    };
    switch (phase) {
      case Phase::Arrive:
        if (run.Arrived()) next(Phase::Still);
        break;
      case Phase::Still:
        if (in_phase == kStill) {
          still = run.Since(mark);
          // One of the town's people takes a few steps east.
          for (size_t i = 1; i < x.Engine.Characters.size() && !walker; ++i) {
            clsCharacters* npc = x.Engine.Characters[i].get();
            if (npc && npc->Visible() && npc->BltedInThisLoop()) walker = npc;
          }
          if (walker) walker->StartWalkTo(3, 4, false, 0, 1);
          next(Phase::Step);
        }
        break;
      case Phase::Step:
        if (in_phase == 20) {
          stepped = run.Since(mark);
          next(Phase::Done);
          x.Run.QuitRequested = true;
        }
        break;
      case Phase::Done:
        break;
    }
  };
  run.h.Run("/W");
  EXPECT_TRUE(run.h.boxes.Shown().empty()) << run.h.boxes.Shown().front().text;
  ASSERT_EQ(phase, Phase::Done);
  EXPECT_EQ(run.c.Map.CurrentMapName, "town.map");
  EXPECT_EQ(still.composed, 0) << "a still town is not composed again";
  EXPECT_EQ(still.presented, 0u) << "nor presented";
  EXPECT_EQ(still.drawn, 0u) << "nothing is drawn";
  EXPECT_GE(still.ms, kStill * 45) << "the frames kept their time";
  EXPECT_LE(still.wakes, DemoRest::RestWakes(still)) << "the loop sleeps through still frames, " << still.ms << " ms";
  ASSERT_NE(walker, nullptr);
  EXPECT_GE(stepped.composed, 4) << "each step of the walk is composed";
  EXPECT_GE(stepped.presented, 4u) << "and shown";
  EXPECT_TRUE(run.h.ShowsBackBuffer());
}

TEST(DemoRest, AHelpBoxIsShownWhileItTypesAndRestsOnceItsTextStands) {
  DemoRest run;
  ASSERT_TRUE(run.h.made);
  enum class Phase { Arrive, Typing, Still, Done } phase = Phase::Arrive;
  Work mark, typing, still;
  bool box_stood = false;
  int phase_start = 0;
  run.step = [&](RuntimeContext& x) {
    const int in_phase = run.frames - phase_start;
    auto next = [&](Phase p) {
      phase = p;
      phase_start = run.frames;
      mark = run.Now();
    };
    const WidgetState& w = x.Widgets;
    const bool typed = w.RevealPosition > static_cast<int32_t>(w.RevealText.Chars());
    switch (phase) {
      case Phase::Arrive:
        if (run.Arrived()) {
          const int vk = x.Resources.KeyCodes[binding::kFirstWindowEventKey];
          const int64_t now = run.h.clock.Peek();
          run.h.window.At(now, [vk](window::WindowEvents& e) { e.OnKeyDown(vk, 0); });
          run.h.window.At(now + 10, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
          next(Phase::Typing);
        }
        break;
      case Phase::Typing:
        if (x.Ui.DescriptShown && typed) {
          typing = run.Since(mark);
          next(Phase::Still);
        } else if (in_phase > 2000) {
          next(Phase::Done);
          x.Run.QuitRequested = true;
        }
        break;
      case Phase::Still:
        // The frame that typed the last character is drawn and shown first.
        if (in_phase == 2) mark = run.Now();
        if (in_phase == kStill + 2) {
          still = run.Since(mark);
          box_stood = x.Ui.DescriptShown;
          next(Phase::Done);
          x.Run.QuitRequested = true;
        }
        break;
      case Phase::Done:
        break;
    }
  };
  run.h.Run("/W");
  EXPECT_TRUE(run.h.boxes.Shown().empty()) << run.h.boxes.Shown().front().text;
  ASSERT_GT(typing.presented, 3u) << "the box is shown as it types";
  EXPECT_EQ(still.composed, 0) << "a box whose text stands is not composed again";
  EXPECT_EQ(still.presented, 0u) << "nor presented";
  EXPECT_EQ(still.drawn, 0u) << "nor drawn over";
  EXPECT_LE(still.wakes, DemoRest::RestWakes(still)) << "its wait sleeps until a key, " << still.ms << " ms";
  EXPECT_TRUE(box_stood) << "the box stayed open";
}

// F1 over the debug menu: its event waits for the menu, and once the menu is closed by its
// own key the help's first page comes with the next frame, the loop not resting first.
TEST(DemoRest, F1OverTheDebugMenuBringsTheHelpAsTheMenuCloses) {
  DemoRest run;
  ASSERT_TRUE(run.h.made);
  RuntimeContext& c = run.c;
  // A key released `held_ms` after it went down (the demo's key-up event runs on each release).
  auto press = [&](int64_t at, size_t binding, int64_t held_ms = 10, int64_t* when = nullptr) {
    const int vk = c.Resources.KeyCodes[binding];
    run.h.window.At(at, [&run, vk, when](window::WindowEvents& e) {
      if (when) *when = run.h.clock.Peek();
      e.OnKeyDown(vk, 0);
    });
    run.h.window.At(at + held_ms, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
  };
  enum class Phase { Arrive, Menu, Closing, Done } phase = Phase::Arrive;
  int standing = 0;
  bool help_over_menu = false;
  int64_t closed_at = -1, help_at = -1;
  run.step = [&](RuntimeContext& x) {
    const int64_t now = run.h.clock.Peek();
    const bool menu = x.Ui.MenuWindowOpen && !x.Ui.MenuAnswered;
    help_over_menu |= menu && x.Ui.DescriptShown;
    switch (phase) {
      case Phase::Arrive:
        if (!run.Arrived()) break;
        press(now, binding::kDebugWindow);
        phase = Phase::Menu;
        break;
      case Phase::Menu:
        standing = menu ? standing + 1 : 0;
        if (standing < 3) break;
        press(now, binding::kFirstWindowEventKey);
        press(now + 20, binding::kCancel, 1000, &closed_at);
        phase = Phase::Closing;
        break;
      case Phase::Closing:
        if (x.Ui.DescriptShown && x.Widgets.RevealText.Text().find("[도움말 1/6]") != std::string::npos) {
          help_at = now;
          phase = Phase::Done;
          x.Run.QuitRequested = true;
        }
        break;
      case Phase::Done:
        break;
    }
  };
  run.h.window.At(run.h.clock.Peek() + 120000, [&](window::WindowEvents&) { c.Run.QuitRequested = true; });
  run.h.Run("/W /D");
  EXPECT_TRUE(run.h.boxes.Shown().empty()) << run.h.boxes.Shown().front().text;
  EXPECT_FALSE(help_over_menu) << "the help waited for the menu";
  ASSERT_GE(closed_at, 0) << "the menu came";
  ASSERT_GE(help_at, 0) << "the help came once the menu closed";
  EXPECT_LE(help_at - closed_at, 2 * kFrameMs) << "with the next frame";
}

// The screens a player waits on, reached as a player reaches them: each stands still with
// nothing typing, and its wait wakes no more often than the conversation's does (about twice
// a second) until a key comes. Each step presses its keys once its screen has stood for a
// few frames; the last screen is watched for 5 s of game time.
TEST(DemoRest, StillScreensWaitForAKeyAsTheConversationDoes) {
  namespace market = demo::market_names;
  using Stands = std::function<bool(const RuntimeContext&)>;
  const Stands words = [](const RuntimeContext& x) {
    const WidgetState& w = x.Widgets;
    return x.Ui.ConvMsgShown && w.RevealPosition > static_cast<int32_t>(w.RevealText.Chars());
  };
  const Stands shop_list = [](const RuntimeContext& x) {
    return x.Ui.MenuPage != 0 && !x.Ui.MenuWindowOpen && !x.Ui.ConvMsgShown;
  };
  const Stands question = [](const RuntimeContext& x) {
    return x.Ui.MenuWindowOpen && !x.Ui.MenuAnswered && !x.Ui.ConvMsgShown;
  };
  const Stands game_menu = [](const RuntimeContext& x) { return x.Ui.SystemMenuOpen; };
  const Stands prompt = [](const RuntimeContext& x) { return x.Ui.InputBoxShown; };
  const Stands narration = [](const RuntimeContext& x) {
    const WidgetState& w = x.Widgets;
    return x.Ui.DescriptShown && w.RevealPosition > static_cast<int32_t>(w.RevealText.Chars());
  };
  const Stands death_menu = [](const RuntimeContext& x) {
    return x.Ui.SystemMenuOpen && x.Run.Paused && !x.Ui.DescriptShown;
  };
  // The player falls in a fight, the mark of a second blow on a foe about to go (three
  // frames): no timer counts while the menu is open, so none is due.
  const auto fall = [](RuntimeContext& x) {
    AddTimer(x, kHitMarkTimer, 3, static_cast<int16_t>(kPlayerSlots), "");
    x.Game.PlayerRecords[0].Vital = 0;
    CheckPlayerHP(x);
  };
  struct Step {
    Stands stands;
    std::vector<size_t> then;  // the bindings pressed once it stands
  };
  struct Case {
    const char* what;
    const char* command_line;
    std::vector<const char*> events;  // run in turn at the start
    std::vector<size_t> keys;         // pressed at the start
    std::vector<Step> steps;          // the last is watched
    void (*start)(RuntimeContext&) = nullptr;  // run after the events
  };
  const Case cases[] = {
      {"the shopkeeper's words, typed out", "/W", {market::kToMarket, market::kShopTalk}, {}, {{words, {}}}},
      {"the shop's list", "/W", {market::kToMarket, market::kShopTalk}, {}, {{words, {binding::kConfirm}}, {shop_list, {}}}},
      {"the shop's question: buy it?",
       "/W",
       {market::kToMarket, market::kShopTalk},
       {},
       {{words, {binding::kConfirm}}, {shop_list, {binding::kConfirm}}, {question, {}}}},
      {"the innkeeper's question", "/W", {market::kToMarket, market::kInnTalk}, {}, {{words, {binding::kConfirm}}, {question, {}}}},
      {"the game menu", "/W", {}, {binding::kGameMenu}, {{game_menu, {}}}},
      {"the name prompt from the game menu",
       "/W",
       {},
       {binding::kGameMenu},
       {{game_menu, {binding::kMenuDown, binding::kMenuDown, binding::kMenuDown, binding::kConfirm}}, {prompt, {}}}},
      {"the debug menu", "/W /D", {}, {binding::kDebugWindow}, {{question, {}}}},
      {"the death menu", "/W", {}, {}, {{narration, {binding::kCloseMessage1}}, {death_menu, {}}}, fall},
  };
  constexpr int64_t kWatchedMs = 5000;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DemoRest run;
    ASSERT_TRUE(run.h.made);
    RuntimeContext& c = run.c;
    // Presses the bindings one after another, 20 ms apart.
    auto press = [&](const std::vector<size_t>& bindings) {
      int64_t at = run.h.clock.Peek();
      for (const size_t b : bindings) {
        const int vk = c.Resources.KeyCodes[b];
        run.h.window.At(at, [vk](window::WindowEvents& e) { e.OnKeyDown(vk, 0); });
        run.h.window.At(at + 10, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
        at += 20;
      }
    };
    bool started = false, watched = false;
    size_t step = 0;
    int standing = 0;
    Work mark, still;
    run.step = [&](RuntimeContext& x) {
      if (!started) {
        if (run.frames < 40) return;
        started = true;
        press(k.keys);
        for (const char* e : k.events) x.Calls.RunEvent(x, e, {});
        if (k.start) k.start(x);
        return;
      }
      if (watched || step >= k.steps.size()) return;
      standing = k.steps[step].stands(x) ? standing + 1 : 0;
      if (standing < 3) return;
      standing = 0;
      if (step + 1 < k.steps.size()) {
        press(k.steps[step++].then);
        return;
      }
      watched = true;
      mark = run.Now();
      run.h.window.At(run.h.clock.Peek() + kWatchedMs, [&](window::WindowEvents&) {
        still = run.Since(mark);
        c.Run.QuitRequested = true;
      });
    };
    // Ends a run whose screen never came.
    run.h.window.At(run.h.clock.Peek() + 60000, [&](window::WindowEvents&) { c.Run.QuitRequested = true; });
    run.h.Run(k.command_line);
    EXPECT_TRUE(run.h.boxes.Shown().empty()) << run.h.boxes.Shown().front().text;
    ASSERT_TRUE(watched) << "the screen came, after step " << step;
    EXPECT_GE(still.ms, kWatchedMs);
    EXPECT_EQ(still.presented, 0u) << "nothing changes on a still screen";
    EXPECT_LE(still.wakes, DemoRest::RestWakes(still)) << "its wait sleeps until a key, " << still.ms << " ms";
  }
}

// One of the town's people of a movement type from 7 up, with a skip rate of 2: its legs move
// in the two frames of every three it skips, frame by frame at the frame rate, never caught
// up in a burst after the loop slept.
TEST(DemoRest, ACharacterOfAHostTypeKeepsMovingItsLegsFrameByFrame) {
  DemoRest run;
  ASSERT_TRUE(run.h.made);
  const std::vector<uint8_t> types = {7, 200};
  constexpr int kWatched = 30;
  clsCharacters* npc = nullptr;
  size_t at = 0;
  int watched = 0;
  std::vector<int64_t> ticks;
  std::vector<int16_t> clips;
  std::vector<std::vector<int64_t>> ticks_of(types.size());
  std::vector<int> flips_of(types.size());
  run.step = [&](RuntimeContext& x) {
    if (!npc) {
      if (!run.Arrived()) return;
      for (size_t i = 1; i < x.Engine.Characters.size() && !npc; ++i) {
        clsCharacters* c = x.Engine.Characters[i].get();
        if (c && c->Visible() && c->BltedInThisLoop()) npc = c;
      }
      if (!npc) {
        x.Run.QuitRequested = true;
        return;
      }
      npc->MoveType(types[at]);
      npc->SkipRate(2);
      return;
    }
    ticks_of[at].push_back(run.h.clock.Peek());
    if (!clips.empty() && npc->ClipX() != clips.back()) ++flips_of[at];
    clips.push_back(npc->ClipX());
    if (++watched < kWatched) return;
    watched = 0;
    clips.clear();
    if (++at == types.size()) {
      x.Run.QuitRequested = true;
      return;
    }
    npc->MoveType(types[at]);
    npc->SkipRate(2);
  };
  run.h.Run("/W");
  ASSERT_NE(npc, nullptr) << "someone of the town is drawn";
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE("movement type " + std::to_string(types[i]));
    ASSERT_EQ(ticks_of[i].size(), static_cast<size_t>(kWatched));
    for (size_t f = 1; f < ticks_of[i].size(); ++f)
      EXPECT_EQ(ticks_of[i][f] - ticks_of[i][f - 1], 45) << "frame " << f << ": one frame time after the last";
    EXPECT_GE(flips_of[i], 2 * (kWatched - 1) / 3 - 1) << "its legs move in two frames of three";
  }
}

// How many coming passes the loop may sleep through, for one of the town's people in each
// state its step reads (the rest of the town standing, no timer, no balloon, no chat).
// The player at the north edge of the town, walked into the market road facing north: the
// contact checks have found the road's location ahead.
clsCharacters& FacingTheMarketRoad(RuntimeContext& x) {
  clsCharacters& p = *x.Engine.Characters[0];
  p.X(78);
  p.Y(0);
  p.Direction(2);
  p.CheckThereByDirection(2, -1, -1, false, false, false, false, false);
  x.Loop.ContactsCompleted = true;
  return p;
}

TEST(DemoRest, QuietPassesFollowWhatTheNextStepOfEachDrawnCharacterDoes) {
  DemoRest run;
  ASSERT_TRUE(run.h.made);
  constexpr int64_t kUntilSecondTick = -2;
  struct Case {
    std::string what;
    std::function<void(clsCharacters&, RuntimeContext&)> set;
    int64_t quiet;
  };
  std::vector<Case> cases = {
      {"standing", [](clsCharacters&, RuntimeContext&) {}, kQuietForEver},
      {"walking at random, 3 frames to skip",
       [](clsCharacters& n, RuntimeContext&) {
         n.MoveType(2);
         n.SetLeftSkipCount(3);
       },
       3},
      {"walking at random, none to skip", [](clsCharacters& n, RuntimeContext&) { n.MoveType(2); }, 0},
      {"a chaser's legs move while it skips",
       [](clsCharacters& n, RuntimeContext&) {
         n.MoveType(3);
         n.SetLeftSkipCount(2);
       },
       0},
      {"a pause of 5 frames",
       [](clsCharacters& n, RuntimeContext&) {
         n.MoveType(2);
         n.LeftPausePhase(5);
       },
       5},
      {"a pause that lasts",
       [](clsCharacters& n, RuntimeContext&) {
         n.MoveType(2);
         n.LeftPausePhase(-1);
       },
       kQuietForEver},
      {"a scripted walk, 2 frames to skip",
       [](clsCharacters& n, RuntimeContext&) {
         n.StartWalkTo(3, 4, false, 0, 1);
         n.SetLeftSkipCount(2);
       },
       2},
      {"a contact to run", [](clsCharacters& n, RuntimeContext&) { n.Crashed(1); }, 0},
      {"a timer due in 10 passes",
       [](clsCharacters&, RuntimeContext& x) { AddTimer(x, kEventTimer, 10, 0, "종"); }, 9},
      {"facing the player already",
       [](clsCharacters& n, RuntimeContext& x) {
         n.MoveType(6);
         const clsCharacters& p = *x.Engine.Characters[0];
         n.Direction(n.DirectionByThere(p.X(), p.Y(), -1, -1, true));
         n.SetLeftSkipCount(2);
       },
       kQuietForEver},
      {"to turn to the player after 2 frames",
       [](clsCharacters& n, RuntimeContext& x) {
         n.MoveType(6);
         const clsCharacters& p = *x.Engine.Characters[0];
         n.Direction(n.DirectionByThere(p.X(), p.Y(), -1, -1, true) == 1 ? 2 : 1);
         n.SetLeftSkipCount(2);
       },
       2},
      {"a balloon's time running", [](clsCharacters&, RuntimeContext& x) {
         x.Ui.BalloonShown = true;
         x.Ui.BalloonTimer = 3;
       }, kUntilSecondTick},
      {"a balloon's last second", [](clsCharacters&, RuntimeContext& x) {
         x.Ui.BalloonShown = true;
         x.Ui.BalloonTimer = 1;
       }, kUntilSecondTick},
      {"skills that ended, to be taken away", [](clsCharacters&, RuntimeContext& x) { x.Loop.FinishedSkills = {0}; }, 0},
      {"a hostile NPC in battle",
       [](clsCharacters& n, RuntimeContext& x) {
         x.Game.BattleMode = true;
         NpcRecord(x, n.Index() - kPlayerSlots)->Hostile = true;
       },
       0},
      {"a hostile NPC out of battle",
       [](clsCharacters& n, RuntimeContext& x) { NpcRecord(x, n.Index() - kPlayerSlots)->Hostile = true; },
       kQuietForEver},
      {"the player's action queued after its key went up",
       [](clsCharacters&, RuntimeContext& x) { x.Session.MyAction.Action = 1; }, 0},
      {"another player's action queued", [](clsCharacters&, RuntimeContext& x) { x.Session.PlayerActions[2].Action = 2; }, 0},
      {"a position event ahead: the market road, walked into facing north",
       [](clsCharacters&, RuntimeContext& x) {
         clsCharacters& p = FacingTheMarketRoad(x);
         const LocationRecord* road = MapLocation(x, p.CrashedTileTag());
         ASSERT_NE(road, nullptr) << "the player stands on the road's location";
         ASSERT_EQ(road->CrashEvent, demo::market_names::kToMarket);
       },
       0},
      {"the same, turned since to face east, a way the road lets cross",
       [](clsCharacters&, RuntimeContext& x) {
         clsCharacters& p = FacingTheMarketRoad(x);
         ASSERT_TRUE(MapLocation(x, p.CrashedTileTag()));
         x.Engine.Locations[static_cast<size_t>(p.CrashedTileTag())].Directions = "E";
         p.Direction(4);
       },
       kQuietForEver},
      {"a volume fade", [](clsCharacters&, RuntimeContext& x) { x.Sound.FadeStep = 10; }, 0},
      {"a key held", [&run](clsCharacters&, RuntimeContext&) { run.h.window.keys.SetKey(0x1E, true); }, 0},
  };
  // Every movement type in four states: acting in the next pass (no skip rate), a skip rate
  // of 2 about to begin, 2 frames to skip, and a pause of 5 while 2 frames are to skip.
  // Types 3, 4 and 7 up move their legs in every skipped frame, paused or not; 7 up do nothing
  // else.
  const struct {
    uint8_t type;
    int64_t acting, rate, skipping, paused;
  } types[] = {
      {0, kQuietForEver, kQuietForEver, kQuietForEver, 5},
      {1, 0, 0, 2, 5}, {2, 0, 0, 2, 5}, {3, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {5, 0, 0, 2, 5},
      {7, kQuietForEver, 0, 0, 0}, {8, kQuietForEver, 0, 0, 0}, {255, kQuietForEver, 0, 0, 0},
  };
  for (const auto& t : types) {
    const std::string type = "movement type " + std::to_string(t.type);
    cases.push_back({type + ", acting", [t](clsCharacters& n, RuntimeContext&) { n.MoveType(t.type); }, t.acting});
    cases.push_back({type + ", a skip rate of 2",
                     [t](clsCharacters& n, RuntimeContext&) {
                       n.MoveType(t.type);
                       n.SkipRate(2);
                     },
                     t.rate});
    cases.push_back({type + ", 2 frames to skip",
                     [t](clsCharacters& n, RuntimeContext&) {
                       n.MoveType(t.type);
                       n.SkipRate(2);
                       n.SetLeftSkipCount(2);
                     },
                     t.skipping});
    cases.push_back({type + ", paused 5 with 2 to skip",
                     [t](clsCharacters& n, RuntimeContext&) {
                       n.MoveType(t.type);
                       n.SkipRate(2);
                       n.LeftPausePhase(5);
                       n.SetLeftSkipCount(2);
                     },
                     t.paused});
  }
  // Last: nothing ends a pulse from outside.
  cases.push_back({"its light pulsing", [](clsCharacters& n, RuntimeContext&) { n.StartRadiusAni(2); }, 0});
  bool looked = false;
  run.step = [&](RuntimeContext& x) {
    if (looked || !run.Arrived()) return;
    looked = true;
    x.Run.QuitRequested = true;
    clsCharacters* npc = nullptr;
    for (size_t i = 1; i < x.Engine.Characters.size() && !npc; ++i) {
      clsCharacters* c = x.Engine.Characters[i].get();
      if (c && c->Visible() && c->BltedInThisLoop()) npc = c;
    }
    ASSERT_NE(npc, nullptr) << "someone of the town is drawn";
    x.Game.Timers.clear();
    const bool walk = npc->CurrentWalkDirection() != 0;
    ASSERT_FALSE(walk);
    ASSERT_FALSE(NpcRecord(x, npc->Index() - kPlayerSlots)->Hostile) << "the town's people are friendly";
    const bool contacts = x.Loop.ContactsCompleted;
    const clsCharacters& player = *x.Engine.Characters[0];
    const std::array<int32_t, 3> player_at{player.X(), player.Y(), player.Direction()};
    const std::vector<LocationRecord> locations = x.Engine.Locations;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const int64_t x0 = npc->X(), y0 = npc->Y();
      const uint8_t facing = npc->Direction();
      c.set(*npc, x);
      // The once-a-second step comes with the first pass more than a second after the last.
      const int64_t second = std::max<int64_t>(0, (x.Frame.LastFpsTick + 1000 - x.Frame.NextFrameTick) / 45);
      EXPECT_EQ(QuietPassesAhead(x), c.quiet == kUntilSecondTick ? second : c.quiet);
      // Back to standing.
      npc->MoveType(0);
      npc->SkipRate(0);
      npc->SetLeftSkipCount(0);
      npc->LeftPausePhase(0);
      npc->CurrentWalkDirection(0);
      npc->Crashed(0);
      npc->X(static_cast<int32_t>(x0));
      npc->Y(static_cast<int32_t>(y0));
      npc->Direction(facing);
      x.Game.Timers.clear();
      x.Ui.BalloonShown = false;
      x.Ui.BalloonTimer = 0;
      x.Sound.FadeStep = 0;
      run.h.window.keys.SetKey(0x1E, false);
      x.Loop.FinishedSkills = {-1};
      x.Game.BattleMode = false;
      NpcRecord(x, npc->Index() - kPlayerSlots)->Hostile = false;
      x.Session.MyAction.Action = 0;
      x.Session.PlayerActions[2].Action = 0;
      x.Loop.ContactsCompleted = contacts;
      clsCharacters& player = *x.Engine.Characters[0];
      player.X(player_at[0]);
      player.Y(player_at[1]);
      player.Direction(static_cast<uint8_t>(player_at[2]));
      player.CheckThereByDirection(player.Direction(), -1, -1, false, false, false, false, true);
      x.Engine.Locations = locations;
    }
  };
  run.h.Run("/W");
  EXPECT_TRUE(looked);
}

// One of the town's people is carried a fine cell a frame from where it stands to well past
// the screen's right edge, then past its left edge. Every frame is composed and compared
// (CheckRest): a frame left as it was never shows another picture, and while the figure is
// still in the composed area but none of its pixels reach the screen (past the edge, under
// the skin, only its sprite's see-through part in view), its steps leave the frame as it was.
TEST(DemoRest, AFigureSteppingOutOfSightLeavesTheFrameAsItWas) {
  DemoRest run;
  ASSERT_TRUE(run.h.made);
  run.c.Render.CheckRest = true;
  enum class Phase { Arrive, Right, Left, Done } phase = Phase::Arrive;
  clsCharacters* walker = nullptr;
  int32_t home = 0, step = 0;
  int rests_while_listed = 0, rests_in_view_area = 0, steps = 0;
  run.step = [&](RuntimeContext& x) {
    if (phase == Phase::Arrive) {
      if (!run.Arrived()) return;
      for (size_t i = 1; i < x.Engine.Characters.size() && !walker; ++i) {
        clsCharacters* npc = x.Engine.Characters[i].get();
        if (npc && npc->Visible() && npc->BltedInThisLoop() && !npc->VisibleCharMark()) walker = npc;
      }
      if (!walker) {
        phase = Phase::Done;
        x.Run.QuitRequested = true;
        return;
      }
      home = walker->X();
      phase = Phase::Right;
    }
    if (phase == Phase::Done) return;
    // The frame just drawn had the walker at its last place; the next one moves it on.
    const bool listed = walker->BltedInThisLoop();
    const int32_t screen_x = walker->SuggestX() - x.Map.MapLayer->ClipToScreenX();
    step += phase == Phase::Right ? 1 : -1;
    walker->X(home + step);
    const bool rests = FrameAsComposed(x);
    ++steps;
    if (rests && listed) ++rests_while_listed;
    // Its 64-pixel box overlapped the screen, yet the frame rests: the skin or the sprite's
    // see-through columns hide it.
    if (rests && listed && screen_x + 64 > 0 && screen_x < 640) ++rests_in_view_area;
    if (phase == Phase::Right && step >= 120) {
      phase = Phase::Left;
      step = 0;
    } else if (phase == Phase::Left && step <= -120) {
      phase = Phase::Done;
      x.Run.QuitRequested = true;
    }
  };
  run.h.Run("/W");
  EXPECT_TRUE(run.h.boxes.Shown().empty()) << run.h.boxes.Shown().front().text;
  ASSERT_NE(walker, nullptr) << "someone of the town stands in view";
  ASSERT_EQ(phase, Phase::Done);
  EXPECT_EQ(run.c.Render.RestBroken, 0) << "a frame left as it was would have shown another picture";
  EXPECT_GE(rests_while_listed, 4) << "steps in the composed area but out of sight rest, of " << steps;
  EXPECT_GE(rests_in_view_area, 1) << "a figure hidden where its box meets the screen rests";
}

}  // namespace
}  // namespace velna::runtime
