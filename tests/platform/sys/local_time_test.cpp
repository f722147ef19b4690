/*
 * Checks the clock's reading against localtime_r, and the day-half names and date separator
 * against the LC_TIME locale. That locale belongs to the whole process, so each test of names sets
 * the one it needs first, and "C" is put back after German or Korean.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <ctime>

#include "platform/sys/system_local_time.h"

namespace velna {
namespace {

TEST(SystemLocalTime, ReadsTheMachinesLocalCalendar) {
  sys::SystemLocalTime clock;
  const std::time_t before = std::time(nullptr);
  const sys::LocalDateTime now = clock.Now();
  std::tm local{};
  localtime_r(&before, &local);
  EXPECT_EQ(now.Year, local.tm_year + 1900);
  EXPECT_GE(now.Month, 1);
  EXPECT_LE(now.Month, 12);
  EXPECT_GE(now.Day, 1);
  EXPECT_LE(now.Day, 31);
  EXPECT_GE(now.Hour, 0);
  EXPECT_LE(now.Hour, 23);
  // 60 is allowed because a tm's seconds may count a leap second.
  EXPECT_LE(now.Second, 60);
}

TEST(DayPeriodName, TheCLocaleNamesNoneSoAmAndPmStand) {
  ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
  EXPECT_EQ(sys::DayPeriodName(false), "AM");
  EXPECT_EQ(sys::DayPeriodName(true), "PM");
}

TEST(DateSeparator, ComesFromTheLocalesShortDate) {
  ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
  EXPECT_EQ(sys::DateSeparator(), "/");
  EXPECT_EQ(sys::SystemLocalTime().Names(), (sys::TimeNames{"AM", "PM", "/"}));
  // setlocale returns null where the locale is not installed, and the German check is then passed
  // over.
  if (std::setlocale(LC_TIME, "de_DE.UTF-8")) {
    EXPECT_EQ(sys::DateSeparator(), ".");
    std::setlocale(LC_TIME, "C");
  }
}

TEST(DayPeriodName, AKoreanTimeLocaleNamesItsOwn) {
  if (!std::setlocale(LC_TIME, "ko_KR.UTF-8")) GTEST_SKIP() << "no Korean locale on this machine";
  EXPECT_EQ(sys::DayPeriodName(false), "오전");
  EXPECT_EQ(sys::DayPeriodName(true), "오후");
  std::setlocale(LC_TIME, "C");
}

}  // namespace
}  // namespace velna
