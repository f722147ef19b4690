#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velna::ui {

// The most of a text a box quotes: a few lines of the box, whatever was typed or read.
inline constexpr size_t kQuotedTextBytes = 300;

// Text of the author's that a box quotes (a name, a script line, a folder typed): one line,
// its control characters as blanks, cut to kQuotedTextBytes with "..." after it, so a box
// quoting a text of any length stays a few lines high with its buttons on the screen.
std::string QuotedText(std::string_view text);

}  // namespace velna::ui
