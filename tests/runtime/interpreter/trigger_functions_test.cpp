/*
 * Tests the functions a script condition can call, the comparison built on them, and the odds of
 * PercentChance. EvaluateTriggerFunction returns a text and reports through a reference whether it
 * is a number or a text; EvaluateIfCondition then compares by that kind. Errors that end the
 * evaluation travel as ScriptFault, and TriggerRunning must be false again after a normal return
 * and after a fault. The table tests build a fresh world for each case, so no case sees what an
 * earlier one changed.
 */
#include "runtime/interpreter/trigger_functions.h"

#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/random/scripted_random.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/interpreter/percent_chance.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/screen/window_input.h"
#include "runtime/startup/new_game.h"
#include "tests/runtime/interpreter/interpreter_fixture.h"

namespace velna::runtime {
namespace {

using Args = std::vector<std::string>;

// A world with a map, the player at fine (4, 4) and two NPCs, and a player record.
struct FunctionWorld : testing::InterpreterFixture {
  FunctionWorld() {
    MakeMap(8, 8);
    // The last two numbers are CrashX and CrashY, which the position functions subtract: GETCHARX
    // gives 4 - 1 = 3 and GETCHARY 4 - 2 = 2.
    AddCharacter(0, "Hero", 4, 4, 1, 2);
    AddCharacter(8, "Guard", 16, 4);
    AddCharacter(9, "Cat", 4, 16);
    AddCharacter(1, "Ally", 24, 4);
    Char(9).Direction(3);
    Char(9).CurSpecImg(7);
    // The records follow the order of the characters: Guard is record 0 for character 8, Cat
    // record 1 for character 9. Keep both orders alike, or a name and its statistics belong to
    // different NPCs.
    AddNpcRecord("Guard");
    AddNpcRecord("Cat");
    PlayerRecord& p = Ctx().Game.PlayerRecords[0];
    p.Name = "용사";
    // Stored from zero but reported from one: GETCLASS answers 3.
    p.ClassIndex = 2;
    p.Level = 12;
    p.Equipment = {"Sword", "Mail", "Ring", "Chain", "Charm"};
    Ctx().Game.Money = 250;
    Ctx().Map.CurrentMapName = "town.map";
  }
  clsCharacters& Char(size_t i) { return *Ctx().Engine.Characters[i]; }

  // The value and kind of a function; the kind starts at -7 to show when it is left alone.
  std::pair<std::string, int32_t> Eval(const char* word, Args args, std::string value = "") {
    int32_t kind = -7;
    // The final 4 comes back in the expected log lines, as in "[,4]", behind the name of the
    // current event.
    std::string v = EvaluateTriggerFunction(Ctx(), word, args, kind, value, 4);
    EXPECT_FALSE(Ctx().Run.TriggerRunning) << "cleared on the way out";
    return {v, kind};
  }
};

// Must equal the start value of kind in Eval; a case that expects it says that the function did
// not set the kind.
constexpr int32_t kLeft = -7;

TEST(TriggerFunctions, EveryFunction) {
  // GETCNT picks its kind from both sides. Counter " 5" against "5" gives the number "5" without
  // its blank; against "x" the raw text " 5" comes back. ARMOR is lenient: a slot of 9 or "x"
  // falls back to the first item instead of raising a fault.
  const struct {
    const char* word;
    Args args;
    const char* value;  // the comparison value
    const char* want;
    int32_t kind;
  } cases[] = {
      {"GETA", {}, "", "A", kTextResult},
      {" geta ", {}, "", "A", kTextResult},
      {"GETCNT", {"L1"}, "5", "5", kNumberResult},
      {"GETCNT", {"L1"}, "x", " 5", kTextResult},   // the value is no number: text
      {"GETCNT", {"P2"}, "0", "five", kTextResult},
      {"GETCNT", {"L3"}, "0", "", kTextResult},     // an empty counter is not 0
      {"GETCHARX", {"0"}, "", "3", kNumberResult},  // X less CrashX
      {"GETCHARY", {"0"}, "", "2", kNumberResult},
      {"GETCHARX", {"Guard"}, "", "16", kNumberResult},
      {"GETMONEY", {}, "", "250", kNumberResult},
      {"GETHOSTILE", {}, "", "0", kNumberResult},
      {"ARMOR", {"1"}, "", "Sword", kTextResult},
      {"ARMOR", {"2"}, "", "Mail", kTextResult},
      {"ARMOR", {"3"}, "", "Ring", kTextResult},
      {"ARMOR", {"4"}, "", "Chain", kTextResult},
      {"ARMOR", {"5"}, "", "Charm", kTextResult},
      {"ARMOR", {"9"}, "", "Sword", kTextResult},
      {"ARMOR", {"x"}, "", "Sword", kTextResult},
      {"GETNAME", {}, "", "용사", kTextResult},
      {"GETCLASS", {}, "", "3", kNumberResult},
      {"LV", {}, "", "12", kNumberResult},
      {"GETSIGHTMODE", {}, "", "0", kNumberResult},
      {"MAP", {}, "", "town.map", kTextResult},
      {"!", {"said"}, "", "said", kTextResult},
      {"DIRECTION", {"Cat"}, "", "3", kNumberResult},
      {"SPECIMG", {"9"}, "", "7", kNumberResult},
      {"TICK", {}, "", "1000", kNumberResult},
      {"INDEX", {"8"}, "", "Guard", kTextResult},
      {"RNDEX", {"100"}, "", "1", kNumberResult},
      {"RNDEX", {"0"}, "", "0", kNumberResult},
      {"RNDEX", {"60"}, "", "1", kNumberResult},
      {"RNDEX", {"-5"}, "", "1", kNumberResult},
      {"RNDEX", {"500"}, "", "1", kNumberResult},
      {"RDIRECT", {"8", "0"}, "", "4", kNumberResult},  // the player looks east to the guard
      {"RDIRECT", {"9", ""}, "", "1", kNumberResult},   // B padded: character 0, looks south
      {"POSNAME", {"14", "1"}, "", "Guard", kTextResult},  // the probe overlaps the guard
      {"POSNAME", {"24", "24"}, "", "", kTextResult},      // a free place
      {"POSNAME", {"3", "2"}, "", "", kTextResult},        // the probe never meets itself
      {"POSNAME", {"22", "1"}, "", "", kTextResult},       // another player character
      {"POSNAME", {"40", "40"}, "", "", kTextResult},      // off the map
      {"KEYSTROKE", {"30"}, "", "0", kNumberResult},
      {"EXISTITEM", {"Sword"}, "", "0", kNumberResult},  // the inventory is empty
      {"GETSKILL", {"Fire"}, "", "0", kNumberResult},    // no skill learnt
      {"NOSUCH", {"1"}, "", "", kLeft},
      {"  GetCnt ", {"L1"}, "5", "5", kNumberResult},  // any case, blanks around
      {"SETCNT", {"L1", "2"}, "", "", kLeft},         // a command word is no function
      {"GETCNTGETCNTGETCNT", {"L1"}, "", "", kLeft},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.word << "(" << (k.args.empty() ? "" : k.args[0]) << ")");
    FunctionWorld w;
    // L3 is left unset on purpose; the empty-counter case reads it.
    w.L(1) = " 5";
    w.P(2) = "five";
    auto [v, kind] = w.Eval(k.word, k.args, k.value);
    EXPECT_EQ(v, k.want);
    EXPECT_EQ(kind, k.kind);
  }
}

TEST(TriggerFunctions, StateTheFunctionsRead) {
  FunctionWorld w;
  w.Ctx().Game.BattleMode = true;
  w.Ctx().Map.MapLayer->Night(true);
  w.h.window.keys.SetKey(30, true);
  w.h.window.keys.Acquire();
  w.h.clock.Set(123456);
  // These three answer "0" in the table above, where nothing is set, so a constant result cannot
  // pass both tests.
  EXPECT_EQ(w.Eval("GETHOSTILE", {}).first, "1");
  EXPECT_EQ(w.Eval("GETSIGHTMODE", {}).first, "1");
  EXPECT_EQ(w.Eval("KEYSTROKE", {"30"}).first, "1");
  // A key code outside the range counts as a key that is not pressed; text that is no number is a
  // type mismatch instead, as FaultsReachTheCaller shows.
  EXPECT_EQ(w.Eval("KEYSTROKE", {"-1"}).first, "0");
  EXPECT_EQ(w.Eval("KEYSTROKE", {"999"}).first, "0");
  EXPECT_EQ(w.Eval("TICK", {}).first, "123456");
}

TEST(TriggerFunctions, GetCntWithABadReferenceLeavesTheKind) {
  FunctionWorld w;
  w.ExpectBoxes(1);
  // L40 lies beyond the last local counter, L31. The result is empty and the kind keeps its start
  // value, so a caller must set the kind before the call.
  auto [v, kind] = w.Eval("GETCNT", {"L40"}, "1");
  EXPECT_EQ(v, "");
  EXPECT_EQ(kind, kLeft);
  EXPECT_EQ(w.LogLines().size(), 1u) << "the counter check logs to the command log";
}

TEST(TriggerFunctions, InputDialogAsksOrReuses) {
  FunctionWorld w;
  w.Ctx().Interpreter.LastInputText = "BLUE";
  // Argument 3 true: no prompt, the last answer is used.
  EXPECT_EQ(w.Eval("INPUTDIALOG", {"색?", "", "True", "20"}).first, "BLUE");
  // A match mode: the comparison value when the typed text occurs in it, without case.
  EXPECT_EQ(w.Eval("INPUTDIALOG", {"색?", "1", "True", "20"}, "dark blue sky").first, "dark blue sky");
  // A hit returns the comparison value itself, which makes an "=" condition true; a miss returns
  // the empty text.
  EXPECT_EQ(w.Eval("INPUTDIALOG", {"색?", "1", "True", "20"}, "red").first, "");
  w.Ctx().Interpreter.LastInputText.clear();
  // An empty answer occurs in every text, so it matches "red". Against an empty value the result
  // is empty as well.
  EXPECT_EQ(w.Eval("INPUTDIALOG", {"색?", "1", "True", "20"}, "red").first, "red");
  EXPECT_EQ(w.Eval("INPUTDIALOG", {"색?", "1", "True", "20"}, "").first, "");
}

// Argument 3 "False" asks through InputString: titled with argument 1, at most argument 4
// characters, starting empty whatever was typed before, and cancellable; the answer is kept
// for a later INPUTDIALOG that does not ask.
TEST(TriggerFunctions, InputDialogWithFalseAsksInTheMenuWindow) {
  // want is the value of the function and kept is LastInputText afterwards. They differ in match
  // mode: the condition receives "dark blue sky" while the typed "BLUE" is kept.
  struct Case {
    const char* name;
    Args args;
    const char* value;
    const char* typed;
    bool cancel;
    const char* want;
    const char* kept;
  };
  // The limit counts characters, not bytes: the first case types five Korean characters, 15 bytes
  // in UTF-8, and keeps three of them.
  const Case cases[] = {
      {"cut to 3 characters", {"색?", "", "False", "3"}, "", "빨강색이다", false, "빨강색", "빨강색"},
      {"a match mode", {"색?", "1", "false", "20"}, "dark blue sky", "BLUE", false, "dark blue sky", "BLUE"},
      {"cancelled", {"색?", "", "FALSE", "5"}, "", "abc", true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FunctionWorld w;
    RuntimeContext& x = w.Ctx();
    // Fills the key codes, so it has to run before the confirm or cancel key is looked up below.
    ApplyDefaultKeys(x);
    // An old answer that must not survive: the cancelled case expects LastInputText to be empty,
    // not this text.
    x.Interpreter.LastInputText = "이전";
    std::vector<std::string> shown;
    // Replaces the menu window: it keeps the first item and the title for the check, sets a window
    // position and returns at once.
    x.Interface.ShowMenuWindow = [&shown](RuntimeContext& y, std::vector<std::string>& items, const std::string& title,
                                          uint8_t, bool, bool, bool) {
      shown = {items[0], title};
      y.Layers.MenuWindowPos = {100, 100};
      return 0;
    };
    // An empty frame call lets the prompt wait for input without drawing.
    x.Calls.RenderFrame = [](RuntimeContext&, bool) {};
    const std::string typed = c.typed;
    const int key = x.Resources.KeyCodes[c.cancel ? binding::kCancel : binding::kConfirm];
    // The clock starts at 1000, as the TICK case shows, so the text arrives at 1100 and the key at
    // 1200. The text has to come first, or the prompt would close with nothing typed.
    w.h.window.At(1100, [typed](window::WindowEvents& e) { e.OnTextInput(typed); });
    w.h.window.At(1200, [key](window::WindowEvents& e) { e.OnKeyDown(key, 0); });
    EXPECT_EQ(w.Eval("INPUTDIALOG", c.args, c.value), std::make_pair(std::string(c.want), kTextResult));
    const int16_t max = static_cast<int16_t>(std::stoi(c.args[3]));
    // The first menu item is expected to be a row of ideographic spaces, one for each allowed
    // character: three for a limit of 3.
    std::string spaces;
    for (int16_t i = 0; i < max; ++i) spaces += "\u3000";
    EXPECT_EQ(shown, (std::vector<std::string>{spaces, "색?"}));
    // The prompt has to end its request for input after a confirm and after a cancel.
    EXPECT_FALSE(x.Prompt.InputRequired);
    EXPECT_EQ(x.Prompt.MaxLength, max);
    EXPECT_EQ(x.Interpreter.LastInputText, c.kept);
  }
}

TEST(TriggerFunctions, IndexOutsideTheCharactersLogsAndNamesThePlayer) {
  FunctionWorld w;
  w.ExpectBoxes(2);
  // An empty index is treated like 99, with a box, a log line and the player's name, while "x"
  // raises a type mismatch. Hence two boxes, one for each call.
  EXPECT_EQ(w.Eval("INDEX", {"99"}).first, "Hero");
  EXPECT_EQ(w.Eval("INDEX", {""}).first, "Hero");
  auto lines = w.LogLines(true);
  ASSERT_EQ(lines.size(), 2u);
  // The part before the comma is the event name, empty in this world. This first message quotes
  // the index; the one for an empty index has nothing to quote.
  EXPECT_EQ(lines[0],
            "[,4] 인덱스 값이 올바르지 않습니다 : 99 임시적으로 플레이어 캐릭터의 이름을 돌려줍니다.99 "
            "(05-14,오후 03:07)");
  EXPECT_EQ(lines[1],
            "[,4] 인덱스 값이 올바르지 않습니다. 임시적으로 플레이어 캐릭터의 이름을 돌려줍니다. "
            "(05-14,오후 03:07)");
  EXPECT_TRUE(w.LogLines(false).empty());
}

// Character k from 8 on is NPC record k - 8; index 0 is the player, named without a log line.
TEST(TriggerFunctions, GetStatAndIndexReachTheCharacterTheyName) {
  FunctionWorld w;
  // Stat 1 reads CurrentVital and stat 5 Offense. The two records hold different numbers, so a
  // wrong offset shows: index 9 must reach record 9 - 8 = 1 and give 17.
  w.Ctx().Map.NPCs[0].CurrentVital = 31;
  w.Ctx().Map.NPCs[1].CurrentVital = 17;
  w.Ctx().Map.NPCs[1].Offense = 9;
  EXPECT_EQ(w.Eval("GETSTAT", {"8", "1"}), std::make_pair(std::string("31"), kNumberResult));
  EXPECT_EQ(w.Eval("GETSTAT", {"9", "1"}).first, "17");
  EXPECT_EQ(w.Eval("GETSTAT", {"Cat", "5"}).first, "9");
  EXPECT_EQ(w.Eval("INDEX", {"0"}).first, "Hero");
  EXPECT_TRUE(w.LogLines(true).empty());
  EXPECT_TRUE(w.LogLines(false).empty());
}

// The first party member's rows below the inventory count are searched, no others.
TEST(TriggerFunctions, ExistItemSearchesTheRowsInUse) {
  FunctionWorld w;
  w.Ctx().Game.PlayerRecords.resize(2);
  auto& inventory = w.Ctx().Game.PlayerRecords[0].Inventory;
  inventory[0] = "Herb";
  inventory[2] = "Sword";
  inventory[3] = "Shield";
  // A count of 3 covers rows 0 to 2. The Sword in row 2 is found although row 1 is empty, so a gap
  // does not end the search; the Shield in row 3 is not found.
  w.Ctx().Game.InventoryCount = 3;
  EXPECT_EQ(w.Eval("EXISTITEM", {"Sword"}), std::make_pair(std::string("1"), kNumberResult));
  EXPECT_EQ(w.Eval("EXISTITEM", {"Herb"}).first, "1");
  EXPECT_EQ(w.Eval("EXISTITEM", {"Shield"}).first, "0");
  // A second party member owns this item, in a row that is below the count.
  w.Ctx().Game.PlayerRecords[1].Inventory[0] = "Bow";
  EXPECT_EQ(w.Eval("EXISTITEM", {"Bow"}).first, "0");
}

TEST(TriggerFunctions, GetStatOfAnUnknownStatLogsToTheFunctionLog) {
  FunctionWorld w;
  w.Ctx().Interpreter.CurrentEventName = "ev";
  w.ExpectBoxes(1);
  auto [v, kind] = w.Eval("GETSTAT", {"0", "999"});
  EXPECT_EQ(v, "");
  // The kind is already number although the text is empty, unlike GETCNT with a bad reference,
  // which leaves the kind alone.
  EXPECT_EQ(kind, kNumberResult);
  auto lines = w.LogLines(true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[ev,4] 옳지 않은 스탯 인덱스입니다 :999 (05-14,오후 03:07)");
}

TEST(TriggerFunctions, FaultsReachTheCaller) {
  // Missing arguments and negative characters are out of range, and words where a number is needed
  // are type mismatches. 2147483647, the largest signed 32-bit integer, reads as a number and
  // still overflows.
  const struct {
    const char* word;
    Args args;
    int fault;
  } cases[] = {
      {"GETCHARX", {"-5"}, kFaultOutOfRange},   // a negative character
      {"DIRECTION", {"-2"}, kFaultOutOfRange},
      {"SPECIMG", {"-3;Cat"}, kFaultOutOfRange},  // the first entry is the one used
      {"KEYSTROKE", {"x"}, kFaultTypeMismatch},
      {"POSNAME", {"a", "1"}, kFaultTypeMismatch},
      {"POSNAME", {"2147483647", "1"}, kFaultOverflow},
      {"GETSTAT", {"0"}, kFaultOutOfRange},     // a missing argument
      {"INDEX", {"x"}, kFaultTypeMismatch},
      {"RNDEX", {"x"}, kFaultTypeMismatch},
      {"INPUTDIALOG", {"only"}, kFaultOutOfRange},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.word);
    FunctionWorld w;
    int32_t kind = 0;
    try {
      // Called directly because Eval checks TriggerRunning after a normal return, which a fault
      // skips; the check behind the catch covers that way out.
      EvaluateTriggerFunction(w.Ctx(), k.word, k.args, kind, "", 0);
      ADD_FAILURE() << "no fault";
    } catch (const ScriptFault& e) {
      EXPECT_EQ(e.Code(), k.fault);
    }
    EXPECT_FALSE(w.Ctx().Run.TriggerRunning);
  }
  FunctionWorld no_map;
  // The map layer is held in two places, and both are emptied so that GETSIGHTMODE finds no map
  // through either.
  no_map.Ctx().Map.MapLayer.reset();
  no_map.Ctx().Engine.MapLayer = nullptr;
  int32_t kind = 0;
  EXPECT_THROW(EvaluateTriggerFunction(no_map.Ctx(), "GETSIGHTMODE", {}, kind, "", 0), ScriptFault);
}

TEST(EvaluateIfCondition, OperatorsByKind) {
  // The operators that work are "=", "<>", "<" and ">"; others such as ">=" are false even where
  // 12 against 3 would hold. Numbers compare by value, so " 5" equals "5.0". Texts compare by
  // exact case, and ">" on them is false. An unknown function yields an empty text, which equals
  // an empty value.
  const struct {
    const char* func;
    Args args;
    const char* op;
    const char* value;
    bool want;
  } cases[] = {
      {"GETCNT", {"L1"}, "=", "5", true},      // " 5" and 5 both convert
      {"GETCNT", {"L1"}, "=", "5.0", true},
      {"GETCNT", {"L1"}, "<>", "5", false},
      {"GETCNT", {"L1"}, "<>", "4", true},      // different numbers either way
      {"GETCNT", {"L1"}, "<>", "6", true},
      {"GETCNT", {"L1"}, ">", "4", true},
      {"GETCNT", {"L1"}, "<", "4", false},
      {"GETCNT", {"L1"}, ">", "x", false},      // not a number: text, and ">" is false
      {"GETCNT", {"L2"}, "=", "five", true},
      {"GETCNT", {"L2"}, "=", "FIVE", false},
      {"GETCNT", {"L3"}, "=", "0", false},      // an empty counter is not 0
      {"GETCNT", {"L3"}, "=", "", true},
      {"LV", {}, "><", "3", false},
      {"LV", {}, "=", "12", true},
      {"LV", {}, ">=", "3", false},
      {"GETA", {}, "=", "A", true},
      {"GETA", {}, "=", "a", false},
      {"GETA", {}, "<>", "a", true},
      {"GETA", {}, ">", "", false},
      {"NOSUCH", {}, "=", "", true},
      {"NOSUCH", {}, "=", "x", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.func << " " << k.op << " " << k.value);
    FunctionWorld w;
    w.L(1) = " 5";
    w.L(2) = "five";
    EXPECT_EQ(EvaluateIfCondition(w.Ctx(), k.func, k.args, k.op, k.value, 0), k.want);
  }
  FunctionWorld w;
  // LV reports a number whatever it is compared with, so an empty value cannot be converted and
  // faults. GETCNT avoids this by falling back to text.
  EXPECT_THROW(EvaluateIfCondition(w.Ctx(), "LV", {}, "=", "", 0), ScriptFault)
      << "a number against an empty value";
}

// The division drops its remainder: 100 / 26 and 100 / 33 both give 3, one chance in three, while
// 100 / 51 gives 1 and succeeds on every draw.
TEST(PercentChance, OddsAreOneInHundredDividedByPercent) {
  // Draws just below the edge of each of k equal parts: only the first part succeeds.
  const struct {
    uint8_t percent;
    int k;  // 1 in k
  } cases[] = {{1, 100}, {10, 10}, {26, 3}, {33, 3}, {34, 2}, {50, 2}, {51, 1}, {99, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.percent));
    testing::InterpreterFixture f;
    const double edge = 1.0 / c.k;
    // One draw for each of the three calls below, in that order. For 34 percent k is 2 and the
    // edge 0.5: 0.4995 succeeds and 0.5005 fails. With k = 1 the second draw would be 1.001, so it
    // is capped below 1.
    f.random = ScriptedRandom({edge * 0.999, std::min(edge * 1.001, 0.999999), 0.9999999999});
    EXPECT_TRUE(PercentChance(f.Ctx(), c.percent));
    // A draw just past the edge lands in the second part and fails, unless there is a single part.
    EXPECT_EQ(PercentChance(f.Ctx(), c.percent), c.k == 1);
    EXPECT_EQ(PercentChance(f.Ctx(), c.percent), c.k == 1) << "a draw that rounds to 1 in single precision";
  }
  testing::InterpreterFixture f;
  f.random = ScriptedRandom({0.0});
  EXPECT_TRUE(PercentChance(f.Ctx(), 100));
  EXPECT_FALSE(PercentChance(f.Ctx(), 0));
  EXPECT_TRUE(PercentChance(f.Ctx(), 200)) << "above 100 always succeeds";
  // Three calls but one draw: 200 takes the scripted number, while 100 and 0 are decided without
  // one and leave the random sequence where it was.
  EXPECT_EQ(f.random.Draws(), 1u) << "100 and 0 draw nothing";
}

}  // namespace
}  // namespace velna::runtime
