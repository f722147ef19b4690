// The fake clock stands in for the steady clock: it copies a count of milliseconds on the
// system's monotonic clock that never goes back, read by polling, in which time passes only
// when the test lets it (Advance, or a step at each poll, as the real time a poll takes).
#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>

#include "platform/sys/clock.h"

namespace velna::sys {
namespace {

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// The real clock is what the fake copies: the monotonic clock in whole milliseconds, never
// going back from one poll to the next.
TEST(FakeClock, TheRealClockIsTheMonotonicOneInMilliseconds) {
  SteadyClock steady;
  int64_t last = steady.NowMs();
  for (int i = 0; i < 1000; ++i) {
    const int64_t before = MonotonicMs();
    const int64_t now = steady.NowMs();
    const int64_t after = MonotonicMs();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_LE(last, now);
    last = now;
  }
}

// A wait of n ms on either clock ends at the first poll that reads at least n ms later; the
// fake gets there only by the time the test lets pass, never by itself going back or jumping.
TEST(FakeClock, PollsNeverGoBackAndTimePassesOnlyAsTheTestLets) {
  FakeClock still(1000);
  EXPECT_EQ(still.NowMs(), 1000);
  EXPECT_EQ(still.NowMs(), 1000) << "stands still between polls";
  still.Advance(16);
  EXPECT_EQ(still.NowMs(), 1016);

  FakeClock stepping(0, 5);
  int polls = 0;
  const int64_t start = stepping.NowMs();
  int64_t last = start;
  for (int64_t now = start; now - start < 16; now = stepping.NowMs()) {
    EXPECT_GE(now, last);
    last = now;
    ++polls;
  }
  EXPECT_EQ(polls, 4) << "a 16 ms wait polled every 5 ms ends at the poll that reads 20";
  EXPECT_EQ(stepping.Peek(), 25);
}

}  // namespace
}  // namespace velna::sys
