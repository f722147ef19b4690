// The game menu's keys: rows of 3 to 6, the actions each row runs, MenuAllowed, the
// refusals of a single-map run, the questions of new game and quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/startup/binding_indexes.h"
#include "runtime/widgets/menu_window.h"
#include "tests/runtime/gameplay/gameplay_fixture.h"

namespace velna::runtime {
namespace {

using testing::GameplayFixture;
using Calls = std::vector<std::string>;

// The game menu open with `rows` rows; the player answers every question with `answer`.
struct GameMenu : GameplayFixture {
  // Puts the state of an open menu in place by hand and replaces the calls a row can lead to with
  // stubs that write one line each into `calls`. Comparing that list checks both what ran and in
  // which order. Answers count from 1: 1 agrees, 2 declines.
  GameMenu(uint8_t rows, int16_t answer = 1) {
    RuntimeContext& c = ctx();
    c.Widgets.MessageWindowRows = rows;
    c.Widgets.MessageWindowChoice = 1;
    c.Ui.SystemMenuOpen = true;
    c.Run.Paused = true;
    c.Game.GameInfo.MenuEvent1 = "메뉴1";
    c.Game.GameInfo.MenuEvent2 = "메뉴2";
    c.Game.GameInfo.MenuSelectSound = "menusel.wav";
    c.Systems.SaveSlotMenu = [this](RuntimeContext&) { calls.push_back("save"); };
    c.Systems.LoadSlotMenu = [this](RuntimeContext&) { calls.push_back("load"); };
    c.Systems.PlaySound = [this](RuntimeContext&, const std::string& s) { calls.push_back("sound " + s); };
    c.Calls.StartNewGame = [this](RuntimeContext&, bool, bool, bool) { calls.push_back("new game"); };
    c.Calls.RunEvent = [this](RuntimeContext& ctx, const std::string& e, const RunEventArgs&) {
      // Notes whether the menu was still open when the event started, which makes the order of
      // closing and running visible in the text.
      calls.push_back("event " + e + (ctx.Ui.SystemMenuOpen ? " menu open" : ""));
      return true;
    };
    // Records the question and returns at once; the answer comes later, from the frame stub below.
    c.Interface.ShowMenuWindow = [this](RuntimeContext&, std::vector<std::string>& items, const std::string& title,
                                        uint8_t, bool, bool no_mark, bool) {
      std::string line = "ask " + title + ":";
      for (const std::string& i : items) line += " " + i;
      calls.push_back(line + (no_mark ? " (no mark)" : ""));
      return 0;
    };
    // The player answers in the first frame of the question.
    c.Calls.RenderFrame = [answer](RuntimeContext& ctx, bool) {
      ctx.Ui.MenuSelected = answer;
      ctx.Ui.MenuAnswered = true;
    };
  }
  // Rows count from 1. The choice is written directly, without cursor keys, so no move sound gets
  // into the list.
  void Choose(uint8_t choice) {
    ctx().Widgets.MessageWindowChoice = choice;
    SystemMenuKey(binding::kConfirm);
  }
  Calls calls;
};

TEST(GameMenuKeys, EachRowsAction) {
  // The same number means different things by row count. Three rows are new game, load, quit; four
  // are new game, save, load, quit. A fifth puts the first menu event at 4, a sixth the second at
  // 5, and quit moves to the last row. Only the three-row menu starts a new game without asking.
  const struct {
    uint8_t rows, choice;
    Calls calls;
  } cases[] = {
      {3, 1, {"new game"}},
      {3, 2, {"load"}},
      {3, 3, {"ask 게임을 끝내시겠습니까?: 끝낸다 끝내지 않는다"}},
      {4, 1, {"ask 새게임을 시작하겠습니다. 좋습니까?: 새 게임을 시작한다. 취소한다.", "new game"}},
      {4, 2, {"save"}},
      {4, 3, {"load"}},
      {5, 4, {"event 메뉴1"}},
      {5, 5, {"ask 게임을 끝내시겠습니까?: 끝낸다 끝내지 않는다"}},
      {6, 5, {"event 메뉴2"}},
      {6, 6, {"ask 게임을 끝내시겠습니까?: 끝낸다 끝내지 않는다"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, choice " + std::to_string(c.choice));
    GameMenu f(c.rows);
    f.Choose(c.choice);
    // The select sound comes before the row's own action in each case.
    Calls expected{"sound menusel.wav"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(f.calls, expected);
    // The expected flag is read off the last call: the quit question begins with this text, while
    // the new game question begins differently and is followed by its own call.
    EXPECT_EQ(f.ctx().Run.QuitRequested, c.calls.back().starts_with("ask 게임을")) << "the first answer quits";
    EXPECT_TRUE(f.ctx().Run.WaitKeyRelease);
    EXPECT_EQ(f.ctx().Widgets.LastMessageWindowChoice, c.choice);
  }
}

// Entry 0 governs saving and entry 1 loading, whatever row they are on: loading is row 3 of four
// but row 2 of three, and both cases use entry 1.
TEST(GameMenuKeys, MenuAllowedDropsSaveAndLoad) {
  const struct {
    uint8_t rows, choice;
    size_t entry;
  } cases[] = {{4, 2, 0}, {6, 2, 0}, {4, 3, 1}, {3, 2, 1}};
  for (const auto& c : cases) {
    GameMenu f(c.rows);
    f.ctx().Game.MenuAllowed[c.entry] = 0;
    f.Choose(c.choice);
    EXPECT_EQ(f.calls, (Calls{"sound menusel.wav"})) << "only the sound";
  }
  GameMenu f(3);
  // Row 2 of three is load, so a ban on saving must not reach it; a check by row number alone
  // would drop it.
  f.ctx().Game.MenuAllowed[0] = 0;
  f.Choose(2);
  EXPECT_EQ(f.calls.back(), "load") << "the three-row menu has no save to drop";
}

TEST(GameMenuKeys, ASingleMapRunRefusesWithOneLine) {
  // A refusal is shown as a question with an empty title, a single item and no mark. For the menu
  // event that item is empty too, which leaves the two spaces in the last case.
  const struct {
    uint8_t rows, choice;
    const char* line;
  } cases[] = {
      {4, 1,
       "ask : 단일 실행시에는 새 게임을 시작할 수 없습니다. [지금 실행] 모드로 실행하시거나 /S 옵션을 꺼 주셔서, "
       "일반 모드로 실행시키십시오. (no mark)"},
      {4, 2,
       "ask : 단일 실행시에는 게임을 저장할 수 없습니다. [지금 실행] 모드로 실행하시거나 /S 옵션을 꺼 주셔서, "
       "일반 모드로 실행시키십시오. (no mark)"},
      {3, 2,
       "ask : 단일 실행시에는 게임을 부를 수 없습니다. [지금 실행] 모드로 실행하시거나 /S 옵션을 꺼 주셔서, "
       "일반 모드로 실행시키십시오. (no mark)"},
      {5, 4, "ask :  (no mark)"},
  };
  for (const auto& c : cases) {
    GameMenu f(c.rows);
    f.ctx().Run.SingleRun = true;
    // No menu here has nine rows, so a 9 that is still there afterwards proves the choice was not
    // stored.
    f.ctx().Widgets.LastMessageWindowChoice = 9;
    f.Choose(c.choice);
    EXPECT_EQ(f.calls, (Calls{"sound menusel.wav", c.line}));
    EXPECT_FALSE(f.ctx().Ui.SystemMenuOpen);
    EXPECT_FALSE(f.ctx().Run.Paused);
    EXPECT_TRUE(f.ctx().Run.WaitKeyRelease);
    EXPECT_EQ(f.ctx().Widgets.LastMessageWindowChoice, 9) << "a refusal skips the last step";
  }
  GameMenu f(4);
  f.ctx().Run.SingleRun = true;
  f.Choose(4);
  EXPECT_EQ(f.calls.back(), "ask 게임을 끝내시겠습니까?: 끝낸다 끝내지 않는다") << "quit is never refused";
}

TEST(GameMenuKeys, DecliningTheQuestionsChangesNothing) {
  GameMenu f(4, 2);
  f.Choose(1);
  // The two calls are the select sound and the question itself.
  EXPECT_EQ(f.calls.size(), 2u) << "no new game";
  // Cleared so that the 4 below must come from declining: unlike a refusal, a declined question
  // still stores the choice.
  f.ctx().Widgets.LastMessageWindowChoice = 0;
  f.Choose(4);
  EXPECT_FALSE(f.ctx().Run.QuitRequested);
  EXPECT_EQ(f.ctx().Widgets.LastMessageWindowChoice, 4);
}

TEST(GameMenuKeys, AMenuEventClosesTheMenuFirst) {
  GameMenu f(5);
  f.Choose(4);
  // The stub would have added the menu's state to this line if the menu had still been open.
  EXPECT_EQ(f.calls.back(), "event 메뉴1") << "the menu is closed when the event runs";
  EXPECT_FALSE(f.ctx().Run.Paused);
}

TEST(GameMenuKeys, UpAndDownWrap) {
  GameMenu f(5);
  f.ctx().Game.GameInfo.MenuMoveSound = "menuhit.wav";
  // The cursor starts on row 1, so up goes to 5, the row count; down then gives 1 and 2.
  f.SystemMenuKey(binding::kMenuUp);
  EXPECT_EQ(f.ctx().Widgets.MessageWindowChoice, 5);
  f.SystemMenuKey(binding::kMenuDown);
  EXPECT_EQ(f.ctx().Widgets.MessageWindowChoice, 1);
  f.SystemMenuKey(binding::kMenuDown);
  EXPECT_EQ(f.ctx().Widgets.MessageWindowChoice, 2);
  EXPECT_EQ(f.calls, (Calls{"sound menuhit.wav", "sound menuhit.wav", "sound menuhit.wav"}));
  // Moving the cursor stores the choice too, without any confirm key.
  EXPECT_EQ(f.ctx().Widgets.LastMessageWindowChoice, 2);
}

TEST(GameMenuKeys, CloseKey) {
  {
    // A menu of three rows ignores the cancel key; with four rows the same key closes it and ends
    // the pause.
    GameMenu f(3);
    f.SystemMenuKey(binding::kCancel);
    EXPECT_TRUE(f.ctx().Ui.SystemMenuOpen) << "the death menu cannot be closed";
    EXPECT_TRUE(f.ctx().Run.Paused);
  }
  {
    GameMenu f(4);
    f.SystemMenuKey(binding::kCancel);
    EXPECT_FALSE(f.ctx().Ui.SystemMenuOpen);
    EXPECT_FALSE(f.ctx().Run.Paused);
  }
  {
    GameMenu f(4);
    // The open panel with unspent points needs the pause for itself, so closing the menu must not
    // lift it.
    f.ctx().Ui.InfoPanelOpen = true;
    f.P().BonusPoints = 2;
    f.SystemMenuKey(binding::kCancel);
    EXPECT_FALSE(f.ctx().Ui.SystemMenuOpen);
    EXPECT_TRUE(f.ctx().Run.Paused) << "bonus points wait on the open panel";
  }
}

}  // namespace
}  // namespace velna::runtime
