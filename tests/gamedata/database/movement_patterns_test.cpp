// Movement-pattern files: their bytes, the round trip and the damaged files refused whole.
#include "gamedata/database/movement_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velna {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The expected file is 24 signature bytes, the line count as four little-endian bytes, then each
// line as a two-byte length and its text with no terminator. "V 4" becomes 3, 0, 'V', ' ', '4'.
TEST(MovementPatterns, GoldenBytes) {
  const std::vector<std::string> lines = {"V 4", "M 42 18", "X"};
  const auto bytes = EncodePatternFile(lines);
  ASSERT_TRUE(bytes);
  std::vector<uint8_t> want = Bytes("Layer 5 Movement Pattern");
  for (uint8_t b : {3, 0, 0, 0}) want.push_back(b);
  for (const std::string& l : lines) {
    // The high length byte can be a fixed 0 since these lines are far shorter than 256 bytes.
    want.push_back(static_cast<uint8_t>(l.size()));
    want.push_back(0);
    want.insert(want.end(), l.begin(), l.end());
  }
  EXPECT_EQ(*bytes, want);
}

TEST(MovementPatterns, RoundTripKeepsOrderAndKoreanText) {
  const std::vector<std::string> lines = {"W 1", "F", "M 0 0", "S 고블린"};
  const auto bytes = EncodePatternFile(lines);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(DecodePatternFile(*bytes), lines);
  // A tail behind the last line (an older, longer file) is ignored.
  auto longer = *bytes;
  longer.insert(longer.end(), {1, 2, 3});
  EXPECT_EQ(DecodePatternFile(longer), lines);
}

TEST(MovementPatterns, ZeroLinesIsAnEmptyList) {
  auto bytes = Bytes("Layer 5 Movement Pattern");
  bytes.insert(bytes.end(), {0, 0, 0, 0});
  const auto lines = DecodePatternFile(bytes);
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->empty());
}

// The good file is 38 bytes: 24 of signature, 4 of count, and 2 + 3 for each of its two lines.
// Each case breaks one of those parts, and the decoder must return nothing and give a reason, even
// where the first line is still readable.
TEST(MovementPatterns, DamagedFilesAreRefusedWhole) {
  const auto good = *EncodePatternFile(std::vector<std::string>{"V 1", "W 2"});
  // Returns a copy of the good file with n written over the count at bytes 24 to 27, low byte
  // first. 0xFFFFFFFF reads back as -1 in a signed count.
  const auto with_count = [&](uint32_t n) {
    auto b = good;
    for (int i = 0; i < 4; ++i) b[24 + static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    return b;
  };
  auto wrong_signature = good;
  wrong_signature[0] = 'l';
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"three bytes", {'L', 'a', 'y'}},
      {"signature only", Bytes("Layer 5 Movement Pattern")},
      {"wrong signature", wrong_signature},
      {"negative count", with_count(0xFFFFFFFFu)},
      {"count over 32767", with_count(32768)},
      {"more lines than the file holds", with_count(3)},
      {"a line cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"a count cut short", std::vector<uint8_t>(good.begin(), good.begin() + 24 + 4 + 5 + 1)},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(DecodePatternFile(c.bytes, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST(MovementPatterns, UnwritableLinesAreRefused) {
  EXPECT_FALSE(EncodePatternFile(std::vector<std::string>{"V 1", "😀"})) << "no CP949 form";
  // The line count tops out at 32767, the same limit the decoder holds to in the damaged cases, so
  // whatever is written can be read again.
  EXPECT_FALSE(EncodePatternFile(std::vector<std::string>(32768, "X")));
  EXPECT_TRUE(EncodePatternFile(std::vector<std::string>(32767, "X")));
}

}  // namespace
}  // namespace velna
