/*
 * Tests how "%" marks in command arguments become parameters, counters and names. ReplaceMarks
 * edits the arguments in place, first to last, and returns 0 or the one-based number of the
 * argument where it stopped. SubstituteArguments does the same with values from the running
 * context and reports a failure in a message box. Marks supplies the values for the ReplaceMarks
 * tests without an interpreter.
 */
#include "runtime/interpreter/substitution.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/runtime/interpreter/interpreter_fixture.h"

namespace velna::runtime {
namespace {

using Args = std::vector<std::string>;

struct Marks {
  // Element 0 answers %1 and element 9 answers %10. The third value ends in "%" to show how a
  // value joins the text behind it.
  EventParams params{"A", "B", "C%", "", "", "", "", "", "ten?", "TEN"};
  ScriptTextAccount texts;
  std::array<KeptText, 512> globals{};
  std::array<KeptText, 32> locals{};
  void Global(size_t i, std::string_view text) { texts.Keep(globals[i], text, "a test's counter"); }
  void Local(size_t i, std::string_view text) { texts.Keep(locals[i], text, "a test's counter"); }
  // Params points into this object, so the Marks must outlive the returned values; a null Params
  // means that the run has no parameter list.
  MarkValues Values(bool with_params = true) {
    MarkValues v;
    v.Params = with_params ? &params : nullptr;
    v.MeName = "12";
    v.HimName = "Bob";
    v.PlayerName = "용사";
    v.GlobalCounters = globals;
    v.LocalCounters = locals;
    return v;
  }
};

TEST(ReplaceMarks, MarksAndTheirValues) {
  Marks m;
  m.Global(7, "15");
  m.Global(511, "last");
  m.Local(31, "L31");
  m.Local(0, "");
  // After a replacement the search resumes on the last character of the value, or one character
  // before the mark when the value is empty. In "%%%L0%1" the mark at index 2 vanishes and leaves
  // "%%%1"; the search resumes at index 1, pairs the "%" there with the one at index 2, and the
  // "1" stays plain text.
  const struct {
    const char* arg;
    const char* want;
  } cases[] = {
      {"%1 and %2", "A and B"},
      {"100%%", "100%%"},        // both characters stay
      {"%%1", "%%1"},            // the second "%" starts no mark
      {"%10", "TEN"},            // %10 before %1
      {"%12", "A2"},             // the first parameter, then "2"
      {"%@!", "용사!"},
      {"<%ME><%me><%Me>", "<12><12><12>"},
      {"%HIM/%him", "Bob/Bob"},
      {"%P7=%p7", "15=15"},
      {"%P511 %L31", "last L31"},
      {"%P007", "15"},
      {"x%L0y", "xy"},           // an empty value
      {"%X %", "%X %"},          // no mark: the "%" stays
      {"%3%2", "C%%2"},          // a value ending in "%" pairs with the next "%"
      {"%3X", "C%X"},
      {"%9%9", "ten?ten?"},
      {"%%%1", "%%A"},           // the search goes on behind a "%%" pair
      {"x%L0%1", "xA"},          // an empty value: the next mark is still found
      {"%%%L0%1", "%%%1"},       // ... from the character before it, which pairs the "%"s
      {"%L0%1", "A"},            // ... or from the start when the empty value stood there
      {"", ""},
      {"plain", "plain"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.arg);
    Args args{k.arg};
    EXPECT_EQ(ReplaceMarks(args, m.Values()), 0);
    EXPECT_EQ(args[0], k.want);
  }
}

TEST(ReplaceMarks, MarksThatCannotBeReadStopTheSubstitution) {
  Marks m;
  // The mark that fails stays in the text as written, and comparing the whole list shows that
  // nothing behind it was changed.
  const struct {
    Args args;
    bool with_params;
    int failed;
    Args want;
  } cases[] = {
      {{"%1"}, false, 1, {"%1"}},                          // no parameter list
      {{"ok %1", "%2"}, false, 1, {"ok %1", "%2"}},
      {{"%ME-%1", "%2"}, false, 1, {"12-%1", "%2"}},       // earlier replacements stay
      {{"%HIM", "%P", "%ME"}, true, 2, {"Bob", "%P", "%ME"}},  // later arguments untouched
      {{"%Pa"}, true, 1, {"%Pa"}},
      {{"%P 5"}, true, 1, {"%P 5"}},                       // digits must follow the letter
      {{"%P.5"}, true, 1, {"%P.5"}},
      {{"%L 5"}, true, 1, {"%L 5"}},
      {{"%P512"}, true, 1, {"%P512"}},
      {{"%L32"}, true, 1, {"%L32"}},
      {{"%L99999"}, true, 1, {"%L99999"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.args[0]);
    Args args = k.args;
    EXPECT_EQ(ReplaceMarks(args, m.Values(k.with_params)), k.failed);
    EXPECT_EQ(args, k.want);
  }
  // The length of the list decides, not a fixed ten: with one element %1 is replaced and %2 fails.
  EventParams short_list{"only"};
  MarkValues v = m.Values();
  v.Params = &short_list;
  Args args{"%1%2"};
  EXPECT_EQ(ReplaceMarks(args, v), 1) << "a list without that element";
  EXPECT_EQ(args[0], "only%2");
}

// A result other than 0 need not mean an unreadable mark: all 300 arguments here are good, yet 256
// comes back and those from index 256 on keep their marks.
TEST(ReplaceMarks, ByteCounterOfArgumentsStopsAt256) {
  Marks m;
  Args args(300, "%1");
  EXPECT_EQ(ReplaceMarks(args, m.Values()), 256);
  EXPECT_EQ(args[255], "A");
  EXPECT_EQ(args[256], "%1");
}

TEST(ReplaceMarks, ATextThatWouldGrowWithoutEndStops) {
  Marks m;
  // One value fits, but two of half the limit plus one byte do not, so the second mark is refused
  // whole and the first replacement stays.
  m.Global(1, std::string(kMaxArgumentBytes / 2 + 1, 'x'));
  Args args{"%P1%P1"};
  EXPECT_EQ(ReplaceMarks(args, m.Values()), 1);
  EXPECT_EQ(args[0], m.globals[1].Text() + "%P1");
}

TEST(ReplaceMarks, AResultOfExactlyTheLimitIsKept) {
  Marks m;
  m.Global(1, std::string(kMaxArgumentBytes, 'x'));
  Args args{"%P1"};
  EXPECT_EQ(ReplaceMarks(args, m.Values()), 0);
  EXPECT_EQ(args[0].size(), kMaxArgumentBytes);
  // One byte above the limit leaves the mark in place; the value is not cut to fit.
  m.Global(1, std::string(kMaxArgumentBytes + 1, 'x'));
  args = {"%P1"};
  EXPECT_EQ(ReplaceMarks(args, m.Values()), 1);
  EXPECT_EQ(args[0], "%P1");
}

TEST(SubstituteArguments, AFaultShowsItsBoxAndTheRunGoesOn) {
  testing::InterpreterFixture f;
  f.ExpectBoxes(1);
  Args args{"x", "%2"};
  // With a null list "x" passes and "%2" fails; the box quotes the text of the failing argument.
  SubstituteArguments(f.Ctx(), args, nullptr, "", "");
  ASSERT_EQ(f.h.boxes.Shown().size(), 1u);
  const auto& box = f.h.boxes.Shown()[0];
  EXPECT_EQ(box.title, "Kestrovane Games Velna");
  EXPECT_EQ(box.icon, ui::MsgIcon::Critical);
  EXPECT_EQ(box.text,
            "이벤트 확장자를 필터링하는 도중 문제가 발생했습니다.\r\n\r\n"
            "사용할 수 없는 이벤트 확장자를 사용하려 했습니다 : %2");
}

// The last two parameters supply %ME and %HIM; %@ is the name in player record 0, and the counters
// come from the context.
TEST(SubstituteArguments, TakesTheRunsValues) {
  testing::InterpreterFixture f;
  f.Ctx().Game.PlayerRecords[0].Name = "Hero";
  f.P(3) = "g3";
  f.L(4) = "l4";
  EventParams params{"p1"};
  Args args{"%@ %P3 %L4 %1 %ME %HIM"};
  SubstituteArguments(f.Ctx(), args, &params, "me", "him");
  EXPECT_EQ(args[0], "Hero g3 l4 p1 me him");
}

}  // namespace
}  // namespace velna::runtime
