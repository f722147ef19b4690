#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velna::editor {

// The help pages' plain part: their lines and their title lines.

// The lines of a text; a line ends at CR LF, LF or CR. A last line without an end counts.
std::vector<std::string> SplitHelpLines(std::string_view text);
// The text with every line end made one LF, as the viewer shows it.
std::string ViewerText(std::string_view text);

// Line TitleLine (from 1) of a page's text, as the browser lists the page; a page with fewer
// lines is listed under its file name.
std::string HelpTitle(std::string_view text, uint8_t TitleLine, std::string_view file_name);

}  // namespace velna::editor
