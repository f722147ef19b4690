/*
 * Cuts raw CP949 bytes into UTF-8 lines, and narrows a view past its outer spaces and tabs.
 */
#include "editor/shell/files/text_lines.h"

#include "platform/text/cp949.h"

namespace velna::editor {

std::vector<std::string> SplitTextLines(std::span<const uint8_t> cp949) {
  std::vector<std::string> lines;
  const std::string_view all(reinterpret_cast<const char*>(cp949.data()), cp949.size());
  size_t start = 0;
  while (start < all.size()) {
    // Searching before decoding is sound because CR and LF never occur as the second byte of a
    // CP949 character.
    size_t end = all.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text::FromCp949(all.substr(start)));
      break;
    }
    lines.push_back(text::FromCp949(all.substr(start, end - start)));
    start = end + 1;
    // Takes CR LF as one end: "a\r\nb" gives two lines, while "a\n\nb" keeps its empty middle
    // line.
    if (all[end] == '\r' && start < all.size() && all[start] == '\n') ++start;
  }
  return lines;
}

std::string_view TrimBlanks(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace velna::editor
