// What a game's scripts make the runtime keep is charged to the context's script-text account
// where it is kept: each store at its worst stays within the account, a store past it is
// refused as its command fails (said in the log once) and the script goes on; names no event
// or label can have are not kept at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/script_texts.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/world/timers.h"
#include "tests/runtime/interpreter/interpreter_fixture.h"

namespace velna::runtime {
namespace {

using testing::InterpreterFixture;

constexpr uint64_t kKiB = 1024;

// The runtime's log lines that hold `part`.
size_t LogLinesWith(const InterpreterFixture& f, std::string_view part) {
  size_t n = 0;
  const std::string log = f.h.log.str();
  for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
  return n;
}

TEST(ScriptTextAccount, ChargesWhatEachTextHoldsAndGivesItBack) {
  ScriptTextAccount texts(10 * kKiB);
  std::vector<std::string> said;
  texts.SetLog([&](std::string_view line) { said.emplace_back(line); });
  KeptText a;
  ASSERT_TRUE(texts.Keep(a, std::string(4000, 'a'), "a counter"));
  EXPECT_EQ(texts.InUse(), 4000 + kKeptTextOverhead);
  EXPECT_EQ(a.ChargedBytes(), texts.InUse());
  KeptText b;
  EXPECT_FALSE(texts.Keep(b, std::string(7000, 'b'), "a counter")) << "past the bound";
  EXPECT_TRUE(b.empty());
  EXPECT_FALSE(texts.Keep(a, std::string(11000, 'c'), "a counter"));
  EXPECT_EQ(a.size(), 4000u) << "a refused text leaves what was held";
  ASSERT_TRUE(texts.Keep(a, "short", "a counter"));
  EXPECT_EQ(texts.InUse(), 5 + kKeptTextOverhead) << "a shorter text gives the rest back";
  EXPECT_LT(a.Text().capacity(), 100u) << "and its memory with it";
  EXPECT_FALSE(texts.Keep(b, std::string(20000, 'd'), "a counter"));
  EXPECT_EQ(said.size(), 1u) << "said once for its kind";
  EXPECT_FALSE(texts.Keep(b, std::string(20000, 'd'), "a timer's event name"));
  EXPECT_EQ(said.size(), 2u) << "and once for another";
  EXPECT_TRUE(texts.Keep(b, "", "a counter")) << "an empty text costs nothing";
  {
    KeptText moved = std::move(a);
    EXPECT_EQ(texts.InUse(), 5 + kKeptTextOverhead) << "the charge moves with the text";
  }
  EXPECT_EQ(texts.InUse(), 0u);
  KeptText outlives;
  {
    ScriptTextAccount gone;
    ASSERT_TRUE(gone.Keep(outlives, "x", "a counter"));
  }
  outlives.Clear();  // its account gone: still safe
}

// Each runtime of a process (a master and its joiner in a test) keeps its own account: one that
// fills its texts leaves the other's room as it was.
TEST(ScriptTextAccount, EachRuntimeHasItsOwn) {
  InterpreterFixture master, joiner;
  master.Ctx().ScriptTexts.SetBound(100 * kKiB);
  joiner.Ctx().ScriptTexts.SetBound(100 * kKiB);
  const uint64_t joiners = joiner.Ctx().ScriptTexts.InUse();
  master.P(0) = std::string(90 * kKiB, 'm');
  EXPECT_GT(master.Ctx().ScriptTexts.InUse(), 90 * kKiB);
  EXPECT_EQ(joiner.Ctx().ScriptTexts.InUse(), joiners);
  joiner.P(0) = std::string(90 * kKiB, 'j');
  EXPECT_EQ(joiner.P(0).Text().size(), 90 * kKiB);
}

// A text of `bytes` in P0, then `lines` run with the account bounded to 1 MiB.
struct Stored {
  InterpreterFixture f;
  explicit Stored(size_t bytes) {
    f.P(0) = std::string(bytes, 'x');
    f.L(1) = "2";
    f.Ctx().ScriptTexts.SetBound(1024 * kKiB);
  }
  ScriptTextAccount& Texts() { return f.Ctx().ScriptTexts; }
};

// Each store a script keeps, filled at its worst in a loop that goes on past the account: the
// store holds no more than the account, the loop runs to its end, no box is shown and the log
// names the refusal once. The long text ($T, 50 KiB) is written in the line itself, so the store
// alone charges it.
TEST(ScriptTexts, EveryStoreAtItsWorstStaysWithinTheAccountAndTheScriptGoesOn) {
  const struct {
    const char* name;
    std::string_view loop;  // between the label and the count
    std::function<size_t(RuntimeContext&)> kept;  // how many 50 KiB texts the store holds
  } cases[] = {
      {"global counters", "SETCNT P%L1, $T",
       [](RuntimeContext& c) {
         return static_cast<size_t>(std::count_if(c.Game.GlobalCounters.begin() + 2, c.Game.GlobalCounters.end(),
                                                  [](const KeptText& t) { return t.size() > 1000; }));
       }},
      {"local counters", "SETCNT L%L1, $T",
       [](RuntimeContext& c) {
         return static_cast<size_t>(std::count_if(c.Map.LocalCounters.begin() + 2, c.Map.LocalCounters.end(),
                                                  [](const KeptText& t) { return t.size() > 1000; }));
       }},
      {"timers", "TIMER $T, 100",
       [](RuntimeContext& c) {
         return static_cast<size_t>(std::count_if(c.Game.Timers.begin(), c.Game.Timers.end(),
                                                  [](const GameTimer& t) { return t.EventName.size() > 1000; }));
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Stored s(0);
    std::string line(k.loop);
    line.replace(line.find("$T"), 2, std::string(50 * kKiB, 't'));
    const std::string script = "; top\r\n" + line + "\r\nCNTOPS L1, +1\r\nIF GETCNT(L1) < 30 THEN\r\nGOTO top\r\nENDIF";
    s.f.MapEvent("fill", script);
    s.f.Run("fill");
    EXPECT_EQ(s.f.L(1), "30") << "the loop ran to its end";
    EXPECT_LE(s.Texts().InUse(), s.Texts().Bound());
    // The account holds some twenty such texts.
    EXPECT_GE(k.kept(s.f.Ctx()), 10u);
    EXPECT_LE(k.kept(s.f.Ctx()), 20u);
    EXPECT_EQ(LogLinesWith(s.f, "is not kept"), 1u) << s.f.h.log.str();
    EXPECT_TRUE(s.f.h.boxes.Shown().empty());
  }
}

// Labels of a run: each new name is kept while the run lasts, and given back when it ends.
TEST(ScriptTexts, LabelsAreChargedWhileTheirRunLastsAndRefusedPastTheAccount) {
  Stored s(50 * kKiB);
  s.f.MapEvent("labels", InterpreterFixture::Script({"; top", "; %P0%L1", "CNTOPS L1, +1",
                                                       "IF GETCNT(L1) < 30 THEN", "GOTO top", "ENDIF"}));
  uint64_t most = 0;
  s.f.Ctx().Interpreter.OnLineRead = [&](RuntimeContext& c) { most = std::max(most, c.ScriptTexts.InUse()); };
  const uint64_t before = s.Texts().InUse();
  s.f.Run("labels");
  EXPECT_EQ(s.f.L(1), "30");
  EXPECT_GT(most, before + 400 * kKiB) << "labels were charged";
  EXPECT_LE(most, s.Texts().Bound());
  EXPECT_EQ(s.Texts().InUse(), before) << "given back with the run";
  EXPECT_EQ(LogLinesWith(s.f, "is not kept"), 1u) << s.f.h.log.str();
}

// Every level of a nest of runs holds its line's arguments while the runs inside it last: they
// are charged, so the nest ends where the account does, long before the nesting bound.
TEST(ScriptTexts, EachNestingLevelsArgumentsAreCharged) {
  Stored s(100 * kKiB);
  s.f.MapEvent("deeper", InterpreterFixture::Script({"CNTOPS L3, +1", "LINKTO deeper, %P0, %1"}));
  s.f.L(3) = "0";
  uint64_t most = 0;
  s.f.Ctx().Interpreter.OnLineRead = [&](RuntimeContext& c) { most = std::max(most, c.ScriptTexts.InUse()); };
  const uint64_t before = s.Texts().InUse();
  s.f.Run("deeper", {"start"});
  const int depth = std::stoi(s.f.L(3));
  EXPECT_GE(depth, 3);
  EXPECT_LE(depth, 10) << "200 levels of 200 KiB would hold 40 MiB";
  EXPECT_LE(most, s.Texts().Bound());
  EXPECT_EQ(s.Texts().InUse(), before) << "given back as the runs end";
  EXPECT_EQ(LogLinesWith(s.f, "a line's arguments"), 1u) << s.f.h.log.str();
  EXPECT_TRUE(s.f.h.boxes.Shown().empty()) << "ended by the account, not the nesting bound";
}

// A timer's event name and a label past the longest text an event record holds can match no
// event and no label: neither is kept, whatever room the account has.
TEST(ScriptTexts, NamesLongerThanAnyEventOrLabelAreNotKept) {
  for (const size_t bytes : {kLongestScriptName, kLongestScriptName + 1}) {
    SCOPED_TRACE(bytes);
    InterpreterFixture f;
    f.P(0) = std::string(bytes, 'n');
    f.L(2) = "0";
    const bool fits = bytes == kLongestScriptName;
    f.ExpectBoxes(fits ? 0 : 1);  // GOTO's "no such label"
    f.RunLines({"TIMER %P0, 5", "; %P0", "CNTOPS L2, +1", "IF GETCNT(L2) < 3 THEN", "GOTO %P0", "ENDIF"});
    EXPECT_EQ(f.Ctx().Game.Timers.size(), fits ? 1u : 0u);
    EXPECT_EQ(f.L(2), fits ? "3" : "1") << "only a label that fits is found by GOTO";
    EXPECT_EQ(LogLinesWith(f, "no event's name is that long"), fits ? 0u : 1u);
    EXPECT_EQ(LogLinesWith(f, "no label written in a script is that long"), fits ? 0u : 1u);
  }
  // A name of Hangul takes two bytes a character in the event records, three in memory.
  InterpreterFixture f;
  std::string hangul;
  while (hangul.size() < 3 * (kLongestScriptName / 2)) hangul += "가";
  f.P(0) = hangul;
  f.RunLines({"TIMER %P0, 5"});
  EXPECT_EQ(f.Ctx().Game.Timers.size(), 1u) << hangul.size() << " bytes, 65534 in the records";
}

// Labels are found by name among many.
TEST(ScriptTexts, ManyLabelsEachFoundWhereItWasRegistered) {
  InterpreterFixture f;
  f.L(1) = "0";
  f.L(2) = "";
  f.MapEvent("many", InterpreterFixture::Script({"; top", "; n%L1", "CNTOPS L1, +1", "IF GETCNT(L1) < 2000 THEN",
                                                  "GOTO top", "ENDIF", "IF GETCNT(L1) < 2003 THEN", "GOTO n1000",
                                                  "ENDIF"}));
  f.Run("many");
  EXPECT_EQ(f.L(1), "2003") << "GOTO n1000 came back to the label line, which kept its first place";
  EXPECT_TRUE(f.LogLines().empty());
}

}  // namespace
}  // namespace velna::runtime
