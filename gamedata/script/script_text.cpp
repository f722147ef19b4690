/*
 * Compares and upper-cases ASCII words and steps through UTF-8 text by character, so that
 * character positions can be turned into byte offsets.
 */
#include "gamedata/script/script_text.h"

#include <cstdint>
#include <cstring>

#include "platform/text/cp949.h"

namespace velna::script {

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Only s is folded; upper_word must already be in upper case or its letters never match.
bool EqualsUpper(std::string_view s, std::string_view upper_word) {
  if (s.size() != upper_word.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper_word[i]) return false;
  }
  return true;
}

size_t NextMultiByteChar(std::string_view s, size_t i) {
  size_t n = text::Utf8SeqLength(static_cast<unsigned char>(s[i]));
  // Stops early at a byte that is no continuation or at the text's end, but has always moved at
  // least one byte, so walks finish.
  size_t j = i + 1;
  while (j < i + n && j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
  return j;
}

int32_t CharLength(std::string_view s) {
  int32_t n = 0;
  size_t i = 0;
  while (i < s.size()) {
    // Eight ASCII bytes are eight characters: most of a script is ASCII.
    uint64_t eight;
    if (s.size() - i >= sizeof eight) {
      std::memcpy(&eight, s.data() + i, sizeof eight);
      // The mask picks the top bit of each byte, which is clear in ASCII, whatever the byte order.
      if ((eight & 0x8080808080808080u) == 0) {
        i += sizeof eight;
        n += static_cast<int32_t>(sizeof eight);
        continue;
      }
    }
    i = NextChar(s, i);
    ++n;
  }
  return n;
}

size_t ByteOffsetOfChar(std::string_view s, int32_t chars) {
  size_t i = 0;
  for (; i < s.size() && chars > 0; --chars) i = NextChar(s, i);
  return i;
}

}  // namespace velna::script
