// ADDITEM, REMOVEITEM, USEITEM, ADDMONEY, SUBTRACTMONEY, ADDSKILL and SETSTAT: their log
// lines, the get hook's veto, which rows REMOVEITEM takes, the use event run twice, money
// that saturates nowhere but faults, and stats of the player and NPCs in one list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/hook_indexes.h"
#include "tests/runtime/interpreter/game_commands_fixture.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::GameCommandsFixture;
using Lines = std::vector<std::string>;

// Two herbs share one row, so the record counts 3 items in 2 rows: one sword and two herbs. The
// unknown name costs one box and one log line, numbered from 0 within the script, and the lines
// after it still run.
TEST(AddItem, AddsThroughTheGetHookAndLogsAnUnknownName) {
  GameCommandsFixture f;
  f.ExpectBoxes(1);
  EXPECT_TRUE(f.RunLines({"ADDITEM 검", "ADDITEM 없는 것", "ADDITEM 약초", "ADDITEM 약초"}));
  EXPECT_EQ(f.Rows(), (Lines{"검||3", "약초|2|2"}));
  EXPECT_EQ(f.LogLines(), Lines{f.LogLine(1, "지정한 아이템이 없습니다 : 없는 것")});
  EXPECT_EQ(f.ctx().Game.InventoryCount, 3);

  // A fresh fixture, so that the hook's effect isn't mixed with rows added above. CANCEL in the
  // get hook stops the add without a log line, unlike an unknown name.
  GameCommandsFixture g;
  g.Hook(hook::kGet, "CANCEL");
  EXPECT_TRUE(g.RunLines({"ADDITEM 검"}));
  EXPECT_TRUE(g.Rows().empty()) << "the hook refused it";
  EXPECT_TRUE(g.LogLines().empty());
}

// The herbs' row has the tip "3" and stays, while both sword rows go: 1 + 3 + 1 + 1 = 6 items
// become 4. Asking for the spear, which isn't carried, passes without a log line; the one line
// expected comes from the fourth command.
TEST(RemoveItem, TakesEveryPlainRowAndLeavesRowsWithATip) {
  GameCommandsFixture f;
  f.Give("검");
  f.Give("약초", 3);
  f.Give("갑옷");
  f.Give("검");
  f.ExpectBoxes(1);
  EXPECT_TRUE(f.RunLines({"REMOVEITEM 검", "REMOVEITEM 약초", "REMOVEITEM 창", "REMOVEITEM 없는 것"}));
  EXPECT_EQ(f.Rows(), (Lines{"약초|3|3", "갑옷||-1"}));
  EXPECT_EQ(f.ctx().Game.InventoryCount, 4);
  EXPECT_EQ(f.LogLines(), Lines{f.LogLine(3, "존재하지 않는 아이템입니다 : 없는 것")})
      << "the item check's line, not ADDITEM's";
}

// A row the record does not hold cannot go: the removal says so once and the scan ends.
TEST(RemoveItem, ARowTheRecordDoesNotHoldEndsTheScan) {
  GameCommandsFixture f;
  f.Give("검");
  // Put straight into the window's list, so the record still counts one sword for two rows. The
  // first row goes with the record's sword. The row left ends in -1, which marks it as this one,
  // since a sword added the usual way shows 3.
  f.ctx().Widgets.InventoryList.AddItem("검", "", -1, -1);
  f.ExpectBoxes(1);
  EXPECT_TRUE(f.RunLines({"REMOVEITEM 검"}));
  EXPECT_EQ(f.Rows(), (Lines{"검||-1"}));
}

TEST(UseItem, RunsTheUseEventTwiceUnlessAskedOnce) {
  const struct {
    const char* line;
    const char* runs;
  } cases[] = {{"USEITEM 열쇠", "2"}, {"USEITEM 열쇠, false", "2"}, {"USEITEM 열쇠, TRUE", "1"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    GameCommandsFixture f;
    f.PublicEvent("열쇠사용", "CNTOPS P1, +1");
    // The event adds 1 to this counter on each run, so starting from "0" its final text is the
    // number of runs. No key is given first: the command runs the use event without one being
    // carried.
    testing::Put(f.ctx(), f.ctx().Game.GlobalCounters[1], "0");
    EXPECT_TRUE(f.RunLines({k.line}));
    EXPECT_EQ(f.ctx().Game.GlobalCounters[1], k.runs);
  }
  GameCommandsFixture f;
  f.ExpectBoxes(1);
  EXPECT_TRUE(f.RunLines({"USEITEM 없는 것"}));
  EXPECT_EQ(f.LogLines(), Lines{f.LogLine(0, "지정한 아이템이 없습니다 : 없는 것")});
}

// Only a subtraction stops at zero: 300 - 500 gives 0, yet adding -400 to 300 gives -100. The sum
// must fit 32 bits, so 2147483600 + 100 passes 2147483647 and faults, as does subtracting -100. An
// amount too large by itself, or one that is no number, faults too, and a fault leaves the money
// as it was.
TEST(Money, AddsAndSubtractsAndAnOverflowIsAFault) {
  const struct {
    int32_t money;
    const char* line;
    int32_t after;
    bool fault;
  } cases[] = {
      {300, "ADDMONEY 50", 350, false},
      {300, "SUBTRACTMONEY 500", 0, false},
      {300, "SUBTRACTMONEY 300", 0, false},
      {300, "SUBTRACTMONEY -50", 350, false},
      {300, "ADDMONEY -400", -100, false},
      {2147483600, "ADDMONEY 100", 2147483600, true},
      {2147483600, "SUBTRACTMONEY -100", 2147483600, true},
      {0, "ADDMONEY 3000000000", 0, true},
      {0, "ADDMONEY lots", 0, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    GameCommandsFixture f;
    f.ctx().Game.Money = k.money;
    if (k.fault) f.ExpectFault();
    f.RunLines({k.line});
    EXPECT_EQ(f.ctx().Game.Money, k.after);
    // Checked for both kinds of row: a fault shows one box, and reaching the floor of zero shows
    // none.
    EXPECT_EQ(f.h.boxes.Shown().size(), k.fault ? 1u : 0u);
  }
}

// An event that runs with the inventory window open (a contact event, a timer) changes the
// money the window shows; under another page the line is left for the window's opening.
TEST(Money, TheInventoryWindowShowsTheMoneyAsItChanges) {
  const struct {
    uint8_t page;
    const char* line;
    const char* shown;  // the line's end, or nullptr: left as it was
  } cases[] = {
      {2, "ADDMONEY 50", " 350"},
      {2, "SUBTRACTMONEY 100", " 200"},
      {0, "ADDMONEY 50", nullptr},
      {1, "SUBTRACTMONEY 100", nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    SCOPED_TRACE(k.page);
    GameCommandsFixture f;
    f.ctx().Game.Money = 300;
    f.ctx().Ui.MenuPage = k.page;
    // Read after the money and page are set, so a later difference can come from the command
    // alone. The shown rows compare just the end of the caption, and the blank before the number
    // keeps " 350" from matching 1350.
    const std::string before = f.ctx().Gameplay.MoneyLabel.Caption();
    EXPECT_TRUE(f.RunLines({k.line}));
    const std::string caption = f.ctx().Gameplay.MoneyLabel.Caption();
    if (k.shown)
      EXPECT_TRUE(caption.ends_with(k.shown)) << caption;
    else
      EXPECT_EQ(caption, before);
  }
}

TEST(AddSkill, LearnsOnceAndLogsTheSecondTime) {
  GameCommandsFixture f;
  f.ExpectBoxes(1);
  EXPECT_TRUE(f.RunLines({"ADDSKILL 찌르기", "ADDSKILL 찌르기"}));
  EXPECT_EQ(f.SkillRows(), Lines{"찌르기||0"});
  // The log keeps one line: the message's line breaks became blanks.
  EXPECT_EQ(f.LogLines(),
            Lines{f.LogLine(1,
                            "지정한 스킬을 추가하는 도중에 오류가 발생했습니다. 지정한 스킬이 없거나 이미 스킬을 "
                            "배운 상태입니다. :  [찌르기]")});
}

TEST(SetStat, PlayerAndNpcsEntryByEntry) {
  GameCommandsFixture f;
  f.Npc(0, "A");
  // NPC records start at slot 8, so record 4 is the 12 in the script's list "0;12".
  f.Npc(4, "B", 60, 40);
  f.ExpectBoxes(2);
  EXPECT_TRUE(f.RunLines({"SETSTAT 0;12, 5, 40", "SETSTAT 0, 99, 1", "SETSTAT 8, 3, 1"}));
  EXPECT_EQ(f.P().Offense, 40);
  EXPECT_EQ(f.Record(4).Offense, 40);
  // Record 0 isn't in the first list, and its own command is refused because stat 3 doesn't exist
  // for NPCs. The player's refusal, stat 99, is logged apart from it.
  EXPECT_EQ(f.Record(0).Offense, 0);
  EXPECT_EQ(f.LogLines(), (Lines{f.LogLine(1, "옳지 않은 스탯 인덱스입니다 :99"),
                                 f.LogLine(2, "옳지 않은 스탯 인덱스입니다 :3")}))
      << "MP is no NPC stat";
}

TEST(SetStat, HpToZeroRunsTheDeathCheckAndCanKillAnNpc) {
  GameCommandsFixture f;
  f.Npc(0, "A");
  std::vector<std::string> menus;
  // Stands in for the game menu, so the test sees it open without showing one.
  f.ctx().Interface.OpenGameMenu = [&menus](RuntimeContext&, int16_t, int16_t) { menus.push_back("menu"); };
  EXPECT_TRUE(f.RunLines({"SETSTAT 0, 1, 0"}));
  EXPECT_EQ(f.P().Vital, 0);
  EXPECT_FALSE(menus.empty()) << "the death check ran at once: the game menu opened";
  EXPECT_TRUE(f.RunLines({"SETSTAT 8, 1, 0"}));
  EXPECT_TRUE(f.Slot(8).Died());
  EXPECT_EQ(f.ctx().Game.Money, 10);
}

// Entries are applied from left to right and aren't rolled back. In "8;3" slot 8 gets 9 first,
// then 3 - 8 = -5 is no NPC record and faults. 40000 doesn't fit 16 bits, and "x" is no number, so
// those rows change nothing.
TEST(SetStat, AnNpcNumberBelowZeroIsAFaultAfterTheEntriesBefore) {
  const struct {
    const char* line;
    const char* fault;
    int16_t offense;
  } cases[] = {
      {"SETSTAT 8;3, 5, 9", "9 - Subscript out of range", 9},
      {"SETSTAT 8, 5, 40000", "6 - Overflow", 0},
      {"SETSTAT 8, x, 1", "13 - Type mismatch", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    GameCommandsFixture f;
    f.Npc(0, "A");
    f.ExpectFault();
    // The second line is a marker: a fault ends the event, so L1 must stay empty.
    f.RunLines({k.line, "SETCNT L1, after"});
    EXPECT_NE(f.LastBox().find(k.fault), std::string::npos) << f.LastBox();
    EXPECT_EQ(f.Record(0).Offense, k.offense);
    EXPECT_EQ(f.ctx().Map.LocalCounters[1], "");
  }
}

}  // namespace
}  // namespace velna::runtime
