// The debug menu on a menu-window double answered by the confirm and cancel keys from the
// fake window's timeline.
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/vk_codes.h"
#include "platform/sys/program_end.h"
#include "runtime/screen/debug_menu.h"
#include "runtime/screen/window_input.h"
#include "runtime/screen/window_keys.h"
#include "tests/runtime/screen/screen_fixture.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::ScreenFixture;
namespace vk = input::vk;

constexpr int kCancel = -1;

// Replaces the menu window and other calls the menu makes with recorders, so that a test can read
// what was opened, refreshed and called. Serve queues the answers and key presses, then opens the
// menu; the key-down double takes one answer for each press and sets the menu's result fields from
// it.
struct DebugMenuTest : ::testing::Test {
  DebugMenuTest() {
    RuntimeContext& c = f.ctx();
    c.Run.DebugMode = true;
    InterfaceCalls& in = c.Interface;
    in.ShowMenuWindow = [this](RuntimeContext& x, std::vector<std::string>& items, const std::string& title,
                               uint8_t, bool, bool, bool keep) {
      opened.push_back(items);
      titles.push_back(title);
      // With `keep` the window starts on the present selection, so that is recorded; without it
      // the record is 0.
      kept.push_back(keep ? x.Ui.MenuSelected : 0);
      return 0;
    };
    in.SetMenuItemCaptions = [this](RuntimeContext&, const std::vector<std::string>& items) {
      refreshed.push_back(items);
    };
    // Every key answers with the next scripted entry.
    in.MenuWindowKeyDown = [this](RuntimeContext& x, int16_t) {
      const int choice = choices.front();
      choices.pop_front();
      x.Ui.MenuAnswered = true;
      x.Ui.MenuCancelled = choice == kCancel;
      // Cancelling stores 10, which is also the number of the about entry, so the menu has to look
      // at MenuCancelled before it uses MenuSelected.
      x.Ui.MenuSelected = static_cast<int16_t>(choice == kCancel ? 10 : choice);
    };
    in.GainExperience = [this](RuntimeContext&) { calls.push_back("GainExperience"); };
    in.DrawMoneyLabel = [this](RuntimeContext&, int16_t) { calls.push_back("DrawMoneyLabel"); };
    c.Systems.DrawStatusPanel = [this](RuntimeContext&) { calls.push_back("DrawStatusPanel"); };
    in.GameMessageBox = [this](RuntimeContext&, const std::string& title, const std::string& text, bool no_wait) {
      calls.push_back("GameMessageBox [" + title + "] " + text + (no_wait ? " no-wait" : ""));
      return true;
    };
    c.Calls.EnterMap = [this](RuntimeContext& x, const std::string& name, bool skip_event, bool skip_restore,
                              bool skip_remember, bool force) {
      // The four flags become digits in parameter order: "0100" is skip_restore alone, "0010"
      // skip_remember alone.
      calls.push_back("EnterMap " + name + " " + std::to_string(skip_event) + std::to_string(skip_restore) +
                      std::to_string(skip_remember) + std::to_string(force));
      // Map entry leaves the player at (10, 10) facing south.
      x.Engine.Characters[0]->X(10);
      x.Engine.Characters[0]->Y(10);
      x.Engine.Characters[0]->Direction(1);
      x.Map.MapStartPosition = {"", 60, 70, "", ""};
    };
    c.Calls.LoadGameResources = [this](RuntimeContext&) { calls.push_back("LoadGameResources"); };
  }

  // Opens the menu with the debug key and answers it with `answers`, one key a frame apart,
  // the first `first_ms` from now.
  void Serve(std::vector<int> answers, int64_t first_ms = 5) {
    // Answers and keys have to be in place before the menu opens: Form_KeyDown comes back when the
    // menu has closed, too late to add more. With three answers and the default delay the keys
    // fall 5, 10 and 15 ms from now.
    choices.assign(answers.begin(), answers.end());
    int64_t at = f.h.clock.Peek() + first_ms;
    for (size_t i = 0; i < answers.size(); ++i, at += 5)
      f.h.window.At(at, [](window::WindowEvents& e) {
        e.OnKeyDown(vk::Return, 0);
        e.OnKeyUp(vk::Return, 0);
      });
    const int f12 = f.ctx().Resources.KeyCodes[binding::kDebugWindow];
    Form_KeyDown(f.ctx(), f12, 0);
    Form_KeyUp(f.ctx(), f12, 0);
  }

  ScreenFixture f;
  std::deque<int> choices;
  std::vector<std::vector<std::string>> opened, refreshed;
  std::vector<std::string> titles, calls;
  std::vector<int> kept;
};

// Entries are numbered from 1 and captions from 0, so entry 6 shows at [5]. Entry 1 is chosen
// twice to see the battle state go on and off again, and five choices make five refreshes of one
// opened window.
TEST_F(DebugMenuTest, TogglesFlipTheirCaptionsAndTheMenuStaysOpen) {
  RuntimeContext& c = f.ctx();
  bool paused_while_open = false;
  c.Calls.RenderFrame = [&](RuntimeContext& x, bool) { paused_while_open = x.Run.Paused && x.Ui.ModalMenuActive; };
  const std::vector<std::string> at_first = DebugMenuCaptions(c);
  Serve({1, 1, 2, 3, 6, kCancel});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(titles[0], "원하시는 디버깅 작업을 선택해 주십시오");
  EXPECT_EQ(opened[0], at_first);
  EXPECT_EQ(at_first, (std::vector<std::string>{"전투 : 현재 일반 상태입니다", "전투시 무적 : 현재 일반 상태입니다",
                                                "길/벽 통과 : 현재 일반 상태입니다", "지금 레벨 업",
                                                "돈 +10000 & 회복", "일반 모드", "이 맵 다시 부름",
                                                "처음 부터 다시 시작", "지금 종료",
                                                "Kestrovane Games Velna Runtime을 말한다"}));
  EXPECT_EQ(opened[0][0], "전투 : 현재 일반 상태입니다");
  ASSERT_EQ(refreshed.size(), 5u) << "served again after every toggle";
  EXPECT_EQ(refreshed[0][0], "전투 : 현재 전투 상태입니다");
  EXPECT_EQ(refreshed[1][0], "전투 : 현재 일반 상태입니다");
  EXPECT_EQ(refreshed[2][1], "전투시 무적 : 현재 무적 상태입니다");
  EXPECT_EQ(refreshed[3][2], "길/벽 통과 : 현재 통과 상태입니다");
  EXPECT_EQ(refreshed[4][5], "저사양 모드");
  EXPECT_EQ(opened[0][5], "일반 모드");
  EXPECT_FALSE(c.Game.BattleMode);
  EXPECT_TRUE(c.Run.Invincible);
  EXPECT_TRUE(c.Engine.Characters[0]->Transparent());
  EXPECT_TRUE(c.Map.MapLayer->SkipLayer1());
  EXPECT_TRUE(paused_while_open);
  EXPECT_FALSE(c.Run.Paused) << "resumed when the menu closed";
  EXPECT_FALSE(c.Ui.MenuWindowOpen);
  EXPECT_FALSE(c.Ui.SystemMenuOpen);
  EXPECT_FALSE(c.Ui.ModalMenuActive);

  // Opened again, the selection starts on the entry chosen last.
  Serve({kCancel});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], 0) << "nothing chosen yet: entry 1";
  // The cancel that closed the first menu put 10 into MenuSelected; starting on 6 shows that the
  // last real choice is remembered apart from it.
  EXPECT_EQ(kept[1], 6);
}

// Healing fills to the maximum plus the bonus, and the bonus may be negative: 120 + 30 = 150
// vital, 40 - 10 = 30 mana.
TEST_F(DebugMenuTest, MoneyAndHealing) {
  RuntimeContext& c = f.ctx();
  PlayerRecord& p = c.Game.PlayerRecords[0];
  p.MaxVital = 120;
  p.VitalBonus = 30;
  p.Vital = 5;
  p.MaxMana = 40;
  p.ManaBonus = -10;
  c.Game.Money = 250;
  Serve({5, kCancel});
  EXPECT_EQ(c.Game.Money, 10250);
  EXPECT_EQ(p.Vital, 150) << "above MaxVital by the bonus";
  EXPECT_EQ(p.Mana, 30);
  EXPECT_EQ(calls, (std::vector<std::string>{"DrawMoneyLabel", "DrawStatusPanel"}));
  // Five below the int32_t maximum, where adding 10000 would overflow if the sum were not limited.
  c.Game.Money = std::numeric_limits<int32_t>::max() - 5;
  Serve({5, kCancel});
  EXPECT_EQ(c.Game.Money, std::numeric_limits<int32_t>::max()) << "money stops at its largest value";
}

// Level up leaves the menu open for the next answer. The about entry closes it by itself, so no
// cancel follows.
TEST_F(DebugMenuTest, LevelUpAndTheAboutBox) {
  Serve({4, 10});
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "GainExperience",
                       "GameMessageBox [] Kestrovane Games Velna Take 4 Runtime//이 게임은 Velna 제작 도구로 "
                       "만들어졌습니다."}));
  EXPECT_FALSE(f.ctx().Ui.MenuWindowOpen);
}

TEST_F(DebugMenuTest, ReloadingTheMapKeepsThePlayerWhereItStood) {
  RuntimeContext& c = f.ctx();
  c.Map.CurrentMapName = "town.map";
  for (KeptText& counter : c.Map.LocalCounters) testing::Put(c, counter, "7");
  clsCharacters& player = *c.Engine.Characters[0];
  // Position and direction differ from what the EnterMap double leaves, (10, 10) facing 1, so they
  // come back only if the menu saves them before the map entry and restores them after it.
  player.X(44);
  player.Y(30);
  player.Direction(4);
  c.Map.BltedCharacters = {0, 3};
  Serve({7});
  EXPECT_EQ(calls, (std::vector<std::string>{"EnterMap town.map 0100"})) << "entry event run, NPC states not restored";
  EXPECT_EQ(player.X(), 44);
  EXPECT_EQ(player.Y(), 30);
  EXPECT_EQ(player.Direction(), 4);
  EXPECT_EQ(c.Map.MapLayer->GetChar(44, 30), 0) << "marked on the grid where it stands";
  for (const std::string& counter : c.Map.LocalCounters) EXPECT_EQ(counter, "0");
  EXPECT_EQ(c.Map.BltedCharacters, (std::vector<int16_t>{-1}));
  EXPECT_EQ(c.Map.FocusedCharacter, 0);
  EXPECT_FALSE(c.Ui.MenuWindowOpen);
  EXPECT_FALSE(c.Run.Paused);
}

// The player lands 2 in x and 6 in y beyond the start position: (16, 20) gives (18, 26). With
// SingleRun the coordinates come from MapStartPosition, which the EnterMap double sets to (60,
// 70), giving (62, 76); the map entered is start.map in both cases.
TEST_F(DebugMenuTest, RestartingTakesThePlayerToTheStart) {
  const struct {
    bool single_run;
    int32_t x, y;
  } cases[] = {{false, 16 + 2, 20 + 6}, {true, 60 + 2, 70 + 6}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.single_run ? "one map" : "the game");
    RuntimeContext& c = f.ctx();
    calls.clear();
    c.Run.SingleRun = k.single_run;
    c.Game.GameInfo.StartPosition = {"start.map", 16, 20, "", ""};
    // A restart rebuilds the player's record from class 0: vital and mana start at its maxima, 80
    // and 20, while the name ends up empty, neither the class's nor the old one.
    PlayerRecord& cls = c.Game.PlayerClasses[0];
    cls.Name = "전사";
    cls.MaxVital = 80;
    cls.MaxMana = 20;
    c.Game.PlayerRecords[0].Name = "길동";
    c.Game.PlayerRecords[0].Kills = 12;
    c.Game.Money = 900;
    c.Game.BattleMode = true;
    c.Map.MapLayer->CharMark(0);
    c.Map.MapLayer->Visible(false);
    c.Engine.Characters[0]->Visible(false);
    Serve({8});
    EXPECT_EQ(calls, (std::vector<std::string>{"LoadGameResources", "EnterMap start.map 0010", "DrawStatusPanel"}));
    const PlayerRecord& p = c.Game.PlayerRecords[0];
    EXPECT_EQ(p.Name, "");
    EXPECT_EQ(p.Vital, 80);
    EXPECT_EQ(p.Mana, 20);
    EXPECT_EQ(p.Kills, 0);
    const clsCharacters& player = *c.Engine.Characters[0];
    EXPECT_EQ(player.X(), k.x);
    EXPECT_EQ(player.Y(), k.y);
    EXPECT_TRUE(player.Visible());
    EXPECT_EQ(c.Game.Money, 0);
    EXPECT_FALSE(c.Game.BattleMode);
    EXPECT_EQ(c.Map.MapLayer->CharMark(), -1);
    EXPECT_TRUE(c.Map.MapLayer->Visible());
    EXPECT_EQ(c.Map.BltedCharacters, (std::vector<int16_t>{-1}));
    EXPECT_EQ(c.Screen.BackBuffer->Width(), 640) << "made anew";
  }
}

TEST_F(DebugMenuTest, QuitEndsAtOnce) {
  RuntimeContext& c = f.ctx();
  c.Sound.BgmHooked = true;
  // ProgramEnd passes up through Form_KeyDown and Serve, so the key-up is not sent, and the checks
  // below read the state left behind.
  EXPECT_THROW(Serve({9}), sys::ProgramEnd);
  EXPECT_TRUE(c.Run.QuitRequested);
  EXPECT_FALSE(c.Sound.BgmHooked) << "the music hook is removed";
  EXPECT_TRUE(f.h.boxes.Shown().empty()) << "nothing is asked";
}

// A frame drawn, then one wait in the pump until an event or the next frame (the frames here
// are never shown, so the picture never stands still).
TEST_F(DebugMenuTest, WhileServedItWaitsInThePumpOnEveryPass) {
  int frames = 0;
  f.ctx().Calls.RenderFrame = [&frames](RuntimeContext&, bool skip) {
    EXPECT_FALSE(skip);
    ++frames;
  };
  // The answer comes after 300 ms; at 45 ms a frame between six and seven fit before it, so the
  // lower bound of 5 leaves some room.
  Serve({kCancel}, 300);
  // One pump for each frame: a wait of 0 would make the loop spin, and one above 45 ms would hold
  // up the next frame.
  ASSERT_EQ(static_cast<int>(f.h.window.pumps.size()), frames);
  for (const auto& p : f.h.window.pumps) {
    EXPECT_GE(p.max_wait, 1);
    EXPECT_LE(p.max_wait, 45);
  }
  EXPECT_GE(frames, 5);
}

// On a master the key opens the user menu: the session is polled every millisecond while it
// waits, and frames are drawn at the frame rate, not at every poll.
TEST_F(DebugMenuTest, OnAMasterTheUserMenuDrawsAtTheFrameRateWhileTheSessionIsPolled) {
  // NetRole "1" with a live connection makes the same key lead to the user menu. That menu goes
  // through the same ShowMenuWindow double, so its title is recorded too.
  RuntimeContext& c = f.ctx();
  c.Session.NetRole = "1";
  c.Session.NetConnected = true;
  int frames = 0;
  c.Calls.RenderFrame = [&frames](RuntimeContext&, bool) { ++frames; };
  // In 450 ms there is room for about 450 polls of 1 ms and 450 / 45 = 10 frames; the bounds below
  // leave a little slack.
  Serve({kCancel}, 450);
  ASSERT_EQ(titles.size(), 1u) << "the user menu was shown";
  EXPECT_GE(f.h.window.pumps.size(), 400u) << "polled every millisecond";
  for (const auto& p : f.h.window.pumps) EXPECT_LE(p.max_wait, 1);
  EXPECT_GE(frames, 9);
  EXPECT_LE(frames, 11) << "a frame every 45 ms";
}

// No answering key is queued here, so a menu that waited after the -1 would have nothing to end
// it. The empty pump list shows that no waiting pass was made.
TEST(DebugMenu, WithoutTheMenuWindowTheKeyReturnsAtOnce) {
  ScreenFixture f;
  RuntimeContext& c = f.ctx();
  c.Run.DebugMode = true;
  // A menu window that could not be built (no item) is never answered.
  c.Interface.ShowMenuWindow = [](RuntimeContext&, std::vector<std::string>&, const std::string&, uint8_t, bool,
                                  bool, bool) { return -1; };
  Form_KeyDown(c, c.Resources.KeyCodes[binding::kDebugWindow], 0);
  EXPECT_FALSE(c.Run.Paused);
  EXPECT_FALSE(c.Ui.MenuWindowOpen);
  EXPECT_TRUE(f.h.window.pumps.empty());
}

}  // namespace
}  // namespace velna::runtime
