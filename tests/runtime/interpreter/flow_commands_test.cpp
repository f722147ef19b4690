// LINKTO, PAUSE and SLEEP; EXITEVENT, CANCEL, END, labels and GOTO are run by the runner's
// tests.
#include <gtest/gtest.h>

#include "platform/input/dik_codes.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/world/main_loop.h"
#include "tests/runtime/interpreter/interpreter_fixture.h"

namespace velna::runtime {
namespace {

using testing::InterpreterFixture;

// The inner event runs twice and appends to L8 each time: "i" from the first link, "io" after the
// outer event's own line, "ioi" after the second link. L9 keeps what the second run wrote, where
// %10 has to be read as the tenth argument, "ten", and not as %1 followed by a 0.
TEST(LinkTo, RunsANestedEventWithItsArgumentsAsParameters) {
  InterpreterFixture f;
  f.MapEvent("inner", "SETCNT L9, [%1|%2|%10]\r\n; top\r\nSETCNT L8, %L8i");
  f.MapEvent("outer", InterpreterFixture::Script({"; top", "LINKTO inner, a, b", "SETCNT L8, %L8o",
                                                  "LINKTO inner, 1, 2, 3, 4, 5, 6, 7, 8, 9, ten, eleven"}));
  EXPECT_TRUE(f.Run("outer"));
  EXPECT_EQ(f.L(9), "[1|2|ten]");
  EXPECT_EQ(f.L(8), "ioi") << "each run has its own labels";
  EXPECT_EQ(f.Ctx().Interpreter.CurrentEventName, "inner") << "the nested run's name stays";
}

// L99 is the outer event's mistake, made after the link has returned. The log entry therefore
// joins the inner event's name with the place of the outer event's second line, shown as 1.
TEST(LinkTo, TheNestedRunsNameStaysInLaterLogLines) {
  InterpreterFixture f;
  f.MapEvent("inner", "SETCNT L1, 1");
  f.MapEvent("outer", "LINKTO inner\r\nSETCNT L99, x");
  f.ExpectBoxes(1);
  f.Run("outer");
  auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("[inner,1] ")) << lines[0];
}

TEST(LinkTo, FindsByNameOnly) {
  InterpreterFixture f;
  f.MapEvent("7", "SETCNT L9, map7");
  // Eight public events make 3 a number that would exist if LINKTO took public event numbers. L9
  // still holding "map7" at the end shows that none of them ran.
  for (int i = 0; i < 8; ++i) f.PublicEvent("pub" + std::to_string(i), "SETCNT L9, public");
  f.ExpectBoxes(1);
  f.RunLines({"LINKTO 7", "LINKTO 3"});
  EXPECT_EQ(f.L(9), "map7") << "a map event named 7 runs from the map's table";
  auto lines = f.LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("지정한 이벤트가 없습니다 : 3"), std::string::npos)
      << "public event numbers cannot be linked to";
}

// L1 is counted before the link and L2 after it, so L1 gives the runs started and L2 the runs that
// got past their link. With a limit of N the results are N and N - 1: only the deepest run is cut
// off, and its callers go on. That is also why a single box is expected.
TEST(LinkTo, EndlessSelfLinkingIsAFaultOfTheDeepestRun) {
  InterpreterFixture f;
  f.L(1) = "0";
  f.MapEvent("self", "CNTOPS L1, +1\r\nLINKTO self\r\nCNTOPS L2, +1");
  f.L(2) = "0";
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  EXPECT_TRUE(f.Run("self"));
  EXPECT_EQ(f.L(1), std::to_string(kMaxEventNesting));
  EXPECT_EQ(f.L(2), std::to_string(kMaxEventNesting - 1)) << "the deepest run ended at the fault";
  EXPECT_EQ(f.Ctx().Interpreter.Nesting, 0);
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  EXPECT_NE(f.BoxTexts()[0].find("28 - Out of stack space"), std::string::npos);
}

TEST(Pause, OnlyTrueInCapitalsEndsAPause) {
  const struct {
    const char* line;
    bool paused;
  } cases[] = {{"PAUSE", true}, {"PAUSE FALSE", true}, {"PAUSE TRUE", false},
               {"PAUSE true", true}, {"PAUSE 0", true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    InterpreterFixture f;
    // Starts from the opposite of the expected state, so a PAUSE that changed nothing would fail
    // in each case.
    f.Ctx().Run.Paused = !k.paused;
    f.MapEvent("e", InterpreterFixture::Script({k.line, "PUTCNT GETA() = L1"}));
    // Observe the pause before the end of the run clears it.
    bool seen = false;
    // The hook overwrites seen at each line read, so the last read decides. The PUTCNT line is
    // there to give one more read after PAUSE has run.
    f.Ctx().Interpreter.OnLineRead = [&](RuntimeContext& ctx) { seen = ctx.Run.Paused; };
    f.Run("e");
    EXPECT_EQ(seen, k.paused);
  }
}

// The expected frame count comes from one frame per 45 ms: 1000 / 45 is 22 in whole numbers, and
// up to 24 are accepted for the frames at both ends. Each frame must bring exactly one contact
// check, because the script passes True.
TEST(Sleep, PassesInVirtualTimeDrawingFrames) {
  InterpreterFixture f;
  f.Ctx().Frame.NextFrameTick = 0;
  const int64_t start = f.h.clock.Peek();
  int frames = 0;
  int contact_checks = 0;
  f.Ctx().Calls.RenderFrame = [&](RuntimeContext&, bool skip_present) {
    EXPECT_TRUE(skip_present);
    ++frames;
  };
  f.Ctx().Calls.CheckCharacterContacts = [&](RuntimeContext& ctx) {
    EXPECT_TRUE(ctx.Run.Sleeping);
    EXPECT_TRUE(ctx.Run.InTriggerLoop);
    ++contact_checks;
    return true;
  };
  f.RunLines({"SLEEP 1000, True"});
  const int64_t slept = f.h.clock.Peek() - start;
  EXPECT_GE(slept, 1000);
  EXPECT_LE(slept, 1010);
  EXPECT_GE(frames, 1000 / 45);
  EXPECT_LE(frames, 1000 / 45 + 2);
  EXPECT_EQ(contact_checks, frames);
  EXPECT_FALSE(f.Ctx().Run.Sleeping);
  EXPECT_FALSE(f.Ctx().Run.InTriggerLoop);
  EXPECT_TRUE(f.Ctx().Run.WaitKeyRelease);
  for (const auto& p : f.h.window.pumps) EXPECT_LE(p.max_wait, kIdlePumpWaitMs) << "never sleeps past a due step";
  EXPECT_LE(f.h.window.present_ticks.size(), 1000u / 10 + 2) << "windows at most every 10 ms";
}

TEST(Sleep, ContactsOnlyWhenAskedAndNotPaused) {
  for (const char* line : {"SLEEP 200", "SLEEP 200, False", "SLEEP 200, 1"}) {
    SCOPED_TRACE(line);
    InterpreterFixture f;
    int checks = 0;
    f.Ctx().Calls.RenderFrame = [](RuntimeContext&, bool) {};
    f.Ctx().Calls.CheckCharacterContacts = [&](RuntimeContext&) { return ++checks > 0; };
    f.RunLines({line});
    // Of the three lines only "SLEEP 200, 1" ends with 1, so it alone is expected to check
    // contacts; a missing argument and False both leave them off.
    EXPECT_EQ(checks > 0, std::string(line).ends_with("1"));
  }
  InterpreterFixture f;
  int checks = 0;
  // Even with True as the argument, a paused game gets no contact checks during the wait.
  f.Ctx().Run.Paused = true;
  f.Ctx().Calls.RenderFrame = [](RuntimeContext&, bool) {};
  f.Ctx().Calls.CheckCharacterContacts = [&](RuntimeContext&) { return ++checks > 0; };
  f.RunLines({"SLEEP 200, True"});
  EXPECT_EQ(checks, 0);
}

// The key is already down when the script starts, so the wait ends before any virtual time passes
// and the clock must read exactly the same.
TEST(Sleep, TheMessageSkipKeyEndsItAtOnce) {
  InterpreterFixture f;
  f.Ctx().Game.GameInfo.Keys.Codes[14] = input::dik::LShift;
  f.h.window.keys.Acquire();
  f.h.window.keys.SetKey(input::dik::LShift, true);
  const int64_t start = f.h.clock.Peek();
  f.RunLines({"SLEEP 1000"});
  EXPECT_EQ(f.h.clock.Peek(), start);
  EXPECT_TRUE(f.Ctx().Run.WaitKeyRelease) << "the key wait is noted all the same";
}

TEST(Sleep, ZeroOrLessReturnsAtOnceAndQuitDoesNotEndIt) {
  InterpreterFixture f;
  const int64_t start = f.h.clock.Peek();
  f.RunLines({"SLEEP -5"});
  EXPECT_EQ(f.h.clock.Peek(), start);
  // Quit is requested from the first frame drawn, yet the full 300 ms must pass. The earlier start
  // value still serves here, since SLEEP -5 was just shown to take no time.
  f.Ctx().Calls.RenderFrame = [](RuntimeContext& ctx, bool) { ctx.Run.QuitRequested = true; };
  f.MapEvent("s", "SLEEP 300");
  f.Run("s");
  EXPECT_GE(f.h.clock.Peek() - start, 300);
}

// The contact check starts a second SLEEP while the first is still waiting. The inner wait must
// put back the flags it found instead of clearing them, or the outer one would lose Sleeping and
// InTriggerLoop halfway through.
TEST(Sleep, AWaitInsideAWaitKeepsTheOuterFlags) {
  InterpreterFixture f;
  f.MapEvent("touch", "SLEEP 50");
  bool nested = false;
  // Values set beforehand so that the end of the test can tell whether either SLEEP overwrote the
  // event wait.
  f.Ctx().Interpreter.Wait = {1, 9};
  f.Ctx().Calls.RenderFrame = [](RuntimeContext&, bool) {};
  f.Ctx().Calls.CheckCharacterContacts = [&](RuntimeContext& ctx) {
    // Runs the nested event at the first check only; later frames of the outer wait would
    // otherwise each start it again.
    if (!nested) {
      nested = true;
      RunEvent(ctx, "touch", {});
      EXPECT_TRUE(ctx.Run.Sleeping) << "the outer SLEEP still runs";
      EXPECT_TRUE(ctx.Run.InTriggerLoop);
    }
    return true;
  };
  f.RunLines({"SLEEP 200, True"});
  EXPECT_TRUE(nested);
  EXPECT_FALSE(f.Ctx().Run.Sleeping);
  EXPECT_FALSE(f.Ctx().Run.InTriggerLoop);
  EXPECT_EQ(f.Ctx().Interpreter.Wait.Mode, 1);
  EXPECT_EQ(f.Ctx().Interpreter.Wait.Character, 9);
}

// The fault ends the event, so the SETCNT after it never runs and L1 stays empty. Sleeping must
// not be left set by a wait that failed on its argument.
TEST(Sleep, ATimeThatIsNoNumberIsAFault) {
  InterpreterFixture f;
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  f.RunLines({"SLEEP soon", "SETCNT L1, after"});
  EXPECT_EQ(f.L(1), "");
  EXPECT_FALSE(f.Ctx().Run.Sleeping);
}

}  // namespace
}  // namespace velna::runtime
