// Text a box quotes: one line, a few of the box's lines at most, never a character cut in two.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/quoted_text.h"

namespace velna::ui {
namespace {

TEST(QuotedText, ALongTextIsCutAtACharacterAndControlCharactersAreBlanks) {
  std::string words;
  for (int i = 0; i < 200; ++i) words += "한";
  struct Row {
    const char* what;
    std::string text;
    std::string quoted;
  } const rows[] = {
      {"short", "Quest", "Quest"},
      {"exactly the bound", std::string(kQuotedTextBytes, 'a'), std::string(kQuotedTextBytes, 'a')},
      {"one byte over", std::string(kQuotedTextBytes + 1, 'a'), std::string(kQuotedTextBytes, 'a') + "..."},
      {"a megabyte", std::string(size_t{1} << 20, 'a'), std::string(kQuotedTextBytes, 'a') + "..."},
      {"line breaks and a NUL", std::string("a\r\nb\0c\td", 8), "a  b c d"},
      {"a DEL", "a\x7F" "b", "a b"},
      {"Hangul across the bound", words, words.substr(0, kQuotedTextBytes) + "..."},
      {"the bound inside a character", "x" + words, "x" + words.substr(0, kQuotedTextBytes - 3) + "..."},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(QuotedText(r.text), r.quoted) << r.what;
  }
}

}  // namespace
}  // namespace velna::ui
