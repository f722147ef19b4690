/*
 * Parses lines already split from the macro and tip texts into tables for the editor. Macros are
 * kept as two parallel vectors joined by index, which the lookup walks together; tips are read by
 * one forward pass whose index moves from start line to start line.
 */
#include "editor/shell/files/macro_tip_files.h"

#include <cctype>

#include "editor/shell/files/text_lines.h"
#include "gamedata/script/script_text.h"

namespace velna::editor {

namespace {

bool IsStartLine(std::string_view line) { return script::UpperAscii(TrimBlanks(line)) == "<//START>"; }

}  // namespace

MacroTable ParseMacros(const std::vector<std::string>& lines, std::vector<std::string>& bad_lines) {
  MacroTable t;
  for (const std::string& line : lines) {
    const std::string_view trimmed = TrimBlanks(line);
    // Trimming serves this test alone; the split below works on the line as it stands, so "hi
    // Hello there" gives the name "hi" and the body "Hello there".
    if (trimmed.empty() || trimmed.front() == '\'') continue;
    const size_t space = line.find(' ');
    if (space == std::string::npos) {
      bad_lines.push_back(line);
      continue;
    }
    t.Names.push_back(line.substr(0, space));
    t.Bodies.push_back(line.substr(space + 1));
  }
  return t;
}

std::string FindMacroBody(const std::vector<std::string>& names, const std::vector<std::string>& bodies,
                          std::string_view Name) {
  const std::string wanted = script::UpperAscii(Name);
  std::string found;
  for (size_t i = 0; i < names.size() && i < bodies.size(); ++i)
    if (script::UpperAscii(names[i]) == wanted) found = bodies[i];
  return found;
}

uint8_t ParseTipLink(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  uint32_t value = 0;
  bool digits = false;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    digits = true;
    value = value * 10 + static_cast<uint32_t>(line[i] - '0');
    // Checking after each digit keeps value at 2559 or less, so a long run of digits cannot
    // overflow it.
    if (value > 255) return 0;
  }
  return digits ? static_cast<uint8_t>(value) : 0;
}

std::vector<TipRecord> ParseTips(const std::vector<std::string>& lines) {
  std::vector<TipRecord> tips;
  size_t i = 0;
  // Lines before a start line are comments.
  while (i < lines.size() && !IsStartLine(lines[i])) ++i;
  // At the top of each round i stands on a start line or at the end.
  while (i < lines.size()) {
    ++i;  // the start line
    TipRecord tip;
    std::string* header[] = {&tip.Title, &tip.Author, &tip.Category, &tip.Rating};
    size_t h = 0;
    // The five header lines are taken by position, without a start-line test; if the text ends
    // early, the remaining fields keep their defaults.
    for (; h < 5 && i < lines.size(); ++h, ++i) {
      if (h < 4)
        *header[h] = lines[i];
      else
        tip.LinkCommand = ParseTipLink(lines[i]);
    }
    bool next_started = false;
    for (size_t k = 0; k < kTipLines && i < lines.size(); ++k, ++i) {
      if (IsStartLine(lines[i])) {
        next_started = true;
        break;
      }
      tip.Lines[k] = lines[i];
    }
    tips.push_back(std::move(tip));
    // A start line met among the text already leaves i in place; otherwise surplus lines are
    // skipped up to the next one.
    if (!next_started)
      while (i < lines.size() && !IsStartLine(lines[i])) ++i;
  }
  if (tips.empty()) tips.emplace_back();
  return tips;
}

}  // namespace velna::editor
