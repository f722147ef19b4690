#include "gamedata/script/script_validator.h"

#include <gtest/gtest.h>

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

TEST(ValidateScript, MessageTexts) {
  EXPECT_EQ(ScriptCheckText(0), "");
  EXPECT_EQ(ScriptCheckText(1), "트리거가 존재하지 않습니다 - ");
  EXPECT_EQ(ScriptCheckText(8), "EndIf 트리거가 없습니다");
  EXPECT_EQ(ScriptCheckText(9), "Then 이 없습니다.");
  EXPECT_EQ(ScriptCheckText(42), "");
}

}  // namespace
}  // namespace velna::script
