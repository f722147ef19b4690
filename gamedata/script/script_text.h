#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Small text helpers of the script language. Blanks are spaces only; words are compared
// after ASCII upper-casing (every keyword is ASCII). Script positions count characters, not
// bytes, as the script editor's text box counts them.
namespace velna::script {

// Inline plain loops: the blanks around a line's parts are few, and every part of every
// line a script reads is trimmed.
inline std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}
std::string UpperAscii(std::string_view s);
bool EqualsUpper(std::string_view s, std::string_view upper_word);

// Start of the character after the one that starts at byte i. A damaged sequence ends at
// the first byte that cannot continue it, so ASCII bytes (line breaks, digits) are always
// characters of their own.
size_t NextMultiByteChar(std::string_view s, size_t i);
inline size_t NextChar(std::string_view s, size_t i) {
  // Inline for ASCII: every walk over a script steps this way once a character.
  return static_cast<unsigned char>(s[i]) < 0x80 ? i + 1 : NextMultiByteChar(s, i);
}
// Characters in a UTF-8 text.
int32_t CharLength(std::string_view s);
// Byte offset at which the character at 0-based index `chars` starts (the size when past
// the end).
size_t ByteOffsetOfChar(std::string_view s, int32_t chars);

}  // namespace velna::script
