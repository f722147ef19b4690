#include "platform/sys/log_limiter.h"

#include <gtest/gtest.h>

#include <string>

namespace velna::sys {
namespace {

TEST(BoundLogLine, ControlCharactersBecomeBlanksAndALongLineIsCutAtACharacter) {
  EXPECT_EQ(BoundLogLine("music not found: a\rb\r\nc\td", 100), "music not found: a b  c d");
  EXPECT_EQ(BoundLogLine("short", 5), "short");
  // "가" is three bytes: a cut inside it backs to the character's start.
  EXPECT_EQ(BoundLogLine("ab가나", 4), "ab... (6 more bytes)");
  EXPECT_EQ(BoundLogLine("ab가나", 5), "ab가... (3 more bytes)");
  const std::string flood(60000, 'x');
  const std::string cut = BoundLogLine(flood, 1000);
  EXPECT_EQ(cut, std::string(1000, 'x') + "... (59000 more bytes)");
}

// The programs pass a steady clock's time, far past one window from its start; the tests'
// clocks start near 0.
TEST(LogLimiter, ARepeatedLineIsWrittenAFewTimesAWindowAndWhatWasLeftOutIsCounted) {
  for (const int64_t start : {int64_t{1000}, int64_t{10'000'000}}) {
    SCOPED_TRACE(start);
    LogLimiter limiter({.max_line_bytes = 100, .max_repeats = 3, .max_lines = 100, .window_ms = 10000});
    int written = 0;
    for (int i = 0; i < 1000; ++i) {
      const auto a = limiter.Admit(start + i, "music not found: x");
      EXPECT_TRUE(a.left_out.empty());
      written += a.write ? 1 : 0;
    }
    EXPECT_EQ(written, 3);
    // Another line in the same window still gets through.
    EXPECT_TRUE(limiter.Admit(start + 4000, "map changed").write);
    // The next window names what the last one left out, and lets the line through again.
    const auto next = limiter.Admit(start + 10000, "music not found: x");
    EXPECT_EQ(next.left_out, "(997 more left out within 10 s: repeated, or too many)");
    EXPECT_TRUE(next.write);
    EXPECT_EQ(limiter.Flush(), "");
  }
}

TEST(LogLimiter, NoMoreThanSoManyLinesAWindowWhateverTheyAre) {
  LogLimiter limiter({.max_line_bytes = 100, .max_repeats = 3, .max_lines = 5, .window_ms = 1000});
  int written = 0;
  for (int i = 0; i < 50; ++i) written += limiter.Admit(0, "line " + std::to_string(i)).write ? 1 : 0;
  EXPECT_EQ(written, 5);
  // A clock that went back starts a new window rather than holding the log shut.
  const auto back = limiter.Admit(-5000, "line 0");
  EXPECT_EQ(back.left_out, "(45 more left out within 1 s: repeated, or too many)");
  EXPECT_TRUE(back.write);
}

}  // namespace
}  // namespace velna::sys
