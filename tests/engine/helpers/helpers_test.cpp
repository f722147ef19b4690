/*
 * Table-driven checks of three small helpers: scaling a value by rate and level, turning a style
 * code into font flags, and splitting a semicolon list into 16-bit integers. The rows concentrate
 * on the edges, such as rounding, clamping, codes out of range and malformed text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/helpers/apply_font_style.h"
#include "engine/helpers/apply_rate_by_level.h"
#include "engine/helpers/split_integer_list.h"

namespace velna {
namespace {

// Ordinary rows follow base + base * rate * level / 100: 50, 10, 3 gives 50 + 15 = 65, while 50,
// -50, 3 comes to -25 and is held at 0. A zero base still yields 1 at level 2 with rate 10 or -10,
// but 0 at level 1 or rate 0.
TEST(ApplyRateByLevel, ScalesByLevel) {
  struct Case {
    int16_t base, rate, level, want;
  } cases[] = {
      {50, 10, 3, 65},   {50, -10, 3, 35}, {50, -50, 3, 0},  {0, 10, 2, 1},
      {0, 10, 1, 0},     {0, 0, 5, 0},     {0, -10, 2, 1},   {100, 0, 9, 100},
      {5, 10, 1, 6},     // 5.5 rounds to the even 6
      {15, 10, 1, 16},   // 16.5 rounds to the even 16
      {10, 25, 1, 12},   // 12.5 -> 12
      {30000, 100, 5, 32767},  // clamped
  };
  for (const auto& c : cases)
    EXPECT_EQ(ApplyRateByLevel(c.base, c.rate, c.level), c.want)
        << c.base << " " << c.rate << " " << c.level;
}

// Codes 1 to 4 set one flag, 5 to 10 the pairs, 11 and 12 two of the triples, and 13 all four.
// Anything else means no style.
TEST(ApplyFontStyle, StyleCodes) {
  struct Case {
    int16_t code;
    FontStyleFlags want;
  } cases[] = {
      {0, {}},
      {-1, {}},
      {14, {}},
      {1, {true, false, false, false}},
      {2, {false, true, false, false}},
      {3, {false, false, true, false}},
      {4, {false, false, false, true}},
      {5, {true, true, false, false}},
      {6, {true, false, true, false}},
      {7, {true, false, false, true}},
      {8, {false, true, true, false}},
      {9, {false, true, false, true}},
      {10, {false, false, true, true}},
      {11, {true, true, true, false}},
      {12, {true, true, false, true}},
      {13, {true, true, true, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(FontStyleFromCode(c.code), c.want) << c.code;
}

TEST(ApplyFontStyle, SetsSizeAndAllStylesKeepingAnUnnamedFace) {
  gfx::FontSpec font{"바탕", 12, false, false, false, true};
  ScreenComponentRecord c;
  c.FontStyle = 11;
  c.FontSize = 0;
  ApplyFontStyle(font, c);
  // Size 0 becomes 9 and the unset name keeps the old face. The fourth flag was true and must end
  // false, so styles are replaced, not added.
  EXPECT_EQ(font, (gfx::FontSpec{"바탕", 9, true, true, true, false}));

  c.FontName = "굴림";
  c.FontSize = 14;
  c.FontStyle = -1;
  ApplyFontStyle(font, c);
  EXPECT_EQ(font, (gfx::FontSpec{"굴림", 14, false, false, false, false}));
}

// Text before the first semicolon is dropped, and without a semicolon the result is a single -1.
// An empty or non-numeric piece counts as 0, and 99999 is capped at 32767.
TEST(SplitIntegerList, ValuesFollowSemicolons) {
  struct Case {
    const char* text;
    std::vector<int16_t> want;
  } cases[] = {
      {";7", {7}},
      {"7", {-1}},
      {"", {-1}},
      {"a;1;2", {1, 2}},
      {";3;5;12", {3, 5, 12}},
      {";-4; 6", {-4, 6}},
      {";1;;x", {1, 0, 0}},
      {";99999", {32767}},
      {";", {0}},
  };
  for (const auto& c : cases) {
    // Filled beforehand to show that old contents are replaced, not appended to.
    std::vector<int16_t> got{42, 43};
    SplitIntegerList(c.text, got);
    EXPECT_EQ(got, c.want) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace velna
