/*
 * Splits a semicolon list into 16-bit numbers, reading each piece by itself.
 */
#include "engine/helpers/split_integer_list.h"

#include <algorithm>
#include <charconv>

namespace velna {
namespace {

int16_t ToInt16(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // from_chars accepts a minus but no plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long v = 0;
  // Reading stops at the first character that is not a digit, so "12ab" gives 12.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars leaves v unchanged on overflow, so the sign picks the limit.
  if (ec == std::errc::result_out_of_range) v = (!s.empty() && s.front() == '-') ? -32768 : 32767;
  else if (ec != std::errc()) return 0;
  (void)end;
  return static_cast<int16_t>(std::clamp<long long>(v, -32768, 32767));
}

}  // namespace

void SplitIntegerList(std::string_view text, std::vector<int16_t>& result) {
  result.assign(1, -1);
  size_t p = text.find(';');
  if (p == std::string_view::npos) return;
  result.clear();
  for (;;) {
    size_t q = text.find(';', p + 1);
    if (q == std::string_view::npos) {
      result.push_back(ToInt16(text.substr(p + 1)));
      return;
    }
    // An empty piece still counts: ";3;;5" gives 3, 0, 5.
    result.push_back(ToInt16(text.substr(p + 1, q - p - 1)));
    p = q;
  }
}

}  // namespace velna
