#include "platform/text/cp949.h"

#include <gtest/gtest.h>

namespace velna::text {
namespace {

TEST(Cp949, RoundTripsKoreanAndAscii) {
  auto cp = ToCp949("파일이 없습니다 : a.bmp");
  ASSERT_TRUE(cp);
  EXPECT_EQ(cp->size(), Cp949ByteCount("파일이 없습니다 : a.bmp"));
  EXPECT_EQ(FromCp949(*cp), "파일이 없습니다 : a.bmp");
  EXPECT_EQ(*ToCp949("가"), "\xB0\xA1");
}

TEST(Cp949, UnrepresentableTextIsReported) {
  EXPECT_FALSE(ToCp949("\xF0\x9F\x98\x80"));   // emoji
  EXPECT_FALSE(ToCp949("bad \xC3"));           // truncated UTF-8
}

TEST(Cp949, InvalidBytesBecomeReplacementCharacters) {
  EXPECT_EQ(FromCp949("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(Cp949, CountsAndCuts) {
  struct Case {
    std::string_view text;
    size_t max;
    std::string_view cut;
  } cases[] = {
      {"abc", 2, "ab"},       {"가나다", 4, "가나"}, {"가나다", 5, "가나"},
      {"a가", 2, "a"},        {"a가", 3, "a가"},     {"", 3, ""},
      {"가", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutToCp949Bytes(c.text, c.max), c.cut) << c.text << c.max;
  EXPECT_EQ(Cp949ByteCount("a가b"), 4u);
  EXPECT_EQ(CharCount("a가b"), 3u);
}

}  // namespace
}  // namespace velna::text
