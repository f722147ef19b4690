#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace velna {

// Parses a list written with a ";" before every value (";3;5;12" gives {3, 5, 12}); text
// before the first ";" is ignored, and a text without ";" gives {-1}, the empty list.
// An element that is not a number reads as 0; one beyond 16 bits is clamped.
void SplitIntegerList(std::string_view text, std::vector<int16_t>& result);

}  // namespace velna
