#include "gamedata/script/script_text.h"

#include <gtest/gtest.h>

#include <string>

namespace velna::script {
namespace {

// Characters as a walk from character to character counts them.
int32_t CountByWalking(std::string_view s) {
  int32_t n = 0;
  for (size_t i = 0; i < s.size(); i = NextChar(s, i)) ++n;
  return n;
}

// Runs of ASCII are counted eight bytes at a time: multi-byte and damaged sequences at every
// offset around such a run count as the walk counts them.
TEST(CharLength, CountsAsTheWalkAtEveryOffset) {
  const std::string pieces[] = {
      "상",                    // a whole three-byte character
      "\xEC\x83",              // a sequence cut short
      "\xEC" "A",              // a lead byte followed by ASCII
      "\x80\x80",              // stray continuation bytes
      "\xC3\xA9\x80",          // a two-byte character and one continuation too many
      "\xF0\x9F\x98\x80",      // four bytes
  };
  for (const std::string& piece : pieces) {
    for (size_t before = 0; before <= 17; ++before) {
      for (size_t after : {0u, 1u, 7u, 8u, 9u}) {
        const std::string s = std::string(before, 'a') + piece + std::string(after, 'b') + piece;
        SCOPED_TRACE(::testing::Message() << before << " before, " << after << " after");
        EXPECT_EQ(CharLength(s), CountByWalking(s));
      }
    }
  }
  EXPECT_EQ(CharLength(""), 0);
  EXPECT_EQ(CharLength(std::string(100, 'x')), 100);
}

TEST(TrimBlanks, OnlySpacesGo) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},       {"   ", ""},     {" a ", "a"},     {"a b", "a b"},
      {"  a  b  ", "a  b"}, {"\ta\t", "\ta\t"}, {"x", "x"}, {" \r\n", "\r\n"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TrimBlanks(in), out) << "[" << in << "]";
}

}  // namespace
}  // namespace velna::script
