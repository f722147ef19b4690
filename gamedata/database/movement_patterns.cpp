/*
 * Converts a list of text lines to and from the bytes of a pattern file: a signature, a 4-byte
 * line count, then for each line a 2-byte length and its CP949 text. PutLE stores the numbers low
 * byte first and GetLE reads them back. Either direction gives nullopt on a refusal, with no
 * partial result.
 */
#include "gamedata/database/movement_patterns.h"

#include <cstring>

#include "platform/text/cp949.h"

namespace velna {

namespace {

// For 300 in 2 bytes this appends 0x2C, then 0x01.
void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Has no bounds check: callers first make sure that n bytes remain from `at`.
uint32_t GetLE(std::span<const uint8_t> bytes, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(bytes[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}

std::nullopt_t RefusePattern(std::string* why, const char* text) {
  if (why) *why = text;
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodePatternFile(std::span<const std::string> lines) {
  if (lines.size() > static_cast<size_t>(kMaxPatternLines)) return std::nullopt;
  std::vector<uint8_t> out(kPatternSignature.begin(), kPatternSignature.end());
  PutLE(out, static_cast<uint32_t>(lines.size()), 4);
  for (const std::string& line : lines) {
    const auto cp949 = text::ToCp949(line);
    // The length field counts CP949 bytes, not characters, and its 16 bits hold at most 65,535.
    if (!cp949 || cp949->size() > 0xFFFF) return std::nullopt;
    PutLE(out, static_cast<uint32_t>(cp949->size()), 2);
    out.insert(out.end(), cp949->begin(), cp949->end());
  }
  return out;
}

std::optional<std::vector<std::string>> DecodePatternFile(std::span<const uint8_t> bytes, std::string* why) {
  const size_t head = kPatternSignature.size();
  if (bytes.size() < head + 4) return RefusePattern(why, "shorter than the pattern head");
  if (std::memcmp(bytes.data(), kPatternSignature.data(), head) != 0) return RefusePattern(why, "not a pattern signature");
  const auto n = static_cast<int32_t>(GetLE(bytes, head, 4));
  // A stored count of 0x80000000 or more turns negative in the cast and is refused here, before
  // reserve sizes memory by it.
  if (n < 0 || n > kMaxPatternLines) return RefusePattern(why, "line count out of range");
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(n));
  size_t at = head + 4;
  for (int32_t i = 0; i < n; ++i) {
    // `at` stays within bytes.size(), so the subtraction cannot wrap below zero.
    if (bytes.size() - at < 2) return RefusePattern(why, "a line count lies past the end");
    const size_t len = GetLE(bytes, at, 2);
    at += 2;
    if (bytes.size() - at < len) return RefusePattern(why, "a line lies past the end");
    lines.push_back(text::FromCp949(std::string_view(reinterpret_cast<const char*>(bytes.data() + at), len)));
    at += len;
  }
  // Bytes after the last counted line are ignored.
  return lines;
}

}  // namespace velna
