#include "gamedata/script/script_line.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/gamedata/script/script_reference.h"

namespace velna::script {
namespace {

using Args = std::vector<std::string>;

struct LineCase {
  std::string line;
  std::string word;
  Args args;
  int32_t count;
};

TEST(ParseScriptLine, CommandLines) {
  const LineCase cases[] = {
      {"NOTICE 1, 2", "NOTICE", {"1", "2"}, 2},
      {"  NOTICE   1 ,  2  ", "NOTICE", {"1", "2"}, 2},
      {"FADETO", "FADETO", {""}, 0},
      {"FADETO ,", "FADETO", {"", ""}, 1},
      {"FADETO 3,", "FADETO", {"3", ""}, 1},
      {"FADETO ,3", "FADETO", {"", "3"}, 2},
      {"FADETO 1,,", "FADETO", {"1", "", ""}, 2},
      {"X a,   ,b", "X", {"a", "", "b"}, 3},
      // Quotes: commas inside stay, "" is one quote, quotes may open mid-argument.
      {R"(CONVMSG "Hi, ""you""", 2)", "CONVMSG", {R"(Hi, "you")", "2"}, 2},
      {R"(X ab"c,d"e, f)", "X", {"abc,de", "f"}, 2},
      {R"(X "  ", y)", "X", {"", "y"}, 2},  // quoted blanks are trimmed like any
      {R"(X "open, to the end)", "X", {"open, to the end"}, 1},
      {R"(X """")", "X", {R"(")"}, 1},
      {"LINKTO 이벤트, 가나", "LINKTO", {"이벤트", "가나"}, 2},
      {"; label", ";", {"label"}, 1},
      {"fadeto 3", "fadeto", {"3"}, 1},  // the word keeps its case
      // Parentheses do not protect commas on command lines either.
      {"X A(1, 2), 5", "X", {"A(1", "2)", "5"}, 3},
  };
  for (const auto& c : cases) {
    ParsedLine p;
    EXPECT_EQ(ParseScriptLine(c.line, p), 0) << c.line;
    EXPECT_EQ(p.Word, c.word) << c.line;
    EXPECT_EQ(p.Args, c.args) << c.line;
    EXPECT_EQ(p.ArgCount, c.count) << c.line;
  }
}

TEST(ParseScriptLine, CommentsKeepTheRestOfTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"' a comment, \"with\" quotes", " a comment, \"with\" quotes"},
      {"    '  -- 시작 --  ", "  -- 시작 --"},  // the line is trimmed first, the rest is not
      {"'", ""},
  };
  for (const auto& [line, rest] : cases) {
    ParsedLine p;
    EXPECT_EQ(ParseScriptLine(line, p), 0);
    EXPECT_EQ(p.Word, "'");
    EXPECT_EQ(p.Args, Args{rest}) << line;
    EXPECT_EQ(p.ArgCount, 1);
  }
}

TEST(ParseScriptLine, BlankLinesSetNothing) {
  for (std::string_view blank : {"", "    "}) {
    ParsedLine p;
    p.Word = "KEEP";
    p.Args = {"a"};
    p.ArgCount = 1;
    EXPECT_EQ(ParseScriptLine(blank, p), 0);
    EXPECT_EQ(p.Word, "KEEP");
    EXPECT_EQ(p.Args, Args{"a"});
  }
}

TEST(ParseScriptLine, ANewLineReplacesEarlierOutputs) {
  ParsedLine p;
  ParseScriptLine("IF GETCNT(1) = 2 THEN", p);
  ParseScriptLine("END", p);
  EXPECT_EQ(p.Word, "END");
  EXPECT_EQ(p.Operator, "");
  EXPECT_EQ(p.Value, "");
  EXPECT_EQ(p.FunctionName, "");
  EXPECT_EQ(p.ArgCount, 0);
}

struct ConditionCase {
  std::string line;
  int16_t result;
  std::string function;
  Args args;
  int32_t count;
  std::string op;
  std::string value;
};

TEST(ParseConditionLine, Table) {
  const ConditionCase cases[] = {
      {"IF GETCNT(3) = 10 THEN", 0, "GETCNT", {"3"}, 1, "=", "10"},
      {"if getcnt(3)=10 then", 0, "getcnt", {"3"}, 1, "=", "10"},
      {"ELSEIF GETMONEY() > 100 THEN", 0, "GETMONEY", {""}, 0, ">", "100"},
      {"IF GETCNT(1) <> 5 THEN", 0, "GETCNT", {"1"}, 1, "<>", "5"},
      {"IF GETCNT(1) >< 5 THEN", 0, "GETCNT", {"1"}, 1, "><", "5"},
      {"IF GETCNT(1) < 5 THEN", 0, "GETCNT", {"1"}, 1, "<", "5"},
      // No greater-or-equal: ">" and a value beginning with "=".
      {"IF GETCNT(1) >= 5 THEN", 0, "GETCNT", {"1"}, 1, ">", "= 5"},
      {"IF GETCNT(1) 1 THEN", 0, "GETCNT", {"1"}, 1, "", "1"},
      {R"(IF GETNAME() = "홍 길동" THEN)", 0, "GETNAME", {""}, 0, "=", "홍 길동"},
      {R"(IF GETNAME() = "" THEN)", 0, "GETNAME", {""}, 0, "=", ""},
      {R"(IF GETNAME() = " THEN)", 0, "GETNAME", {""}, 0, "=", ""},
      {R"(IF GETNAME() = "a""b" THEN)", 0, "GETNAME", {""}, 0, "=", R"(a""b)"},
      {"IF GETCNT(1) = 1THEN", 0, "GETCNT", {"1"}, 1, "=", "1"},
      {"IF GETCNT(1) = THEN", 0, "GETCNT", {"1"}, 1, "=", ""},
      // Nested parentheses close at depth 0; commas inside them still split.
      {"IF X(A(1, 2), 5) = 1 THEN", 0, "X", {"A(1", "2)", "5"}, 3, "=", "1"},
      // The function's defaults are filled in.
      {"IF INPUTDIALOG(이름을?) = 가 THEN", 0, "INPUTDIALOG", {"이름을?", "", "False", "20"}, 1,
       "=", "가"},
      {"PUTCNT GETMONEY() = P3", 0, "GETMONEY", {""}, 0, "=", "P3"},
      {"PUTCNT GETCNT(L1) = L2 ", 0, "GETCNT", {"L1"}, 1, "=", "L2"},
      // Faults still fill every output.
      {"IF GETCNT(3) = 10", 1, "GETCNT", {"3"}, 1, "=", "10"},
      {"ELSEIF GETCNT(3) = 10 THE", 1, "GETCNT", {"3"}, 1, "=", "10 THE"},
      {"PUTCNT GETMONEY() =", 2, "GETMONEY", {""}, 0, "=", ""},
      {"PUTCNT GETCNT(4) =   ", 2, "GETCNT", {"4"}, 1, "=", ""},
      // The counter is looked for before a quoted value loses its quotes.
      {R"(PUTCNT GETCNT(4) = "")", 0, "GETCNT", {"4"}, 1, "=", ""},
      {R"(PUTCNT GETCNT(4) = ")", 0, "GETCNT", {"4"}, 1, "=", ""},
      // Without parentheses the rest of the line is the function.
      {"IF GETMONEY = 3 THEN", 0, "GETMONEY = 3 THEN", {""}, 0, "", ""},
      // An unclosed parenthesis runs to the end of the line.
      {"PUTCNT GETCNT(1 = P1", 2, "GETCNT", {"1 = P1"}, 1, "", ""},
  };
  for (const auto& c : cases) {
    ParsedLine p;
    EXPECT_EQ(ParseScriptLine(c.line, p), c.result) << c.line;
    EXPECT_EQ(p.FunctionName, c.function) << c.line;
    EXPECT_EQ(p.Args, c.args) << c.line;
    EXPECT_EQ(p.ArgCount, c.count) << c.line;
    EXPECT_EQ(p.Operator, c.op) << c.line;
    EXPECT_EQ(p.Value, c.value) << c.line;
  }
}

// An argument text fed in pieces splits as the whole text does, wherever the pieces break
// (between doubled quotes, after a comma, inside blanks).
TEST(ArgumentSplitter, PiecesSplitAsTheWholeText) {
  std::mt19937 rng(3);
  const std::string_view bits[] = {"a", " ", ",", "\"", "\"\"", "가", "\r", "x y"};
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) text += bits[rng() % std::size(bits)];
    Args want;
    const int32_t want_count = reference::SplitArguments(text, want);
    Args whole;
    ASSERT_EQ(SplitArguments(text, whole), want_count) << text;
    ASSERT_EQ(whole, want) << text;

    ArgumentSplitter pieces;
    for (size_t at = 0; at < text.size();) {
      const size_t len = std::min<size_t>(text.size() - at, rng() % 4);
      pieces.Feed(std::string_view(text).substr(at, len));
      at += len;
      Args so_far;
      const int32_t count = reference::SplitArguments(std::string_view(text).substr(0, at), so_far);
      ASSERT_EQ(pieces.Count(), count) << text << " cut at " << at;
      ASSERT_EQ(pieces.Size(), so_far.size()) << text << " cut at " << at;
      for (size_t i = 0; i < so_far.size(); ++i) ASSERT_EQ(pieces.Arg(i), so_far[i]) << text;
    }
    ASSERT_EQ(pieces.Take(), want) << text;
  }
}

// The views split as the plain form does, with and without quotes, and a list and buffer
// used again for the next text hold nothing of the last.
TEST(SplitArgumentViews, SplitsAsTheWholeText) {
  std::mt19937 rng(5);
  const std::string_view bits[] = {"a", " ", ",", "\"", "\"\"", "가", "%1", "x y"};
  std::vector<std::string_view> views;
  std::string unquoted = "stale";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) text += bits[rng() % std::size(bits)];
    Args want;
    const int32_t want_count = reference::SplitArguments(text, want);
    ASSERT_EQ(SplitArgumentViews(text, views, unquoted), want_count) << text;
    ASSERT_EQ(Args(views.begin(), views.end()), want) << text;
  }
}

// Long argument texts are searched for their commas, short ones walked: commas on either
// side of the change and at the ends split alike.
TEST(SplitArgumentViews, LongTextsSplitAsTheWholeText) {
  std::mt19937 rng(9);
  std::vector<std::string_view> views;
  std::string unquoted;
  for (int round = 0; round < 500; ++round) {
    std::string text(40 + rng() % 120, 'x');
    for (int commas = static_cast<int>(rng() % 6); commas > 0; --commas) {
      text[rng() % text.size()] = rng() % 3 == 0 ? ' ' : ',';
    }
    if (round % 7 == 0) text.back() = ',';
    if (round % 11 == 0) text.front() = ',';
    Args want;
    const int32_t want_count = reference::SplitArguments(text, want);
    ASSERT_EQ(SplitArgumentViews(text, views, unquoted), want_count) << text;
    ASSERT_EQ(Args(views.begin(), views.end()), want) << text;
  }
}

// The scanner's views of lines that ParseScriptLine copies: what a reader that never copies
// (the event runner, the validator) gets.
TEST(ScanScriptLine, Table) {
  const struct {
    std::string_view line;
    bool found;
    std::string_view word, arg_text, function, op, value;
    bool comment, condition, split;
  } cases[] = {
      {"   ", false, "", "", "", "", "", false, false, false},
      {"  ' IF x, y ", true, "'", " IF x, y", "", "", "", true, false, false},
      {" SETCNT  L1, 7 ", true, "SETCNT", "L1, 7", "", "", "", false, false, true},
      {"CANCEL", true, "CANCEL", "", "", "", "", false, false, true},
      {"if GetCnt(L1, \"a\") >= \"7\" then", true, "if", "L1, \"a\"", "GetCnt", ">", "= \"7\"",
       false, true, true},
      {"PUTCNT LV ( ) = L3", true, "PUTCNT", " ", "LV", "=", "L3", false, true, true},
      {"ELSEIF", true, "ELSEIF", "", "", "", "", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    LineScan scan;
    scan.Word = "untouched";
    ASSERT_EQ(ScanScriptLine(c.line, scan), c.found);
    if (!c.found) {
      EXPECT_EQ(scan.Word, "untouched");
      continue;
    }
    EXPECT_EQ(scan.Word, c.word);
    EXPECT_EQ(scan.ArgText, c.arg_text);
    EXPECT_EQ(scan.FunctionName, c.function);
    EXPECT_EQ(scan.Operator, c.op);
    EXPECT_EQ(scan.Value, c.value);
    EXPECT_EQ(scan.Comment, c.comment);
    EXPECT_EQ(scan.Condition, c.condition);
    EXPECT_EQ(scan.Split, c.split);
  }
}

TEST(ParseConditionLine, ALineWithoutBlankSetsNothing) {
  ParsedLine p;
  p.FunctionName = "KEEP";
  EXPECT_EQ(ParseConditionLine("IF", p), 0);
  EXPECT_EQ(p.FunctionName, "KEEP");
}

}  // namespace
}  // namespace velna::script
