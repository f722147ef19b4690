/*
 * Drives a key table through acquire, loss and release, and checks when a poll may write the
 * caller's buffer. Key changes go into the table; a successful poll copies its state out.
 */
#include "platform/input/key_state.h"

#include <gtest/gtest.h>

#include "platform/input/dik_codes.h"

namespace velna::input {
namespace {

TEST(KeyStateTable, PollsOnlyWhileAcquiredAndFound) {
  KeyStateTable t;
  KeyStateBuffer buf{};
  buf[5] = 7;
  t.SetKey(dik::Up, true);
  EXPECT_FALSE(t.Poll(buf)) << "not acquired yet";
  EXPECT_EQ(buf[5], 7);

  ASSERT_TRUE(t.Acquire());
  ASSERT_TRUE(t.Poll(buf));
  EXPECT_EQ(buf[dik::Up], kKeyDownByte);
  // The 7 planted earlier is gone: a successful poll overwrites keys that are up too.
  EXPECT_EQ(buf[5], 0);

  t.SetLost(true);
  t.SetKey(dik::Up, false);
  EXPECT_FALSE(t.Poll(buf));
  EXPECT_EQ(buf[dik::Up], kKeyDownByte) << "a failed poll leaves the buffer alone";
  EXPECT_FALSE(t.Acquire());

  t.SetLost(false);
  t.Unacquire();
  EXPECT_FALSE(t.Poll(buf));
  // Failed polls count as well: one succeeded and three were refused.
  EXPECT_EQ(t.PollCount(), 4);
}

TEST(KeyStateTable, IgnoresCodesOutsideTheTable) {
  KeyStateTable t;
  for (int code : {-1, 0, 256, 1000}) {
    t.SetKey(code, true);
    EXPECT_FALSE(t.IsDown(code)) << code;
  }
  t.SetKey(255, true);
  EXPECT_TRUE(t.IsDown(255));
  t.ReleaseAll();
  EXPECT_FALSE(t.IsDown(255));
}

}  // namespace
}  // namespace velna::input
