#pragma once
#include <string>
#include <string_view>

namespace velna::editor {

// Whether a script line can hold the character: not a control character other than tab and
// the line ends, not a format or separator character (byte-order mark, zero-width space,
// direction marks), not a surrogate, a noncharacter or the replacement character that
// undecodable bytes become.
bool ScriptTextChar(char32_t c);

// Text from outside the box (a paste, a drop) as the box takes it: CR LF, CR, LF, U+2028 and
// U+2029 each become one LF; every other character a script line cannot hold is dropped.
std::u32string ScriptPasteText(std::u32string_view text);

// The first character a script line cannot hold; npos when there is none.
size_t FirstNonScriptChar(std::u32string_view text);

}  // namespace velna::editor
