#include "gamedata/script/script_text.h"

#include "platform/text/cp949.h"

namespace velna::script {

std::string_view TrimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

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
  size_t j = i + 1;
  while (j < i + n && j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
  return j;
}

int32_t CharLength(std::string_view s) {
  int32_t n = 0;
  for (size_t i = 0; i < s.size(); i = NextChar(s, i)) ++n;
  return n;
}

size_t ByteOffsetOfChar(std::string_view s, int32_t chars) {
  size_t i = 0;
  for (; i < s.size() && chars > 0; --chars) i = NextChar(s, i);
  return i;
}

}  // namespace velna::script
