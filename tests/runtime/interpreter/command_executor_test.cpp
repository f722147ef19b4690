/*
 * Checks the script command table from two sides: its contents and the way a line's word reaches
 * its entry. The table test gathers the families' entries into a set, looks each one up again with
 * FindCommand and compares the set with the list of words below. The dispatch test calls
 * ExecuteTriggerCommand directly with one EventRun, so what a command leaves in the run or the
 * context is still there for the next call. The last two tests cover arguments that a line leaves
 * out, once through a running event and once on a bare CommandCall.
 */
#include "runtime/interpreter/command_executor.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/interpreter/event_run.h"
#include "tests/runtime/interpreter/interpreter_fixture.h"

namespace velna::runtime {
namespace {

using testing::InterpreterFixture;

// The executor's words, in its order.
const char* const kWords[] = {
    "SETHOSTILE", "FADETO", "CHARANI", "SHOTSKILL", "PAUSE", "SLEEP", "LOCATIONLABEL",
    "DESCRIPT", "CONVMSG", "SCROLLTO", "VISUALSCENE", "WAITSYNC", "GOTHERE", "WALKSTEP",
    "VIEWTHERE", "NOTICE", "EXITEVENT", "LINKTO", "SETCNT", "CNTOPS", "MOVETYPE", "SKIPRATE",
    "SELECTION", "VISIBLE", "POSITION", "TRACECHAR", "SETTILE", "SETWALL", "CHARIMAGE",
    "REMOVEITEM", "ADDITEM", "USEITEM", "ADDMONEY", "SUBTRACTMONEY", "STORE", "SELLSTORE", "INN",
    "MOVEMAP", "SCREENCOMPONENT", "MENU", "FOCUS", "WAITKEY", "PLAYFX", "PLAYMIDI", "VOLUME",
    "ADDSKILL", "KILLHIM", "REBIRTH", "NAME", "NAMEDIALOG", "SETCLASS", "RADIUSMASKING", "RND",
    "FIELDBACK", "SAVESTAT", "LOADSTAT", "WEATHERFX", "TIMER", "CANCEL", "DAMAGE", "SETSTAT",
    "PLAYMP3", "LSTRENGH", "WINDOW", "FREEZE", "LINEANI", "WALKSTEPEX", "ALLOWKEY", ";", "GOTO",
    "ALLOWMENU", "END", "SAVEGAME", "LOADGAME", "ENABLEMOUSE",
};

TEST(CommandExecutor, EveryWordHasOneEntry) {
  std::set<std::string_view> words;
  for (auto family : {FlowCommands(), CounterCommands(), MessageCommands(), ChoiceCommands(), MovementCommands(),
                      CharacterCommands(), CombatCommands(), ItemCommands(), RecordCommands(), ScreenCommands(),
                      InterfaceCommands(), SoundCommands(), TileCommands(), MapCommands()}) {
    for (const CommandEntry& e : family) {
      EXPECT_TRUE(words.insert(e.Word).second) << e.Word << " twice";
      // Compares addresses, not words, so the families and the lookup must share the same entries;
      // a family that returned copies would fail here.
      EXPECT_EQ(FindCommand(e.Word), &e);
    }
  }
  // Fails in both directions: a word added to a family must also go into kWords, and a word
  // dropped from a family must leave it.
  EXPECT_EQ(words, std::set<std::string_view>(std::begin(kWords), std::end(kWords)));
  EXPECT_EQ(FindCommand("exitevent"), nullptr) << "the table holds upper-cased words";
  EXPECT_EQ(FindCommand("IF"), nullptr);
  EXPECT_EQ(FindCommand("PUTCNT"), nullptr);
}

TEST(CommandExecutor, WordsCompareUpperCasedAndWhole) {
  InterpreterFixture f;
  EventRun run;
  run.LineNo = 12;
  std::vector<std::string> none;
  // The mixed-case word is found here although FindCommand refuses lower case, so the upper-casing
  // is done on the way to the lookup. EXITEVENTS shows that a longer word does not match by its
  // beginning.
  EXPECT_TRUE(ExecuteTriggerCommand(f.Ctx(), run, "exitEvent", none));
  EXPECT_FALSE(ExecuteTriggerCommand(f.Ctx(), run, "EXITEVENTS", none));
  EXPECT_FALSE(ExecuteTriggerCommand(f.Ctx(), run, "CANCEL", none)) << "only EXITEVENT is true";
  EXPECT_TRUE(run.Cancelled);
  EXPECT_FALSE(ExecuteTriggerCommand(f.Ctx(), run, "END", none));
  EXPECT_TRUE(f.Ctx().Run.QuitRequested);
  EXPECT_EQ(f.Ctx().Interpreter.CurrentEventLine, 12);
  EXPECT_FALSE(f.Ctx().Run.TriggerRunning);
}

TEST(CommandExecutor, AMissingArgumentIsAFault) {
  InterpreterFixture f;
  f.L(1) = "1";
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  f.RunLines({"CNTOPS L1", "SETCNT L2, after"});  // below CNTOPS's least count: unpadded
  // L2 is still empty because the fault ended the event before its second line ran.
  EXPECT_EQ(f.L(2), "");
  EXPECT_NE(f.BoxTexts().at(0).find("9 - Subscript out of range"), std::string::npos);
}

// A short list arrives unpadded: what it does not give reads as "". The list is exactly as
// long as its storage, so a read past it is a fault the sanitizers report.
TEST(CommandExecutor, ArgumentsTheLineDidNotGiveReadAsEmpty) {
  InterpreterFixture f;
  EventRun run;
  std::vector<std::string> params{"first", "second"};
  ASSERT_EQ(params.capacity(), params.size());
  CommandCall call{f.Ctx(), run, params, "SETCNT"};
  const std::pair<size_t, const char*> cases[] = {{0, ""}, {1, "first"}, {2, "second"}, {3, ""}, {12, ""}};
  // Positions count from 1, so 1 gives "first", while 0 and anything past the second argument give
  // the empty string.
  for (const auto& [n, value] : cases) EXPECT_EQ(call.ArgOr(n), value) << n;
  EXPECT_EQ(&call.Arg(2), &params[1]);
}

}  // namespace
}  // namespace velna::runtime
