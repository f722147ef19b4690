/*
 * Converts between UTF-8 and one element per character, and searches the converted text without
 * regard to ASCII letter case. Decoding checks each lead byte and the bytes after it and replaces
 * what does not fit; encoding writes the values it gets without checking them. Indexes from
 * FindNoCase therefore count characters, not bytes.
 */
#include "editor/scripteditor/script_text32.h"

#include <cstdint>

namespace velna::editor {

std::u32string ToU32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits tell how many bytes follow: 0xEA >> 4 is 14, so two; a stray continuation byte
    // gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A bad lead byte, or a sequence cut off by the end.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n >> 6) != 2) {
        ok = false;
        break;
      }
      c = (c << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Only the lead byte is given up, so 0xC3 followed by A yields U+FFFD and then A.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string FromU32(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    const auto v = static_cast<uint32_t>(c);
    if (v < 0x80) {
      out.push_back(static_cast<char>(v));
    } else if (v < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (v >> 6)));
      out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
    } else if (v < 0x10000) {
      // U+AC00 becomes EA B0 80.
      out.push_back(static_cast<char>(0xE0 | (v >> 12)));
      out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (v >> 18)));
      out.push_back(static_cast<char>(0x80 | ((v >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
    }
  }
  return out;
}

char32_t UpperAscii32(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

size_t FindNoCase(std::u32string_view text, std::u32string_view upper_word, size_t from) {
  if (upper_word.empty() || text.size() < upper_word.size()) return std::u32string_view::npos;
  // Only the text is upper-cased, so a lower-case letter in upper_word never matches. A start just
  // past the end gives npos, which lets callers search on from p + 1.
  for (size_t i = from; i + upper_word.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < upper_word.size() && UpperAscii32(text[i + k]) == upper_word[k]) ++k;
    if (k == upper_word.size()) return i;
  }
  return std::u32string_view::npos;
}

}  // namespace velna::editor
