#pragma once
#include <string>
#include <string_view>

namespace velna::editor {

// The script box counts characters; UTF-8 text is turned into one element per character
// here. A damaged byte becomes U+FFFD, as the boxes show it.
std::u32string ToU32(std::string_view utf8);
std::string FromU32(std::u32string_view text);

// ASCII letters upper-cased; every keyword of the script language is ASCII.
char32_t UpperAscii32(char32_t c);
// The first place at or after `from` where `word` (ASCII, upper case) stands in `text`,
// letter case aside; npos when none.
size_t FindNoCase(std::u32string_view text, std::u32string_view upper_word, size_t from = 0);

}  // namespace velna::editor
