#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velna::runtime {

// Character positions in UTF-8 text, as the interface counts them: a double-byte character of
// code page 949 (a Hangul syllable) is one character, like a letter.

// The byte offset at which each character starts, and one more entry for the end.
std::vector<size_t> CharStarts(std::string_view text);

// Characters [first, first + count) (from 0), cut to the text.
std::string_view CharRange(std::string_view text, size_t first, size_t count);

// The 1-based character position of the first occurrence of `part` at or after character
// position `from` (1-based), or 0 when there is none.
size_t CharFind(std::string_view text, std::string_view part, size_t from = 1);

// Rounds to the nearest integer, halves to the even neighbour (the interface's centring).
int32_t RoundHalfEven(double value);

}  // namespace velna::runtime
