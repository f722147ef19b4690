#include "gamedata/script/script_validator.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/gamedata/script/script_reference.h"

namespace velna::script {
namespace {

std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) {
    if (!s.empty()) s += "\r\n";
    s += l;
  }
  return s;
}

// Spans are character positions: a line's ErrorStart is the previous line's LineEnd (its
// CR) + 1, its ErrorEnd its own CR, or the text's length for the last line.
struct Case {
  std::string script;
  int16_t code;
  std::vector<int32_t> depths;
  int32_t error_start;
  int32_t error_end;
};

TEST(ValidateScript, CodesDepthsAndSpans) {
  const Case cases[] = {
      {"", 0, {}, 0, 0},
      {Lines({"IF GETCNT(1) = 1 THEN", "ELSE", "ENDIF", "END"}), 0, {1, 1, 1, 0}, 36, 39},
      {Lines({"IF GETCNT(1) = 1 THEN", "  IF GETMONEY() > 5 THEN", "  NOTICE 1, 2",
              "  ENDIF", "ELSEIF GETCNT(2) <> 3 THEN", "ENDIF"}),
       0, {1, 2, 2, 2, 1, 1}, 101, 106},
      {"ENDIF", 3, {}, 0, 5},
      {Lines({"END", "ELSE"}), 4, {0}, 5, 9},
      {Lines({"END", "  ELSEIF GETCNT(1) = 1 THEN"}), 5, {0}, 5, 32},
      {"IF GETCNT(1) = 1 THEN", 8, {1}, 0, 21},
      {Lines({"IF GETCNT(1) = 1 THEN", "ENDIF", "IF TICK() > 1 THEN", "END"}), 8,
       {1, 1, 1, 1}, 30, 49},
      {"IF GETCNT(1) 1 THEN", 7, {}, 0, 19},
      {"PUTCNT GETMONEY() P1", 7, {}, 0, 20},
      {"IF GETCNT(1) = 1", 9, {}, 0, 16},
      {Lines({"END", "ELSEIF GETCNT(1) = 1"}), 9, {0}, 5, 25},  // before the depth check
      {"IF NOSUCHFUNC() = 1 THEN", 6, {}, 0, 24},
      {"IF GETCNT() = 1 THEN", 6, {}, 0, 20},
      {"IF GETSTAT(1, x) = 1 THEN", 6, {}, 0, 25},
      {"PUTCNT GETCNT() = P1", 6, {}, 0, 20},
      {"FADETO", 2, {}, 0, 6},
      {"Fadeto 1", 0, {0}, 0, 8},
      {"FADETO 1, slow", 2, {}, 0, 14},
      {"RESUME", 2, {}, 0, 6},
      {"NOSUCH 1", 1, {}, 0, 8},
      {"GETCNT 1", 1, {}, 0, 8},
      {"SETTILE 1, 2, 3", 1, {}, 0, 15},
      {Lines({"' NOSUCH, never checked", "  'also", "", "   ", "END"}), 0, {0, 0, 0, 0, 0}, 41, 44},
      {Lines({"; top", "GOTO nowhere", "GOTO"}), 2, {0, 0}, 21, 25},
      // A PUTCNT without a counter is not refused.
      {"PUTCNT GETCNT(1) =", 0, {0}, 0, 18},
      // A final CR LF adds no line; positions count characters.
      {"NOTICE 안녕, 2\r\n", 0, {0}, 0, 13},
      {Lines({"NOTICE 가나다, 1", "ENDIF"}), 3, {0}, 15, 20},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> depths{99};
    int32_t start = -1, end = -1;
    EXPECT_EQ(ValidateScript(c.script, depths, start, end), c.code) << c.script;
    EXPECT_EQ(depths, c.depths) << c.script;
    EXPECT_EQ(start, c.error_start) << c.script;
    EXPECT_EQ(end, c.error_end) << c.script;
  }
}

// A line ending in a lone CR runs on: the next line holds it whole, from the last line feed.
TEST(ValidateScript, LinesEndingInALoneCr) {
  const Case cases[] = {
      {"' a\r' b\r' c", 0, {0, 0, 0}, 9, 11},
      {"ADDITEM 검\rADDITEM 방패", 0, {0, 0}, 11, 20},  // one argument: 검 CR ADDITEM 방패
      {"NOTICE a, 1\rNOTICE b, 2", 2, {0}, 13, 23},    // argument 2 is 1 CR NOTICE b
      {"IF GETCNT(1) = 1 THEN\rEND\rENDIF", 9, {1}, 23, 26},
      {"IF GETCNT(1) = 1 THEN\rIF GETCNT(2) = 2 THEN", 8, {1, 2}, 23, 43},
      {"IF TICK() > 1 THEN\r\nENDIF x\rENDIF y", 3, {1, 1}, 29, 35},
      {"  \rEND", 1, {0}, 4, 6},
      {"PUTCNT GETMONEY() = P1\rEND", 0, {0, 0}, 24, 26},
      {"ADDITEM \"a\r\"\"b\", c\rxy", 0, {0, 0, 0}, 20, 21},  // a CR inside quotes
  };
  for (const auto& c : cases) {
    for (bool fast : {true, false}) {
      std::vector<int32_t> depths{99};
      int32_t start = -1, end = -1;
      const int16_t code = fast ? ValidateScript(c.script, depths, start, end)
                                : reference::ValidateScript(c.script, depths, start, end);
      EXPECT_EQ(code, c.code) << c.script << (fast ? "" : " (rules)");
      EXPECT_EQ(depths, c.depths) << c.script << (fast ? "" : " (rules)");
      EXPECT_EQ(start, c.error_start) << c.script << (fast ? "" : " (rules)");
      EXPECT_EQ(end, c.error_end) << c.script << (fast ? "" : " (rules)");
    }
  }
}

// Scripts of random lines broken by CR LF, lone CR or lone LF check as the plain validator
// checks them, which parses every line whole.
TEST(ValidateScript, AgreesWithParsingEveryLineWhole) {
  std::mt19937 rng(5);
  const std::string_view starts[] = {"ADDITEM ", "NOTICE ", "IF GETCNT(1) = 1 THEN", "ENDIF",
                                     "ELSE", "ELSEIF TICK() > 2 THEN", "PUTCNT GETMONEY() = P1",
                                     "' c", "  ", "FADETO ", "SELECTION ", "GOTO ", "ENDIF x",
                                     "IF GETSTAT(1, 2) = 1 THEN", "END", "CONVMSG "};
  const std::string_view bits[] = {"1", "a", ",", ", ", "\"", "\"\"", "%P1", " ", "True", "2.5",
                                   "가", "THEN", ")", "("};
  const std::string_view breaks[] = {"\r\n", "\r", "\r", "\n", "\r "};
  int agreed_long = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string script;
    const int lines = 1 + static_cast<int>(rng() % 8);
    for (int l = 0; l < lines; ++l) {
      script += starts[rng() % std::size(starts)];
      const int n = static_cast<int>(rng() % 4);
      for (int i = 0; i < n; ++i) script += bits[rng() % std::size(bits)];
      if (l + 1 < lines || rng() % 2) script += breaks[rng() % std::size(breaks)];
    }
    std::vector<int32_t> d1, d2;
    int32_t s1, e1, s2, e2;
    const int16_t c1 = ValidateScript(script, d1, s1, e1);
    const int16_t c2 = reference::ValidateScript(script, d2, s2, e2);
    ASSERT_EQ(c1, c2) << script;
    ASSERT_EQ(d1, d2) << script;
    ASSERT_EQ(std::tie(s1, e1), std::tie(s2, e2)) << script;
    if (d1.size() >= 3) ++agreed_long;
  }
  EXPECT_GT(agreed_long, 100);  // the scripts reach past their first lines
}

TEST(ValidateScript, MessageTexts) {
  EXPECT_EQ(ScriptCheckText(0), "");
  EXPECT_EQ(ScriptCheckText(1), "트리거가 존재하지 않습니다 - ");
  EXPECT_EQ(ScriptCheckText(8), "EndIf 트리거가 없습니다");
  EXPECT_EQ(ScriptCheckText(9), "Then 이 없습니다.");
  EXPECT_EQ(ScriptCheckText(42), "");
}

}  // namespace
}  // namespace velna::script
