#include "gamedata/script/line_bounds.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/gamedata/script/script_reference.h"

namespace velna::script {
namespace {

struct BoundsCase {
  std::string text;
  int32_t position;
  std::string line;
  int32_t line_start;
  int32_t line_end;
  int32_t first_non_blank;
};

TEST(FindLineBounds, Table) {
  const BoundsCase cases[] = {
      {"AB\r\nCD", 5, "CD", 4, 6, 4},
      {"AB\r\nCD", 1, "AB", 0, 3, 0},
      {"AB\r\nCD", 0, "AB", 0, 3, 0},
      {"AB\r\nCD", -7, "AB", 0, 3, 0},
      {"AB\r\nCD", 3, "AB", 0, 3, 0},     // the CR ends its own line
      {"AB\r\nCD", 4, "CD", 4, 6, 4},     // the LF begins the next
      {"AB\r\nCD", 6, "CD", 4, 6, 4},
      {"AB\r\nCD", 99, "CD", 4, 6, 4},
      {"AB\r\n", 4, "", 4, 4, 4},
      {"", 0, "", 0, 0, 0},
      {"  x y\r\n", 0, "  x y", 0, 6, 2},
      {"a\r\n   \r\nb", 4, "   ", 3, 7, 6},
      // Positions count characters: each syllable is one.
      {"가나\r\n  다라", 4, "  다라", 4, 8, 6},
      {"가나\r\n  다라", 2, "가나", 0, 3, 0},
      // A line feed without carriage return does not end a line.
      {"a\nb\r\nc", 0, "a\nb", 0, 4, 0},
  };
  for (const auto& c : cases) {
    int32_t end = -1, start = -1, nb = -1;
    std::string_view line = FindLineBounds(c.text, c.position, end, start, nb);
    EXPECT_EQ(line, c.line) << c.text << " @" << c.position;
    EXPECT_EQ(start, c.line_start) << c.text << " @" << c.position;
    EXPECT_EQ(end, c.line_end) << c.text << " @" << c.position;
    EXPECT_EQ(nb, c.first_non_blank) << c.text << " @" << c.position;
  }
}

std::vector<std::string> Walk(std::string_view text) {
  std::vector<std::string> lines;
  ScriptLineLocator loc(text);
  for (int32_t pos = 0; pos < loc.Length();) {
    int32_t end, start, nb;
    lines.emplace_back(loc.Find(pos, end, start, nb));
    pos = end + 1;
  }
  return lines;
}

TEST(FindLineBounds, WalkingAScript) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Walk("IF A() = 1 THEN\r\n  END\r\nENDIF"), (V{"IF A() = 1 THEN", "  END", "ENDIF"}));
  EXPECT_EQ(Walk("one\r\n"), V{"one"});  // a final CR LF adds no line
  EXPECT_EQ(Walk("\r\n\r\nx"), (V{"", "", "x"}));
  EXPECT_EQ(Walk(""), V{});
  EXPECT_EQ(Walk("가\r\n나다\r\n라"), (V{"가", "나다", "라"}));
}

// The locator remembers where it was; any order of look-ups gives what a fresh look-up gives.
TEST(FindLineBounds, LocatorAgreesWithFreshLookups) {
  std::mt19937 rng(7);
  const std::string_view pieces[] = {"a", " ", "\r\n", "\r", "\n", "가", "IF"};
  for (int round = 0; round < 50; ++round) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += pieces[rng() % std::size(pieces)];
    ScriptLineLocator loc(text);
    for (int k = 0; k < 40; ++k) {
      auto pos = static_cast<int32_t>(rng() % 80) - 5;
      int32_t e1, s1, n1, e2, s2, n2;
      auto a = loc.Find(pos, e1, s1, n1);
      auto b = FindLineBounds(text, pos, e2, s2, n2);
      ASSERT_EQ(a, b);
      ASSERT_EQ(std::tie(e1, s1, n1), std::tie(e2, s2, n2));
      ASSERT_GE(e1, std::max(pos, 0) > loc.Length() ? loc.Length() : std::max(pos, 0));
    }
  }
}

// Random texts of CR LF, lone CR, lone LF, blanks and two-byte characters: every look-up,
// in a walk and out of order, gives what the rules give.
TEST(FindLineBounds, AgreesWithTheRulesOnAnyText) {
  std::mt19937 rng(11);
  const std::string_view pieces[] = {"a", " ", "  ", "\r\n", "\r", "\r", "\n", "가", "x y"};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) text += pieces[rng() % std::size(pieces)];
    ScriptLineLocator walk(text);
    ScriptLineLocator jump(text);
    for (int32_t pos = -1; pos <= walk.Length() + 1; ++pos) {
      int32_t e0, s0, n0, e1, s1, n1, e2, s2, n2;
      const auto want = reference::FindLineBounds(text, pos, e0, s0, n0);
      ASSERT_EQ(walk.Find(pos, e1, s1, n1), want) << round << " @" << pos;
      ASSERT_EQ(std::tie(e1, s1, n1), std::tie(e0, s0, n0)) << round << " @" << pos;
      const auto back = static_cast<int32_t>(rng() % static_cast<uint32_t>(walk.Length() + 1));
      const auto got = jump.Find(back, e2, s2, n2);
      ASSERT_EQ(got, reference::FindLineBounds(text, back, e0, s0, n0)) << round << " @" << back;
      ASSERT_EQ(std::tie(e2, s2, n2), std::tie(e0, s0, n0)) << round << " @" << back;
    }
  }
}

// Only CR LF ends a line: after a lone CR the next line runs back to the last line feed.
TEST(FindLineBounds, LinesAfterALoneCrRunBackToTheLineFeed) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Walk("a\rb\rcd"), (V{"a", "a\rb", "a\rb\rcd"}));
  EXPECT_EQ(Walk("x\r\n  a\rbc"), (V{"x", "  a", "  a\rbc"}));
  // The walk stops when it reaches the text's length: one character after the last CR is
  // never a line of its own.
  EXPECT_EQ(Walk("a\rb"), (V{"a"}));
  int32_t end, start, nb;
  EXPECT_EQ(FindLineBounds("x\r\n  a\rb", 8, end, start, nb), "  a\rb");
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 8);
  EXPECT_EQ(nb, 5);
}

TEST(ReadDigits, Table) {
  struct Case {
    std::string text;
    int32_t start;
    int32_t offset;
    std::string digits;
    int32_t offset_after;
  };
  const Case cases[] = {
      {"P12x", 2, 0, "12", 2},
      {"P12x", 1, 1, "12", 3},
      {"P12", 2, 0, "12", 2},
      {"Px", 2, 0, "", 0},
      {"%L31,", 3, 0, "31", 2},
      {"가%P7", 4, 0, "7", 1},  // positions count characters
      {"P12", 9, 0, "", 0},
      {"P12", 0, 0, "", 0},
      {"P12", -3, 0, "", 0},
  };
  for (const auto& c : cases) {
    int32_t offset = c.offset;
    EXPECT_EQ(ReadDigits(c.text, c.start, offset), c.digits) << c.text << " " << c.start;
    EXPECT_EQ(offset, c.offset_after) << c.text << " " << c.start;
  }
}

}  // namespace
}  // namespace velna::script
