#include "platform/text/one_line.h"

namespace velna::text {

std::string OneLine(std::string_view text, size_t max_bytes, size_t& left_out) {
  size_t keep = text.size();
  if (keep > max_bytes) {
    keep = max_bytes;
    // Not inside a UTF-8 character: back over its continuation bytes.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  }
  left_out = text.size() - keep;
  std::string line;
  line.reserve(keep);
  for (size_t i = 0; i < keep; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    line.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
  }
  return line;
}

}  // namespace velna::text
