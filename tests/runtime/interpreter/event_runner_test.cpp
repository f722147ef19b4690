/*
 * Runs small scripts through the event runner and reads back which lines were executed. Most
 * scripts append marks to local counter 9, so its final text is the trace of the run in order;
 * script errors are seen in the log lines and message boxes, and runtime faults in a box that the
 * test answers with Retry or Cancel. The tests follow a run from finding the event by name or
 * number, through reading lines, skipping IF branches and jumping to labels, to the state left at
 * its end. Boxes must be announced before the run that shows them.
 */
#include "runtime/interpreter/event_runner.h"

#include <gtest/gtest.h>

#include "platform/sys/program_end.h"
#include "tests/runtime/interpreter/interpreter_fixture.h"

namespace velna::runtime {
namespace {

using testing::InterpreterFixture;

// Lines that record what ran: each appends its mark to local counter 9.
std::string Mark(std::string_view m) { return "SETCNT L9, %L9" + std::string(m); }

// IF blocks nested `depth` deep: block d runs "a<d>" (and block d + 1) when L1 > d - 1, else
// "c<d>" when L2 = d, else "b<d>".
std::string NestedBlocks(int depth) {
  // For depth 2 the script reads: IF L1 > 0, a1, IF L1 > 1, a2, ELSEIF L2 = 2, c2, ELSE, b2,
  // ENDIF, ELSEIF L2 = 1, c1, ELSE, b1, ENDIF, and the closing mark.
  std::string s;
  auto line = [&](int indent, const std::string& text) {
    s += std::string(static_cast<size_t>(indent), ' ') + text + "\r\n";
  };
  for (int d = 1; d <= depth; ++d) {
    line(d - 1, "IF GETCNT(L1) > " + std::to_string(d - 1) + " THEN");
    line(d, Mark("a" + std::to_string(d)));
  }
  // Blocks are closed from the innermost outwards, so that each ELSEIF and ELSE belongs to the IF
  // of the same number.
  for (int d = depth; d >= 1; --d) {
    line(d - 1, "ELSEIF GETCNT(L2) = " + std::to_string(d) + " THEN");
    line(d, Mark("c" + std::to_string(d)));
    line(d - 1, "ELSE");
    line(d, Mark("b" + std::to_string(d)));
    line(d - 1, "ENDIF");
  }
  // The full stop is outside all blocks: it appears only if the run got past the outermost ENDIF.
  s += Mark(".");
  return s;
}

TEST(EventRunner, NestedBlocksTenDeep) {
  for (int n = 0; n <= 10; ++n) {
    // With L2 at 0 no ELSEIF can hold and the first false block falls to its ELSE; with n + 1
    // exactly that block's ELSEIF holds. For L1 = 2 the results are "a1a2b3." and "a1a2c3.".
    for (int m : {0, n + 1}) {
      SCOPED_TRACE(::testing::Message() << "L1 " << n << ", L2 " << m);
      InterpreterFixture f;
      f.L(1) = std::to_string(n);
      f.L(2) = std::to_string(m);
      f.MapEvent("deep", NestedBlocks(10));
      EXPECT_TRUE(f.Run("deep"));
      std::string want;
      for (int d = 1; d <= n; ++d) want += "a" + std::to_string(d);
      // At n = 10 every IF holds and no other branch may run; L2 = 11 then matches no block.
      if (n < 10) want += (m == n + 1 ? "c" : "b") + std::to_string(n + 1);
      EXPECT_EQ(f.L(9), want + ".");
      EXPECT_TRUE(f.h.boxes.Shown().empty());
    }
  }
}

TEST(EventRunner, IfElseIfElseRunsOneBranch) {
  // An empty counter equals neither 1 nor 2, so it ends in the ELSE without an error.
  const struct {
    const char* l1;
    const char* want;
  } cases[] = {{"1", "one."}, {"2", "two."}, {"3", "other."}, {"", "other."}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.l1);
    InterpreterFixture f;
    f.L(1) = k.l1;
    EXPECT_TRUE(f.RunLines({"IF GETCNT(L1) = 1 THEN", Mark("one"), "ELSEIF GETCNT(L1) = 2 THEN",
                            Mark("two"), "ELSE", Mark("other"), "ENDIF", Mark(".")}));
    EXPECT_EQ(f.L(9), k.want);
  }
}

TEST(EventRunner, ALowerCaseElseIfEndsTheSkip) {
  InterpreterFixture f;
  // The first condition is false, so the skip itself has to recognise the lower-case word;
  // otherwise nothing would be marked.
  EXPECT_TRUE(f.RunLines({"IF GETA() = B THEN", Mark("no"), "elseif GETA() = A THEN", Mark("yes"), "ENDIF"}));
  EXPECT_EQ(f.L(9), "yes");
}

// After a branch ran, the pass over the rest of its block meets the end of the script.
TEST(EventRunner, ATakenBranchWithoutEndIfEndsTheEventQuietly) {
  for (const char* tail : {"", "\r\n"}) {
    SCOPED_TRACE(::testing::Message() << "line break at the end: " << (*tail != 0));
    InterpreterFixture f;
    f.MapEvent("e", InterpreterFixture::Script({"IF GETA() = A THEN", Mark("x"), "ELSE", Mark("y")}) + tail);
    EXPECT_TRUE(f.Run("e"));
    EXPECT_EQ(f.L(9), "x");
    EXPECT_TRUE(f.h.boxes.Shown().empty());
  }
}

TEST(EventRunner, SkipsPassOverWholeNestedBlocks) {
  InterpreterFixture f;
  f.L(1) = "0";
  // The skip from the false outer IF must count the inner IF and ENDIF, or it would stop at the
  // inner ELSE. It stops at the outer ELSEIF, which holds; there the inner IF fails, its ELSEIF
  // marks y, and the outer ELSE is passed over because a branch has run.
  f.RunLines({"IF GETCNT(L1) = 1 THEN",      // false
              "  IF GETCNT(L1) = 0 THEN",    // inside the skipped branch
              Mark("inner-if"), "  ELSE", Mark("inner-else"), "  ENDIF",
              Mark("outer-if"),
              "ELSEIF GETCNT(L1) = 0 THEN",
              "  IF GETCNT(L1) = 7 THEN", Mark("x"), "  ELSEIF GETA() = A THEN", Mark("y"),
              "  ENDIF",
              "ELSE", Mark("outer-else"),
              "ENDIF", Mark(".")});
  EXPECT_EQ(f.L(9), "y.");
}

TEST(EventRunner, BlockWordsMustStandAlone) {
  InterpreterFixture f;
  f.L(1) = "0";
  // "ELSE now" is not found by the skip, so its branch never runs.
  f.RunLines({"IF GETCNT(L1) = 1 THEN", Mark("if"), "ELSE now", Mark("else"), "ENDIF", Mark(".")});
  EXPECT_EQ(f.L(9), ".");
  // "ENDIF x" ends no skip (though it closes the block for the depths): the event ends.
  f.L(9).clear();
  f.MapEvent("e", InterpreterFixture::Script({"IF GETCNT(L1) = 1 THEN", Mark("a"), "ENDIF x",
                                              Mark("b"), "ENDIF", Mark("c")}));
  // Running out of lines during a skip is not a failure: the result stays true although nothing
  // was marked.
  EXPECT_TRUE(f.Run("e"));
  EXPECT_EQ(f.L(9), "");
}

TEST(EventRunner, CommentsAndBlankLinesNeitherRunNorNest) {
  InterpreterFixture f;
  // If the commented IF were read, its false condition would skip the marks after it. If the
  // commented ENDIF counted, the real one would be a stray that takes the depth below 0.
  f.RunLines({"'IF GETA() = B THEN", "", "   ", "' SETCNT L9, comment", Mark("a"),
              "IF GETA() = A THEN", "'ENDIF", Mark("b"), "ENDIF", Mark(".")});
  EXPECT_EQ(f.L(9), "ab.");
}

TEST(EventRunner, AFalseIfWithoutEndIfEndsTheEvent) {
  InterpreterFixture f;
  EXPECT_TRUE(f.RunLines({Mark("a"), "IF GETA() = B THEN", Mark("b")}));
  EXPECT_EQ(f.L(9), "a");
  EXPECT_TRUE(f.h.boxes.Shown().empty());
}

TEST(EventRunner, LastLineWithAndWithoutLineBreak) {
  // The last line must run whether or not a line break follows it, and a trailing break must not
  // add a line that does anything.
  for (const char* tail : {"", "\r\n"}) {
    InterpreterFixture f;
    f.MapEvent("e", InterpreterFixture::Script({Mark("a"), Mark("b")}) + tail);
    EXPECT_TRUE(f.Run("e"));
    EXPECT_EQ(f.L(9), "ab");
  }
}

TEST(EventRunner, PutCntStoresTheFunctionsValue) {
  InterpreterFixture f;
  f.Ctx().Game.PlayerRecords[0].Level = 7;
  f.P(1) = "3";
  // Two of the four lines are refused and logged: %L1, because a counter must be named and not
  // substituted, and L40, because local counters end at 31. The other two store the level 7 in L3
  // and the text of P1 in P300.
  f.ExpectBoxes(2);
  f.RunLines({"PUTCNT LV() = L3", "PUTCNT GETCNT(P1) = P300", "PUTCNT GETA() = %L1",
              "PUTCNT LV() = L40"});
  EXPECT_EQ(f.L(3), "7");
  EXPECT_EQ(f.P(300), "3");
  EXPECT_EQ(f.L(1), "") << "the counter reference is not substituted";
  auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("카운터 이름은 문자가 올 수 없습니다 : %L1"), std::string::npos);
  EXPECT_NE(lines.back().find("지역카운터는 0~31 사이의 값이어야 합니다 : 40"), std::string::npos);
}

TEST(EventRunner, ExitEventAndCancel) {
  InterpreterFixture f;
  // EXITEVENT, here in lower case, leaves the whole event from two blocks deep, not just the inner
  // block, and the result is still true.
  EXPECT_TRUE(f.RunLines({Mark("a"), "IF GETA() = A THEN", "  IF GETA() = A THEN", "exitevent",
                          "  ENDIF", "ENDIF", Mark("b")}));
  EXPECT_EQ(f.L(9), "a");
  f.L(9).clear();
  f.MapEvent("c", InterpreterFixture::Script({"CANCEL", Mark("after")}));
  EXPECT_FALSE(f.Run("c")) << "CANCEL changes only the result";
  EXPECT_EQ(f.L(9), "after");
}

TEST(EventRunner, WordsThatAreNoCommandPassSilently) {
  InterpreterFixture f;
  // An unknown word does nothing and logs nothing. The run then walks through the stray ELSE and
  // ELSEIF as if they were plain lines and reaches the second mark.
  EXPECT_TRUE(f.RunLines({"FLY away", Mark("a"), "ELSE", "ELSEIF GETA() = A THEN", Mark("b")}));
  EXPECT_EQ(f.L(9), "ab") << "ELSE and ELSEIF where no branch ran are not reported";
  EXPECT_TRUE(f.h.boxes.Shown().empty());
}

TEST(EventRunner, FindingTheEvent) {
  InterpreterFixture f;
  f.MapEvent("3", Mark("map3"));
  f.MapEvent("Both", Mark("map-both"));
  // Public events are numbered in the order they are added: p0, p1 and p2 are 0 to 2, and "both"
  // becomes 3.
  for (const char* n : {"p0", "p1", "p2"}) f.PublicEvent(n, Mark(n));
  f.PublicEvent("both", Mark("public-both"));
  // A numeric name is taken as a public event's index before any name is compared, and blanks
  // around it do not matter, as the next call shows. L9 collects the four results in the order of
  // the calls.
  EXPECT_TRUE(f.Run("3"));
  EXPECT_TRUE(f.Run(" 1 "));
  EXPECT_TRUE(f.Run("bOTH")) << "names compare without case, the map's events first";
  EXPECT_TRUE(f.Run("P0"));
  EXPECT_EQ(f.L(9), "public-bothp1map-bothp0") << "\"3\" is public event 3, not the map's \"3\"";
}

TEST(EventRunner, EmptyAndUnknownNames) {
  InterpreterFixture f;
  f.Ctx().Interpreter.CurrentEventName = "before";
  // An empty or blank name means there is no event: the result is false, with no box. An unknown
  // name is false too, but it shows a runtime error.
  EXPECT_FALSE(f.Run(""));
  EXPECT_FALSE(f.Run("   "));
  EXPECT_TRUE(f.h.boxes.Shown().empty());
  EXPECT_EQ(f.Ctx().Interpreter.CurrentEventName, "before");
  f.Ctx().Run.Paused = true;
  f.ExpectBoxes(1);
  EXPECT_FALSE(f.Run("ghost"));
  EXPECT_EQ(f.BoxTexts().back(), "런타임 오류 :\r\n\r\n이벤트가 없습니다 - ghost");
  EXPECT_EQ(f.h.boxes.Shown().back().title, "Kestrovane Games Velna Runtime");
  EXPECT_TRUE(f.Ctx().Run.Paused) << "the end-of-run steps do not run";
  // A name that is not found leaves the current event name as it was.
  EXPECT_EQ(f.Ctx().Interpreter.CurrentEventName, "before");
}

TEST(EventRunner, AnEmptyScriptRunsItsEndOfRun) {
  InterpreterFixture f;
  f.MapEvent("empty", "");
  f.Ctx().Run.Paused = true;
  EXPECT_TRUE(f.Run("empty"));
  EXPECT_TRUE(f.Ctx().Run.Paused) << "paused when it began: kept";
  // This event leaves itself paused, so the end of the run has to put back the state from before
  // it. The event above began paused and keeps that for the same reason.
  f.MapEvent("pauses", "PAUSE");
  f.Ctx().Run.Paused = false;
  EXPECT_TRUE(f.Run("pauses"));
  EXPECT_FALSE(f.Ctx().Run.Paused) << "a pause the event set ends with it";
  // The name of the last event stays set after its run has ended.
  EXPECT_EQ(f.Ctx().Interpreter.CurrentEventName, "pauses");
}

TEST(EventRunner, APublicNumberOutsideTheTableFaultsAndRunsNothing) {
  InterpreterFixture f;
  f.PublicEvent("only", Mark("x"));
  // The table holds one public event, so index 5 raises a fault inside the runner, with number 9,
  // and not the message for a missing event. After Retry the run counts as done and the result is
  // true.
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  EXPECT_TRUE(f.Run("5"));
  EXPECT_EQ(f.L(9), "");
  ASSERT_EQ(f.BoxTexts().size(), 1u);
  EXPECT_TRUE(f.BoxTexts()[0].starts_with("에러 : RunEvent()\r\n\r\n9 - "));
  // The current name is already set when the fault comes, unlike for an unknown name.
  EXPECT_EQ(f.Ctx().Interpreter.CurrentEventName, "5");
}

TEST(EventRunner, LabelsAndGoto) {
  InterpreterFixture f;
  f.L(1) = "0";
  // L1 is 1, 2 and 3 at the first three tests, and each jumps back out of the open IF block; at 4
  // the run goes on. That makes four marks and a final value of 4.
  f.RunLines({"; top", Mark("t"), "CNTOPS L1, +1", "IF GETCNT(L1) < 4 THEN", "GOTO top", "ENDIF",
              Mark(".")});
  EXPECT_EQ(f.L(9), "tttt.");
  EXPECT_EQ(f.L(1), "4");
}

TEST(EventRunner, GotoALabelOnTheFirstLine) {
  InterpreterFixture f;
  f.L(1) = "0";
  f.RunLines({"; again", "CNTOPS L1, +1", "IF GETCNT(L1) < 3 THEN", "GOTO again", "ENDIF"});
  EXPECT_EQ(f.L(1), "3");
}

TEST(EventRunner, LineNumbersAfterAJumpAreThoseOfTheFirstReading) {
  InterpreterFixture f;
  f.L(1) = "0";
  f.ExpectBoxes(2);
  f.RunLines({Mark("x"),                   // 0
              "; loop",                    // 1
              "CNTOPS L1, +1",             // 2
              "IF GETCNT(L1) = 2 THEN",    // 3
              "  SETCNT L40, x",           // 4: logs its line
              "ENDIF",                     // 5
              "IF GETCNT(L1) < 3 THEN",    // 6
              "  GOTO loop",               // 7
              "ENDIF",                     // 8
              "SETCNT P600, x"});          // 9
  auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("[t,4] ")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("[t,9] ")) << lines[1];
}

TEST(EventRunner, LabelsRegisterOnceAndMatchCaseSensitively) {
  InterpreterFixture f;
  f.L(1) = "0";
  f.ExpectBoxes(2);
  // A label is known only once its line has been read, so the first GOTO is logged and the run
  // goes on. After x and y, "GOTO twice" returns to the first of the two labels and marks x again;
  // had the second replaced it, the run would circle there and mark y without end. The upper-case
  // name matches no label and is logged.
  f.RunLines({"GOTO later",  // not registered yet
              "; twice", Mark("x"), "CNTOPS L1, +1", "IF GETCNT(L1) = 1 THEN", "; twice",
              Mark("y"), "GOTO twice", "ENDIF", "GOTO TWICE", "; later"});
  EXPECT_EQ(f.L(9), "xyx");
  auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("지정한 레이블이 없습니다 : later"), std::string::npos);
  EXPECT_NE(lines[1].find("지정한 레이블이 없습니다 : TWICE"), std::string::npos);
}

TEST(EventRunner, TheRunOwnsItsScript) {
  InterpreterFixture f;
  f.MapEvent("e", InterpreterFixture::Script({Mark("a"), Mark("b"), Mark("c")}));
  int reads = 0;
  // The hook is called as lines are read, which lets a test change the world in the middle of a
  // run.
  f.Ctx().Interpreter.OnLineRead = [&](RuntimeContext& ctx) {
    if (++reads == 2) {
      // As a map change would: the map's events are replaced under the running event.
      ctx.Map.BackupLocalEvents.assign(1, EventRecord{"e", "", "END"});
    }
  };
  EXPECT_TRUE(f.Run("e"));
  // All three marks appear although the event's record was replaced at the second line, so a run
  // may not read its text from the map's table as it goes.
  EXPECT_EQ(f.L(9), "abc");
}

// Only CR LF ends a line: a line that ends in a lone CR runs back to the line feed before it,
// and an LF alone is text. Every run of the same text reads it the same way, parsed or not.
TEST(EventRunner, LineEndsReadTheSameOnEveryRun) {
  // In the "lone CR" row the first line sets L9 to "a". The second runs from the start of the text
  // to the second CR; its argument, up to the next comma, is "%L9a\rSETCNT L9" and gives
  // "aa\rSETCNT L9". The third starts there too and puts that text in once more.
  const struct {
    const char* name;
    const char* script;
    const char* l9;
    std::vector<std::string> logs;  // the line numbers the log lines start with
  } cases[] = {
      {"CR LF", "SETCNT L9, %L9a\r\nSETCNT L40, x\r\nSETCNT L9, %L9b", "ab", {"[t,1] "}},
      {"LF", "SETCNT L9, %L9a\nSETCNT L40, x\nSETCNT L9, %L9b", "a\nSETCNT L40", {}},
      {"lone CR", "SETCNT L9, %L9a\rSETCNT L9, %L9b\rSETCNT L9, %L9c",
       "aa\rSETCNT L9a\rSETCNT L9", {}},
      {"lone CR, logged", "SETCNT L40, x\rSETCNT L9, %L9a\r\nSETCNT L41, y", "",
       {"[t,0] ", "[t,1] ", "[t,2] "}},
      {"mixed",
       "SETCNT L9, %L9a\rSETCNT L9, %L9b\r\nSETCNT L40, x\nSETCNT L9, %L9c\r\n\r\n"
       "SETCNT L9, %L9d\r\n",
       "aa\rSETCNT L9d", {"[t,2] "}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    InterpreterFixture f;
    f.MapEvent("t", k.script);
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run);
      // The scripts append to L9, so it is emptied to compare each run by itself.
      f.L(9).clear();
      f.ExpectBoxes(static_cast<int>(k.logs.size()));
      EXPECT_TRUE(f.Run("t"));
      EXPECT_EQ(f.L(9), k.l9);
      auto lines = f.LogLines();
      ASSERT_EQ(lines.size(), k.logs.size() * static_cast<size_t>(run));
      // The log file keeps the lines of the earlier run, so only the newest ones are compared.
      for (size_t i = 0; i < k.logs.size(); ++i) {
        const std::string& line = lines[lines.size() - k.logs.size() + i];
        EXPECT_TRUE(line.starts_with(k.logs[i])) << line;
      }
    }
  }
}

TEST(EventRunner, ARunAgainKeepsLineNumbersAndJumps) {
  InterpreterFixture f;
  f.MapEvent("t", InterpreterFixture::Script({"; loop", "CNTOPS L1, +1", "IF GETCNT(L1) = 2 THEN",
                                              "  SETCNT L40, x", "ENDIF", "IF GETCNT(L1) < 3 THEN",
                                              "  GOTO loop", "ENDIF", Mark("."), "SETCNT P600, x"}));
  for (int run = 1; run <= 3; ++run) {
    f.L(1) = "0";
    f.ExpectBoxes(2);
    EXPECT_TRUE(f.Run("t"));
    EXPECT_EQ(f.L(1), "3");
    auto lines = f.LogLines();
    ASSERT_EQ(lines.size(), 2u * static_cast<size_t>(run));
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("[t,3] ")) << lines[lines.size() - 2];
    EXPECT_TRUE(lines.back().starts_with("[t,9] ")) << lines.back();
  }
  // L9 is not cleared between runs, so each run adds one full stop.
  EXPECT_EQ(f.L(9), "...");
}

TEST(EventRunner, AnEventEditedBetweenRunsRunsItsNewText) {
  InterpreterFixture f;
  // The script is later replaced by plain assignment, with no call that tells the runner. Each run
  // has to notice for itself that the text differs from the one it ran before.
  f.MapEvent("e", Mark("a"));
  f.PublicEvent("p", Mark("p"));
  EXPECT_TRUE(f.Run("e"));
  // The same size, another text; then a longer one.
  f.Ctx().Map.BackupLocalEvents[0].Script = Mark("b");
  // Mark("a") and Mark("b") are equally long, so comparing sizes would not be enough to see the
  // change.
  EXPECT_TRUE(f.Run("e"));
  f.Ctx().Map.BackupLocalEvents[0].Script = InterpreterFixture::Script({Mark("c"), Mark("d")});
  EXPECT_TRUE(f.Run("e"));
  EXPECT_TRUE(f.Run("0")) << "public event 0 is not the map's event 0";
  // A new map brings other events under the same numbers.
  f.Ctx().Map.BackupLocalEvents.assign(1, EventRecord{"e", "", Mark("e")});
  EXPECT_TRUE(f.Run("e"));
  EXPECT_EQ(f.L(9), "abcdpe");
}

TEST(EventRunner, ANestedRunOfTheSameEventReadsOnUnderTheOuterRun) {
  InterpreterFixture f;
  // L1 counts the runs: the outer one makes it 1 and starts the second, that makes it 2 and starts
  // the third, and that makes it 3 and starts none. Each run still has its forty marks to read
  // after the LINKTO returns.
  std::vector<std::string> lines = {"CNTOPS L1, +1", "IF GETCNT(L1) < 3 THEN", "  LINKTO r",
                                    "ENDIF"};
  std::string want;
  for (int i = 0; i < 40; ++i) {
    const std::string m(1, static_cast<char>('a' + i % 26));
    lines.push_back(Mark(m));
    want += m;
  }
  std::string script;
  for (const auto& l : lines) script += l + "\r\n";
  f.MapEvent("r", script);
  f.L(1) = "0";
  EXPECT_TRUE(f.Run("r"));
  // The innermost run writes its marks first. Each run must keep its own reading place, or the
  // outer ones would miss or repeat marks.
  EXPECT_EQ(f.L(9), want + want + want);
}

TEST(EventRunner, KeyWaitsAndPauseAtTheEnd) {
  InterpreterFixture f;
  // A value other than the one expected afterwards shows that the run really resets the key.
  f.Ctx().Run.LastKeyDown = 30;
  f.RunLines({"SLEEP 0"});
  EXPECT_TRUE(f.Ctx().Run.WaitKeyRelease);
  EXPECT_EQ(f.Ctx().Run.LastKeyDown, 999);
}

TEST(EventRunner, EndStopsBeforeTheNextLine) {
  InterpreterFixture f;
  EXPECT_TRUE(f.RunLines({Mark("a"), "END", Mark("b")}));
  EXPECT_EQ(f.L(9), "a");
  // END only asks for the program to quit; this run stops before its next line and returns
  // normally, without an exception.
  EXPECT_TRUE(f.Ctx().Run.QuitRequested);
}

TEST(EventRunnerFaults, RetryAfterAFaultInACommandEndsTheEvent) {
  InterpreterFixture f;
  f.L(1) = "10";
  // Retry does not repeat the command that failed: the event ends there, its result is true and
  // the game goes on.
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  EXPECT_TRUE(f.RunLines({Mark("a"), "CNTOPS L1, /0", Mark("b")}));
  EXPECT_EQ(f.L(9), "a");
  // The fault comes before the result is stored, so the counter keeps its old value.
  EXPECT_EQ(f.L(1), "10");
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  const auto& box = f.h.boxes.Shown()[0];
  EXPECT_TRUE(box.text.starts_with("에러 : RunEvent()\r\n\r\n11 - Division by zero\r\n\r\n"));
  EXPECT_TRUE(box.text.ends_with(
      "\r\n\r\n[재시도] 를 선택하면 게임을 계속 진행하실 수 있습니다.\r\n"
      "[취소] 를 선택하면 이대로 게임을 끝냅니다. 저장하지 않은 정보는 손실됩니다."));
  EXPECT_EQ(box.title, "Kestrovane Games Velna Runtime");
  EXPECT_EQ(box.icon, ui::MsgIcon::Critical);
  EXPECT_EQ(box.buttons, ui::MsgButtons::RetryCancel);
  // The flags for a running event and an open box must be cleared on this way out as well.
  EXPECT_FALSE(f.Ctx().Run.TriggerRunning);
  EXPECT_FALSE(f.Ctx().Run.ModalSuspend);
}

TEST(EventRunnerFaults, RetryAfterAFaultInAConditionTakesTheBranch) {
  InterpreterFixture f;
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  // A fault while a condition is evaluated counts as true after Retry, for IF and ELSEIF alike.
  // The first block marks "if" and passes over its ELSE; in the second the IF is simply false, and
  // the ELSEIF faults and is taken. Each fault asks with its own box.
  f.RunLines({"IF LV() = THEN", Mark("if"), "ELSE", Mark("else"), "ENDIF",
              "IF GETA() = B THEN", Mark("no"), "ELSEIF LV() > x THEN", Mark("elseif"), "ENDIF",
              Mark(".")});
  EXPECT_EQ(f.L(9), "ifelseif.");
  EXPECT_EQ(f.h.boxes.Shown().size(), 2u);
}

TEST(EventRunnerFaults, CancelEndsTheProgramThroughTheShutdownPath) {
  InterpreterFixture f;
  f.h.boxes.Expect(ui::MsgAnswer::Cancel);
  f.MapEvent("e", InterpreterFixture::Script({"RND L1, x", Mark("b")}));
  // Cancel leaves the run as an exception that carries the end of the program up through the
  // callers, so the line after the fault is never reached.
  EXPECT_THROW(f.Run("e"), sys::ProgramEnd);
  EXPECT_EQ(f.L(9), "");
  // The suspend flag is cleared even though the box is left by an exception.
  EXPECT_FALSE(f.Ctx().Run.ModalSuspend);
}

TEST(EventRunnerFaults, DepthsOutsideTheTablesEndTheEvent) {
  InterpreterFixture f;
  std::string deep;
  // None of the 256 blocks is closed, so the depth runs off the table before the mark is reached,
  // and a single fault ends the event.
  for (int d = 0; d < 256; ++d) deep += "IF GETA() = A THEN\r\n";
  deep += Mark("deepest");
  f.MapEvent("deep", deep);
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  EXPECT_TRUE(f.Run("deep"));
  EXPECT_EQ(f.L(9), "");
  EXPECT_EQ(f.h.boxes.Shown().size(), 1u);

  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  f.RunLines({Mark("a"), "ENDIF", Mark("b")});
  EXPECT_EQ(f.L(9), "a") << "a stray ENDIF takes the depth below 0";
  // Both parts share one fixture, so the count includes the box of the first.
  EXPECT_EQ(f.h.boxes.Shown().size(), 2u);
}

TEST(RunEventWithParams, HooksByNumberOrName) {
  InterpreterFixture f;
  f.MapEvent("a", Mark("map-a"));
  // The hook has parameters that stay unset, and %10 must be read as the tenth: taken as %1 and a
  // 0 it would give "a0".
  f.MapEvent("hook", "SETCNT L9, %L9map-hook:%1:%2:%10");
  f.PublicEvent("p0", "SETCNT L9, %L9p0:%1:%2");
  f.PublicEvent("p1", Mark("p1"));
  f.PublicEvent("veto", "CANCEL");
  // A hook has a say only if it runs: -1, a true last argument and a name that no event has all
  // give true, with no box. For the unknown name this differs from running it directly, which
  // reports an error and gives false.
  EXPECT_TRUE(RunEventWithParams(f.Ctx(), "-1", {"x"}, "", "", false)) << "no hook";
  EXPECT_TRUE(RunEventWithParams(f.Ctx(), "0", {"x"}, "", "", true)) << "skipped";
  EXPECT_TRUE(RunEventWithParams(f.Ctx(), "nobody", {}, "", "", false));
  EXPECT_EQ(f.L(9), "");
  // The map's first event is number 0 in its own table, but a numeric hook does not look there.
  EXPECT_TRUE(RunEventWithParams(f.Ctx(), "0", {"a", "b"}, "", "", false));
  EXPECT_EQ(f.L(9), "p0:a:b") << "a number is a public event";
  f.L(9).clear();
  // Found by name at index 1 of the map's events: it runs from there, never as public 1.
  EXPECT_TRUE(RunEventWithParams(f.Ctx(), "hook", {"a"}, "", "", false));
  EXPECT_EQ(f.L(9), "map-hook:a::");
  // A false result comes from the hook's own CANCEL.
  EXPECT_FALSE(RunEventWithParams(f.Ctx(), "veto", {}, "", "", false));
}

}  // namespace
}  // namespace velna::runtime

namespace velna::runtime {
namespace {

// An event that loops without a wait never reaches a pump; a termination signal still ends
// the program from inside it, soon, as the quit command would.
TEST(EventRunner, ATerminationSignalEndsAnEventThatLoopsWithoutAWait) {
  // Each row is a script that never ends by itself. In the nested row L2 goes back to 0 each time
  // round, and "n" then starts itself until L2 is 100, so about a hundred runs are open at once.
  const struct {
    const char* name;
    std::vector<std::string_view> lines;
    int signal_at;  // the line read when the signal comes
    std::vector<std::string_view> nested = {};  // the event "n"
    size_t p0_bytes = 0;                         // the text in P0
    int most_after = 20;                         // lines read after the signal
  } cases[] = {
      {"a label and GOTO", {"; L", "CNTOPS L1, +1", "GOTO L"}, 5000},
      {"a loop inside a block", {"; L", "IF GETCNT(L1) > -1 THEN", "  CNTOPS L1, +1", "  GOTO L", "ENDIF"}, 5000},
      {"a loop that saves", {"; L", "CNTOPS L1, +1", "SAVEGAME 1", "GOTO L"}, 30},
      // Every run of the nest reads a few lines only; the lines of all of them are counted.
      {"a loop of nested runs", {"; L", "SETCNT L2, 0", "LINKTO n", "GOTO L"}, 5000,
       {"IF GETCNT(L2) < 100 THEN", "  CNTOPS L2, +1", "  LINKTO n", "ENDIF"}},
      // A line that puts in a megabyte takes as long as many: the signal is looked for at once.
      {"a loop of long lines", {"; L", "SETCNT L2, %P0", "GOTO L"}, 32, {}, kMaxArgumentBytes, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InterpreterFixture f;
    f.L(1) = "0";
    f.P(0) = std::string(c.p0_bytes, 'x');
    f.MakeMap(20, 15);
    f.Ctx().Map.CurrentMapName = "town.map";
    std::string script;
    for (std::string_view line : c.lines) script += std::string(line) + "\r\n";
    f.MapEvent("t", script);
    std::string nested;
    for (std::string_view line : c.nested) nested += std::string(line) + "\r\n";
    f.MapEvent("n", nested);
    int reads = 0;
    // The hook belongs to the context, not to one run, so it counts the lines of nested runs
    // together with those of the outer one.
    f.Ctx().Interpreter.OnLineRead = [&](RuntimeContext&) {
      if (++reads == c.signal_at) f.h.termination.Request();
      // The loop is not ended: only the signal may end it.
      if (reads > 100000) throw std::runtime_error("the loop ran on after the signal");
    };
    try {
      f.Run("t");
      ADD_FAILURE() << "the event ended by itself";
    } catch (const sys::ProgramEnd& end) {
      EXPECT_EQ(end.ExitCode(), 0);
    }
    EXPECT_TRUE(f.Ctx().Run.QuitRequested);
    // A bound above 0 allows the runner to look for the signal only every so many lines; the row
    // with long lines allows no further line at all.
    EXPECT_LE(reads - c.signal_at, c.most_after) << "a few lines at most after the signal";
    // The end of the program must pass through all open runs without being taken for a script
    // fault, which would show a box.
    EXPECT_TRUE(f.h.boxes.Shown().empty());
  }
}

}  // namespace
}  // namespace velna::runtime
