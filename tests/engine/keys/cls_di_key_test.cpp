/*
 * Drives clsDIKey with an in-memory key table in the place of a real keyboard. A test hands the
 * table to Initialze, changes keys with SetKey and compares what KeyStatus answers. The poll
 * counter and the lost switch of the table let the tests tell a fresh read from a remembered one.
 */
#include "engine/keys/cls_di_key.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/dik_codes.h"

namespace velna {
namespace {

TEST(clsDIKey, ReadsTheKeyTableAnewOnEveryQuestion) {
  input::KeyStateTable keyboard;
  clsDIKey keys;
  keys.Initialze(keyboard);
  EXPECT_TRUE(keyboard.Acquired());

  EXPECT_FALSE(keys.KeyStatus(input::dik::Down));
  keyboard.SetKey(input::dik::Down, true);
  EXPECT_TRUE(keys.KeyStatus(input::dik::Down));
  keyboard.SetKey(input::dik::Down, false);
  EXPECT_FALSE(keys.KeyStatus(input::dik::Down));
  // Three questions made three polls, so none of the answers came from a stored copy.
  EXPECT_EQ(keyboard.PollCount(), 3);
}

TEST(clsDIKey, UnboundAndOutOfRangeCodesAreUp) {
  input::KeyStateTable keyboard;
  clsDIKey keys;
  keys.Initialze(keyboard);
  keyboard.SetKey(255, true);
  EXPECT_FALSE(keys.KeyStatus(-1));
  EXPECT_EQ(keyboard.PollCount(), 0) << "-1 must not touch the device";
  EXPECT_FALSE(keys.KeyStatus(300));
  EXPECT_FALSE(keys.KeyStatus(-5));
  // 255 is the last code of the table, so the range check must let it through while 300 reads as
  // up.
  EXPECT_TRUE(keys.KeyStatus(255));
}

TEST(clsDIKey, LostDeviceAnswersFromTheLastState) {
  input::KeyStateTable keyboard;
  clsDIKey keys;
  keys.Initialze(keyboard);
  keyboard.SetKey(input::dik::Space, true);
  ASSERT_TRUE(keys.KeyStatus(input::dik::Space));
  keyboard.SetLost(true);
  keyboard.SetKey(input::dik::Space, false);
  keyboard.SetKey(input::dik::Q, true);
  EXPECT_TRUE(keys.KeyStatus(input::dik::Space));
  EXPECT_FALSE(keys.KeyStatus(input::dik::Q));

  // Unacquired reads fail the same way; acquiring again reads the table.
  keyboard.SetLost(false);
  keys.KeyUnacquire();
  EXPECT_TRUE(keys.KeyStatus(input::dik::Space));
  keys.KeyAcquire();
  EXPECT_FALSE(keys.KeyStatus(input::dik::Space));
  EXPECT_TRUE(keys.KeyStatus(input::dik::Q));
}

TEST(clsDIKey, WithoutAKeyboardEveryKeyIsUp) {
  clsDIKey keys;
  EXPECT_FALSE(keys.KeyStatus(input::dik::Escape));
  EXPECT_EQ(keys.KeyName(1), "");
}

TEST(clsDIKey, GettingKeyboardRaisesKeyDownForEachKeyOnce) {
  input::KeyStateTable keyboard;
  clsDIKey keys;
  keys.Initialze(keyboard);
  keyboard.SetKey(input::dik::Escape, true);
  keyboard.SetKey(input::dik::Up, true);
  std::vector<int16_t> raised;
  keys.KeyDown = [&](int16_t code) { raised.push_back(code); };
  keys.GettingKeyboard();
  // Comparing the whole list also fixes the order of the codes and catches a key that is raised
  // twice.
  EXPECT_EQ(raised, (std::vector<int16_t>{input::dik::Escape, input::dik::Up}));
}

}  // namespace
}  // namespace velna
