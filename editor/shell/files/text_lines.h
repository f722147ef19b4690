#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velna::editor {

// A CP949 text file's lines as UTF-8, read as the editor reads its hand-written files: a line
// ends at CR LF, CR or LF; a last line without an end counts; an empty file has no line.
std::vector<std::string> SplitTextLines(std::span<const uint8_t> cp949);

// Blanks (spaces and tabs) off both ends.
std::string_view TrimBlanks(std::string_view s);

}  // namespace velna::editor
