// The script box's rule for text from outside it, on its own: the box's own text takes a CR as a
// line break too, so only here does a CR left in show.
#include "editor/scripteditor/script_chars.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace velna::editor {
namespace {

std::string CodePoints(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "<%X>", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

// Every line end, CR LF and a CR alone too, is one LF; a noncharacter goes; a code point no
// character is assigned yet stays.
TEST(ScriptChars, PastedTextKeepsOneLfForEachLineEndAndNoNoncharacter) {
  const struct {
    const char* name;
    std::u32string pasted, taken;
  } rows[] = {
      {"CR", U"a\rb", U"a\nb"},
      {"CR LF", U"a\r\nb", U"a\nb"},
      {"LF CR", U"a\n\rb", U"a\n\nb"},
      {"CR CR LF", U"a\r\r\nb", U"a\n\nb"},
      {"CR at the end", U"a\r", U"a\n"},
      {"line and paragraph separators", U"a\U00002028b\U00002029c", U"a\nb\nc"},
      {"noncharacters", U"a\U0000FFFEb\U0000FDD0c\U0001FFFFd", U"abcd"},
      {"unassigned code points", U"a\U00000378b\U000E0080c", U"a\U00000378b\U000E0080c"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(CodePoints(ScriptPasteText(r.pasted)), CodePoints(r.taken));
  }
}

}  // namespace
}  // namespace velna::editor
