/*
 * Cuts help text into lines, evens out its line ends and picks a page's title. Each function
 * returns strings of its own, so a result outlives the text it came from.
 */
#include "editor/shell/pickers/help_files.h"


namespace velna::editor {

std::vector<std::string> SplitHelpLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair, so "a\r\nb" gives "a" and "b" with no empty line between.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string ViewerText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string HelpTitle(std::string_view text, uint8_t TitleLine, std::string_view file_name) {
  const std::vector<std::string> lines = SplitHelpLines(text);
  // Zero gets the file name too, which keeps the index below from wrapping.
  if (TitleLine < 1 || lines.size() < TitleLine) return std::string(file_name);
  return lines[TitleLine - 1u];
}

}  // namespace velna::editor
