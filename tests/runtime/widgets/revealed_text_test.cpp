// A message box's text counts the characters shown on from the part shown last: every count,
// growing, staying or going back, gives the same part as counting from the start.
#include "runtime/widgets/revealed_text.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/interpreter/message_text.h"
#include "runtime/widgets/text_chars.h"

namespace velna::runtime {
namespace {

TEST(RevealedText, EveryCountGivesWhatCountingFromTheStartGives) {
  ScriptTextAccount texts;
  RevealedText shown;
  const std::string text = "가/@나 a//b다\xED\xB2\x80" "라";  // an escaped byte among Hangul and marks
  shown.Set(texts, text);
  EXPECT_EQ(shown.Chars(), 12u);
  for (const size_t count : {0, 1, 2, 2, 3, 7, 6, 12, 13, 40, 5, 0, 11}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(shown.FirstChars(count), CharRange(text, 0, count));
    EXPECT_EQ(RevealedPart(shown, count), RevealedPart(text, count));
  }
  const uint64_t version = shown.Version();
  shown.Set(texts, "새 글");
  EXPECT_NE(shown.Version(), version);
  EXPECT_EQ(shown.FirstChars(2), "새 ") << "a new text counts from its start";
}

}  // namespace
}  // namespace velna::runtime
