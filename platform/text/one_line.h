#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velna::text {

// `text` as one line of at most `max_bytes` bytes: its control characters (a line break, a
// lone CR, a NUL) become blanks, and a longer text is cut where a UTF-8 character starts.
// `left_out` gets the bytes cut off (0 when it was whole).
std::string OneLine(std::string_view text, size_t max_bytes, size_t& left_out);

}  // namespace velna::text
