/*
 * Steps through UTF-8 by the length each lead byte gives, so callers count characters while the
 * views are cut at bytes.
 */
#include "runtime/widgets/text_chars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/text/cp949.h"

namespace velna::runtime {

std::vector<size_t> CharStarts(std::string_view text) {
  std::vector<size_t> starts;
  starts.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size();) {
    starts.push_back(i);
    i += std::min(text::Utf8SeqLength(static_cast<unsigned char>(text[i])), text.size() - i);
  }
  // Character k spans starts[k] to starts[k + 1]; an empty text gives just {0}.
  starts.push_back(text.size());
  return starts;
}

std::string_view CharRange(std::string_view text, size_t first, size_t count) {
  size_t i = 0;
  for (size_t c = 0; c < first && i < text.size(); ++c)
    i += std::min(text::Utf8SeqLength(static_cast<unsigned char>(text[i])), text.size() - i);
  size_t end = i;
  for (size_t c = 0; c < count && end < text.size(); ++c)
    end += std::min(text::Utf8SeqLength(static_cast<unsigned char>(text[end])), text.size() - end);
  return text.substr(i, end - i);
}

size_t CharFind(std::string_view text, std::string_view part, size_t from) {
  if (from < 1) from = 1;
  const size_t start = CharRange(text, 0, from - 1).size();
  if (start > text.size()) return 0;
  const size_t at = text.find(part, start);
  if (at == std::string_view::npos) return 0;
  // Finding "c" in "abcabc" from 4 searches from byte 3, hits byte 5 and returns 6.
  return text::CharCount(text.substr(0, at)) + 1;
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace velna::runtime
