// SETCNT, CNTOPS, RND, TIMER and the timer list they add to.
#include <gtest/gtest.h>

#include "engine/random/scripted_random.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/world/timers.h"
#include "tests/runtime/interpreter/interpreter_fixture.h"

namespace velna::runtime {
namespace {

using testing::InterpreterFixture;

// The quotes and the blanks inside them are both gone from P300. A bare 5 names local counter 5,
// and the comma in "x,y" splits the arguments, so only x is stored.
TEST(SetCnt, StoresTextAsGiven) {
  InterpreterFixture f;
  f.RunLines({"SETCNT L3, abc", "SETCNT P300, \" 12 \"", "SETCNT 5, x,y"});
  EXPECT_EQ(f.L(3), "abc");
  EXPECT_EQ(f.P(300), "12") << "arguments are trimmed by the line parser";
  EXPECT_EQ(f.L(5), "x");
}

// An operand without an operator is added: 10 and "7" give 17. The starting text must fit 16 bits,
// but the result may leave that range, as -32768 - 1 = -32769 shows. Results are written with
// single precision's seven digits, which is why 1/3 ends after 0.3333333 and the largest product
// turns to exponent form.
TEST(CntOps, OperatorsAndResults) {
  const struct {
    const char* start;
    const char* op;
    const char* want;
  } cases[] = {
      {"10", "+5", "15"},     {"10", "-5", "5"},         {"10", "/4", "2.5"},
      {"10", "*3", "30"},     {"10", "7", "17"},         {"1", "/3", "0.3333333"},
      {" 5", "+0", "5"},      {"-32768", "-1", "-32769"}, {"2.5", "+0", "2.5"},
      {"32767", "*2147483647", "7.03666E+13"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.start << " " << k.op);
    InterpreterFixture f;
    f.L(2) = k.start;
    f.MapEvent("e", std::string("CNTOPS L2, ") + k.op);
    f.Run("e");
    EXPECT_EQ(f.L(2), k.want);
    EXPECT_TRUE(f.h.boxes.Shown().empty());
  }
}

// A refused counter is logged with its kind, its index and the text it holds. P4 was never set and
// so shows nothing after the comma; P5 holds a number, but 40000 is too large for a starting
// value. In the L6 case the counter is good and the operand is missing, so the message names the
// operand instead.
TEST(CntOps, CountersThatAreNoNumbersAreLogged) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"CNTOPS L3, +1", "지정한 카운터가 숫자가 아닙니다 :  지역 3  , abc"},
      {"CNTOPS P4, +1", "지정한 카운터가 숫자가 아닙니다 :  전역 4  , "},
      {"CNTOPS P5, +1", "지정한 카운터가 숫자가 아닙니다 :  전역 5  , 40000"},
      {"CNTOPS L6, +", "잘못된 연산값입니다 : +"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    InterpreterFixture f;
    f.L(3) = "abc";
    f.P(5) = "40000";
    f.L(6) = "1";
    f.ExpectBoxes(1);
    f.RunLines({k.line});
    auto lines = f.LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("[t,0] ") + k.message + " (05-14,오후 03:07)");
    // All three counters are checked in every case, so a refused operation can neither write its
    // own counter nor spill into another.
    EXPECT_EQ(f.L(3), "abc");
    EXPECT_EQ(f.P(5), "40000");
    EXPECT_EQ(f.L(6), "1");
  }
}

TEST(CntOps, FaultsEndTheEventAndLeaveTheCounter) {
  for (const char* op : {"/0", "+x", "*99999999999"}) {
    SCOPED_TRACE(op);
    InterpreterFixture f;
    // Starting from 0 makes the last case telling: 0 times anything is 0, so the overflow must
    // come from reading 99999999999 as an operand and not from the product.
    f.L(1) = "0";
    f.h.boxes.Expect(ui::MsgAnswer::Retry);
    f.RunLines({std::string("CNTOPS L1, ") + op, "SETCNT L2, after"});
    EXPECT_EQ(f.L(1), "0");
    EXPECT_EQ(f.L(2), "");
  }
}

TEST(Rnd, WholeNumbersUpToTheMaximum) {
  const struct {
    const char* line;
    double draw;
    const char* want;
    bool logs;
  } cases[] = {
      {"RND P0", 0.49, "0", false},        {"RND P0", 0.5, "1", false},
      {"RND P0, 0", 0.99, "0", false},     {"RND P0, 9", 0.95, "9", false},
      {"RND P0, 255", 0.0, "0", false},    {"RND P0, 255", 0.9999999999, "255", false},
      {"RND P0, 300", 0.75, "1", true},    {"RND P0, -1", 0.2, "0", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.line << " " << k.draw);
    InterpreterFixture f;
    f.random = ScriptedRandom({k.draw});
    if (k.logs) f.ExpectBoxes(1);
    f.RunLines({k.line});
    EXPECT_EQ(f.P(0), k.want);
    EXPECT_EQ(f.LogLines().size(), k.logs ? 1u : 0u);
  }
  InterpreterFixture f;
  f.ExpectBoxes(1);
  f.RunLines({"RND L32, 5"});
  // The counter is checked before the random source is touched, so a bad reference does not shift
  // the numbers that later commands draw.
  EXPECT_EQ(f.random.Draws(), 0u) << "no counter, no draw";
}

TEST(Timer, CountsAndRestarts) {
  InterpreterFixture f;
  f.Ctx().Map.CurrentMapName = "town.map";
  f.Ctx().Frame.CurrentTick = 5000;
  f.RunLines({"TIMER ev, 2", "TIMER ev2, -2", "TIMER ev3, 0"});
  auto& timers = f.Ctx().Game.Timers;
  ASSERT_EQ(timers.size(), 3u);
  EXPECT_EQ(timers[0].Kind, kEventTimer);
  // A positive argument is multiplied by 19, so 2 becomes 38. A negative one is taken as the count
  // itself without its sign, so -2 becomes 2.
  EXPECT_EQ(timers[0].Count, 38);
  EXPECT_EQ(timers[0].Param, 0);
  EXPECT_EQ(timers[0].EventName, "ev");
  EXPECT_EQ(timers[0].MapName, "town.map");
  EXPECT_EQ(timers[1].Count, 2);
  EXPECT_EQ(timers[2].Count, 0);
  // Adding a timer puts LastFpsTick 1000 past the current tick, here 5000 + 1000.
  EXPECT_EQ(f.Ctx().Frame.LastFpsTick, 6000);

  // Cleared so that the check after the restart can tell an untouched value from one written
  // again.
  f.Ctx().Frame.LastFpsTick = 0;
  f.MapEvent("restart", "TIMER ev, 5, True");
  f.Run("restart");
  ASSERT_EQ(timers.size(), 3u);
  EXPECT_EQ(timers[0].Count, 95);
  EXPECT_EQ(f.Ctx().Frame.LastFpsTick, 0) << "a restart adds no timer";
  f.MapEvent("other", "TIMER ev4, 1, True");
  f.Run("other");
  ASSERT_EQ(timers.size(), 4u) << "no timer of that event: a new one";
  EXPECT_EQ(timers[3].Count, 19);
  EXPECT_EQ(f.Ctx().Frame.LastFpsTick, 6000);
}

// A timer runs its event by the name the game finds events by (letters in either case), so a
// restart under another spelling of that name restarts it rather than adding a second one.
TEST(Timer, ARestartFindsTheTimerOfTheSameEventUnderAnySpelling) {
  InterpreterFixture f;
  f.RunLines({"TIMER Bell, 2"});
  f.MapEvent("restart", "TIMER BELL, 3, True\r\nTIMER bell, 4, True\r\nTIMER Bells, 5, True");
  f.Run("restart");
  auto& timers = f.Ctx().Game.Timers;
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0].EventName, "Bell") << "the name it was added under";
  // Both restarts hit the same entry and the later one wins: 3 * 19 = 57 is replaced by 4 * 19 =
  // 76. Bells only begins with the same letters, so it gets an entry of its own.
  EXPECT_EQ(timers[0].Count, 76);
  EXPECT_EQ(timers[1].EventName, "Bells");
}

TEST(Timer, RestartFindsOnlyEventTimers) {
  InterpreterFixture f;
  // This timer carries the same event name but another kind. The restart must pass over it and add
  // a second timer, leaving its count of 57 alone.
  AddTimer(f.Ctx(), kHitMarkTimer, 57, 9, "ev");
  f.RunLines({"TIMER ev, 1, True"});
  ASSERT_EQ(f.Ctx().Game.Timers.size(), 2u);
  EXPECT_EQ(f.Ctx().Game.Timers[0].Count, 57);
}

// The count must fit 16 bits: 1724 * 19 = 32756 does, 1725 * 19 = 32775 does not, and -32768 has
// no positive counterpart in that range. A bad restart flag also faults before anything is added,
// so the list stays empty.
TEST(Timer, CountsBeyondTheRangeAreFaults) {
  for (const char* line : {"TIMER ev, 1725", "TIMER ev, -32768", "TIMER ev, x", "TIMER ev, 1, maybe"}) {
    SCOPED_TRACE(line);
    InterpreterFixture f;
    f.h.boxes.Expect(ui::MsgAnswer::Retry);
    f.RunLines({line});
    EXPECT_TRUE(f.Ctx().Game.Timers.empty());
  }
  InterpreterFixture f;
  f.RunLines({"TIMER ev, 1724"});
  EXPECT_EQ(f.Ctx().Game.Timers.at(0).Count, 32756);
}

TEST(AddTimer, ReusesTheFirstFreeSlot) {
  InterpreterFixture f;
  RuntimeContext& ctx = f.Ctx();
  ctx.Map.CurrentMapName = "a.map";
  EXPECT_EQ(AddTimer(ctx, kPeriodicTimer, 95, 0, ""), 0);
  EXPECT_EQ(AddTimer(ctx, kEventTimer, 3, 0, "x"), 1);
  EXPECT_EQ(AddTimer(ctx, kEventTimer, 4, 0, "y"), 2);
  // Setting the kind is all it takes to free a slot; the entry stays in the list, so the indexes
  // of the timers after it do not move.
  ctx.Game.Timers[1].Kind = kFreeTimer;
  ctx.Game.Timers[1].Unused = {7, 8};
  ctx.Map.CurrentMapName = "b.map";
  // The freed slot 1 is taken before the list grows, and the map name is the one current now, not
  // the one from the slot's earlier use.
  EXPECT_EQ(AddTimer(ctx, kHitMarkTimer, 57, 12, ""), 1);
  const GameTimer& t = ctx.Game.Timers[1];
  EXPECT_EQ(t.Kind, kHitMarkTimer);
  EXPECT_EQ(t.Count, 57);
  EXPECT_EQ(t.Param, 12);
  EXPECT_EQ(t.EventName, "");
  EXPECT_EQ(t.MapName, "b.map");
  EXPECT_EQ(t.Unused, (std::array<int16_t, 2>{7, 8})) << "the unused fields keep what they held";
  EXPECT_EQ(AddTimer(ctx, kEventTimer, 1, 0, "z"), 3);
}

TEST(AddTimer, AListBeyondSixteenBitSlotsIsAFault) {
  InterpreterFixture f;
  // Slots 0 to 32767 are now taken, so one more would need index 32768, which a signed 16-bit
  // number cannot hold.
  f.Ctx().Game.Timers.resize(32768);
  for (auto& t : f.Ctx().Game.Timers) t.Kind = kEventTimer;
  EXPECT_THROW(AddTimer(f.Ctx(), kEventTimer, 1, 0, "x"), ScriptFault);
  f.Ctx().Game.Timers[32767].Kind = kFreeTimer;
  // The limit applies only to growing the list: a full-length list with a free slot still accepts
  // a timer, even in its last place.
  EXPECT_EQ(AddTimer(f.Ctx(), kEventTimer, 1, 0, "x"), 32767);
}

}  // namespace
}  // namespace velna::runtime
