/*
 * Checks the bounded text helpers: appending, trimming blanks, splitting a line at commas and
 * grouping digits. The trimming functions get a writable buffer, while the comma splitter keeps
 * its place in a CommaFields object between calls. Passing a line starts that object over, and
 * passing null asks for the next field.
 */
#include "install/common/string_utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace velna::install {
namespace {

TEST(StringUtils, AppendBoundedKeepsTheWholeWithinItsSize) {
  struct Row {
    const char* start;
    size_t size;
    const char* text;
    const char* want;
  } rows[] = {
      {"ab", 6, "cd", "abcd"},
      {"ab", 5, "cdef", "abcd"},  // room 3: two characters and the terminator
      {"ab", 3, "cd", "ab"},      // room 1: only the terminator
      {"abc", 3, "d", "abc"},     // already at the size: unchanged
      {"", 1, "x", ""},
  };
  for (const Row& r : rows) {
    // The array is larger than the sizes passed in, so a bound that is off by one shows up as
    // wrong text.
    char buf[16];
    std::strcpy(buf, r.start);
    EXPECT_STREQ(AppendBounded(r.size, buf, r.text), r.want) << r.start << " + " << r.text;
  }
}

TEST(StringUtils, BlanksAreSpacesAndTabsOnly) {
  EXPECT_TRUE(IsBlank(nullptr));
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank(" \t "));
  EXPECT_FALSE(IsBlank(" \n "));
  char buf[32];
  // The buffer is filled again before each trim, as the functions may change it in place.
  std::strcpy(buf, " \t a b \t");
  EXPECT_STREQ(TrimLeft(buf), "a b \t");
  std::strcpy(buf, " \t a b \t");
  EXPECT_STREQ(TrimRight(buf), " \t a b");
  std::strcpy(buf, " \t a b \t");
  EXPECT_STREQ(TrimBlanks(buf), "a b");
  std::strcpy(buf, "  \\\\a\\b");
  EXPECT_STREQ(StripLeadingBackslashes(buf), "a\\b");
}

TEST(StringUtils, CommaFieldsGiveEmptyFieldsAndThenEmptyForever) {
  CommaFields f;
  char copy[kPathSize];
  EXPECT_STREQ(NextCommaField(&f, copy, "a,,b"), "a");
  EXPECT_STREQ(copy, "a");
  // The copy is optional: with null the field is still returned and the position moves on.
  EXPECT_STREQ(NextCommaField(&f, nullptr, nullptr), "");
  EXPECT_STREQ(NextCommaField(&f, copy, nullptr), "b");
  EXPECT_STREQ(copy, "b");
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(NextCommaField(&f, copy, nullptr), "");
  // Fields are not trimmed; a new line starts over.
  EXPECT_STREQ(NextCommaField(&f, nullptr, " x ,y"), " x ");
  EXPECT_STREQ(NextCommaField(&f, nullptr, nullptr), "y");
}

TEST(StringUtils, ALineLongerThanTheTokenizerHoldsIsCut) {
  const std::string line = std::string(2000, 'a') + ",b";
  CommaFields f;
  char copy[kPathSize];
  // The comma stands at position 2000, past the cut, so "b" is lost and the next field is empty.
  // The copy has its own, smaller limit.
  EXPECT_EQ(std::strlen(NextCommaField(&f, copy, line.c_str())), kLineSize - 1);
  EXPECT_EQ(std::strlen(copy), kPathSize - 1);
  EXPECT_STREQ(NextCommaField(&f, nullptr, nullptr), "");
}

TEST(StringUtils, ThousandsAreGroupedFromTheRight) {
  struct Row {
    uint32_t n;
    const char* want;
  } rows[] = {{0, "0"},
              {999, "999"},
              {1234, "1,234"},
              {1234567, "1,234,567"},
              {100000, "100,000"},
              {4294967295u, "4,294,967,295"}};
  for (const Row& r : rows) {
    // The longest result, "4,294,967,295", takes 13 characters and a terminator.
    char out[16];
    EXPECT_STREQ(FormatThousands(r.n, out), r.want);
  }
}

}  // namespace
}  // namespace velna::install
