#pragma once
#include <string>

namespace velna::testsupport {

// `count` Hangul syllables from 가 on, in UTF-8: text whose every character is a glyph of its own.
inline std::string HangulSyllables(int count) {
  std::string text;
  for (char32_t cp = 0xAC00; cp < 0xAC00 + static_cast<char32_t>(count); ++cp) {
    text += static_cast<char>(0xE0 | (cp >> 12));
    text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return text;
}

}  // namespace velna::testsupport
