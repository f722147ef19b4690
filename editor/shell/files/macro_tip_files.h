#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/state/editor_records.h"

namespace velna::editor {

// The script editor's macros, one a line: the name before the line's first space, the
// expansion after it. Blank lines and lines whose first non-blank character is "'" are
// skipped; `bad_lines` gets the lines that hold no space.
struct MacroTable {
  std::vector<std::string> Names;
  std::vector<std::string> Bodies;
};
MacroTable ParseMacros(const std::vector<std::string>& lines, std::vector<std::string>& bad_lines);

// The expansion of the macro called Name in any letter case (the last of several); "" for
// none.
std::string FindMacroBody(const std::vector<std::string>& names, const std::vector<std::string>& bodies,
                          std::string_view Name);

// The tips of the day: each begins at a line that reads "<//START>" (blanks and letter case
// aside), then title, author, category, rating and link number, then up to seven text lines;
// a start line among them begins the next tip. Never empty: without a tip, one empty tip.
std::vector<TipRecord> ParseTips(const std::vector<std::string>& lines);
// The link number: the digits at the line's start (blanks before them skipped); 0 without
// digits, and for a number past 255.
uint8_t ParseTipLink(std::string_view line);

}  // namespace velna::editor
