#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Text is UTF-8 in memory and code page 949 in files, on the network and in logs.
//
// A file may hold bytes that are not CP949 (a stray lead byte, a half character at the end of
// a fixed-width field, leftovers in an unused string). They are kept, not replaced, so that
// every file that loads saves back unchanged: byte b becomes the three bytes of the lone
// surrogate U+DC00 + b (ED B2 80 .. ED B3 BF). Valid UTF-8 never holds a surrogate, so text
// decoded from valid CP949, and text typed by the author, never contains one, and the escape
// cannot be mistaken for a character. Fonts have no glyph for it.
namespace velna::text {

// UTF-8 -> CP949. nullopt when a character has no CP949 form that reads back as that
// character (or the input is not UTF-8); the text is never silently altered. Escaped bytes
// become the bytes they stand for.
std::optional<std::string> ToCp949(std::string_view utf8);

// CP949 -> UTF-8; bytes that do not decode are escaped, so ToCp949 gives the input back.
std::string FromCp949(std::string_view cp949);

// Bytes the UTF-8 text takes in CP949: ASCII and escaped bytes one byte, every other
// character two.
size_t Cp949ByteCount(std::string_view utf8);

// Characters in a UTF-8 text (an escaped byte is one).
size_t CharCount(std::string_view utf8);

// The longest prefix of the UTF-8 text whose CP949 form fits in max_bytes, cut at a
// character boundary.
std::string_view CutToCp949Bytes(std::string_view utf8, size_t max_bytes);

// Length in bytes of the UTF-8 sequence that starts with lead byte b (1 for stray bytes).
inline size_t Utf8SeqLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace velna::text
