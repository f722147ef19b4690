/*
 * Checks the conversion between UTF-8 and CP949 in both directions, and the counting and cutting
 * of UTF-8 text by the CP949 bytes it would take. Text without a CP949 form must be refused, while
 * bytes that do not decode must come back unchanged through escapes, which the counts and cuts
 * then treat as single bytes.
 */
#include "platform/text/cp949.h"

#include <gtest/gtest.h>

namespace velna::text {
namespace {

TEST(Cp949, RoundTripsKoreanAndAscii) {
  auto cp = ToCp949("파일이 없습니다 : a.bmp");
  ASSERT_TRUE(cp);
  EXPECT_EQ(cp->size(), Cp949ByteCount("파일이 없습니다 : a.bmp"));
  EXPECT_EQ(FromCp949(*cp), "파일이 없습니다 : a.bmp");
  // Pins the actual code, lead byte first; a round trip alone would pass with any reversible
  // mapping.
  EXPECT_EQ(*ToCp949("가"), "\xB0\xA1");
}

TEST(Cp949, UnrepresentableTextIsReported) {
  EXPECT_FALSE(ToCp949("\xF0\x9F\x98\x80"));   // emoji
  EXPECT_FALSE(ToCp949("bad \xC3"));           // truncated UTF-8
  EXPECT_FALSE(ToCp949("\xED\xA0\x80"));       // a surrogate that stands for no byte
  EXPECT_FALSE(ToCp949("\xEF\xBF\xBD"));       // U+FFFD has no CP949 form either
  EXPECT_FALSE(ToCp949("\xE3\x89\xBE"));       // U+327E: its code A2 E8 does not read back
}

// Bytes that are not CP949 are kept as escapes (U+DC00 + byte) and written back unchanged.
TEST(Cp949, UndecodableBytesSurviveARoundTrip) {
  struct Case {
    const char* what;
    // A literal with a hex digit after an escape is split, since "\xFFb" would read as one escape.
    std::string_view bytes;
    std::string_view utf8;
  } cases[] = {
      {"invalid bytes", "\xFF\xFE", "\xED\xB3\xBF\xED\xB3\xBE"},
      {"stray byte among text", "a\xFF" "b", "a\xED\xB3\xBF" "b"},
      {"lead byte cut off at the end", "\xB0\xA1\xB0", "가\xED\xB2\xB0"},
      {"lead byte before a byte that cannot follow it", "\xB0 x", "\xED\xB2\xB0 x"},
      {"lowest escaped byte", "\x80", "\xED\xB2\x80"},
      {"a pair the converter takes without giving a character", "\xA2\xE8", "\xED\xB2\xA2\xED\xB3\xA8"},
  };
  for (const Case& c : cases) {
    const std::string utf8 = FromCp949(c.bytes);
    EXPECT_EQ(utf8, c.utf8) << c.what;
    // A refused conversion is an empty optional, which equals no string, so it fails here too.
    EXPECT_EQ(ToCp949(utf8), std::string(c.bytes)) << c.what;
    EXPECT_EQ(Cp949ByteCount(utf8), c.bytes.size()) << c.what;
  }
}

TEST(Cp949, EscapedBytesCountAndCutAsOneByte) {
  // Takes 1 + 1 + 2 = 4 bytes in CP949, though 7 in UTF-8.
  const std::string s = "a" + FromCp949("\xFF") + "가";
  EXPECT_EQ(CharCount(s), 3u);
  EXPECT_EQ(CutToCp949Bytes(s, 2), "a\xED\xB3\xBF");
  // One byte is left after the escape and 가 needs two, so it is dropped whole.
  EXPECT_EQ(CutToCp949Bytes(s, 3), "a\xED\xB3\xBF");
  EXPECT_EQ(CutToCp949Bytes(s, 4), s);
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
