#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::editor {

// What a box holds: one line (a name), several lines (a description: line ends), or a script
// (line ends and tabs, which its lines may be indented with).
enum class BoxLines : uint8_t { One, Several, Script };

// Whether a box's text can hold the character, so that a game file keeps it and the game can
// show it: not a control character (but the line ends and tabs its kind keeps), not
// a format or separator character (byte-order mark, zero-width space, direction marks), not a
// surrogate, a noncharacter or the replacement character that undecodable bytes become.
bool BoxTextChar(char32_t c, BoxLines lines);

// Text from outside the box (a paste, a drop) as the box takes it: in a box of lines
// CR LF, CR, LF, U+2028 and U+2029 each become one LF; every other character the box cannot
// hold is dropped.
std::u32string BoxPasteText(std::u32string_view text, BoxLines lines);

// The first character the box cannot hold; npos when there is none.
size_t FirstNonBoxChar(std::u32string_view text, BoxLines lines);

}  // namespace velna::editor
