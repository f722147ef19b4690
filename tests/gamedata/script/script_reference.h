/*
 * Checks a script line by line, with the search for a line's ends written out so that its rules
 * can be read directly. ValidateScript hands a position to FindLineBounds, trims and parses the
 * line it gets back, checks the first word against the block depth and the known commands, then
 * goes on behind the line's end. Positions count characters, not bytes. The first line that breaks
 * a rule ends the check, and the error positions then span that line. SplitArguments stands apart
 * from this path.
 */
#pragma once
// Plain, slow forms of the script walk: each line found afresh from its position, each line
// parsed whole. The tests and the script fuzzer hold the fast forms to them.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/script/command_params.h"
#include "gamedata/script/help_files.h"
#include "gamedata/script/script_line.h"
#include "gamedata/script/script_text.h"

namespace velna::script::reference {

// FindLineBounds read straight off its rules, on the text cut into characters.
inline std::string_view FindLineBounds(std::string_view text, int32_t position, int32_t& line_end,
                                       int32_t& line_start, int32_t& first_non_blank) {
  std::vector<size_t> starts;  // byte of each character, then the text's size
  for (size_t i = 0; i < text.size(); i = NextChar(text, i)) starts.push_back(i);
  const auto length = static_cast<int32_t>(starts.size());
  starts.push_back(text.size());
  auto is = [&](int32_t c, char ch) { return text[starts[static_cast<size_t>(c)]] == ch; };
  position = std::clamp(position, 0, length);
  int32_t first = 0;  // character index of the line's first character
  line_start = 0;
  if (position > 0) {
    for (int32_t c = position - 1; c >= 0; --c) {
      if (is(c, '\n')) {
        line_start = c + 1;
        first = c + 1;
        break;
      }
    }
  }
  // Positions passed in count from 1, so position - 1 is the index of the character meant. In
  // "END\r\nELSE" the first line_end is 4 and the next position 5, which names the line feed at
  // index 4; max moves the search on to first, index 5. After a lone CR the line starts further
  // back, and searching from position - 1 passes over that earlier CR.
  int32_t c = std::max(position - 1, first);
  while (c < length && !is(c, '\r')) ++c;
  line_end = c < length ? c + 1 : length;
  const std::string_view line = text.substr(starts[static_cast<size_t>(first)],
                                            starts[static_cast<size_t>(c)] - starts[static_cast<size_t>(first)]);
  const size_t blanks = line.find_first_not_of(' ');
  first_non_blank = line_start + static_cast<int32_t>(blanks == std::string_view::npos ? line.size() : blanks);
  return line;
}

// Splitting an argument text in one pass over the whole of it.
inline int32_t SplitArguments(std::string_view text, std::vector<std::string>& args) {
  args.assign(1, std::string());
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ',' && !quoted) {
      args.emplace_back();
    } else if (c == '"' && !quoted) {
      quoted = true;
    } else if (c == '"') {
      if (i + 1 < text.size() && text[i + 1] == '"') {
        args.back().push_back('"');
        ++i;
      } else {
        quoted = false;
      }
    } else {
      args.back().push_back(c);
    }
  }
  for (auto& a : args) a = std::string(TrimBlanks(a));
  auto count = static_cast<int32_t>(args.size());
  // Only an empty last argument goes uncounted, and it stays in args: "a," gives 1 with two
  // entries, "a,," gives 2 with three, an empty text 0 with one.
  if (args.back().empty()) --count;
  return count;
}

// The validator parsing every line whole.
inline int16_t ValidateScript(std::string_view script, std::vector<int32_t>& depths,
                              int32_t& error_start, int32_t& error_end) {
  depths.clear();
  error_start = error_end = 0;
  const int32_t length = CharLength(script);
  int32_t position = 0, depth = 0;
  std::optional<std::pair<int32_t, int32_t>> last_if;
  while (position < length) {
    int32_t end = 0, start = 0, first = 0;
    const std::string_view line = TrimBlanks(FindLineBounds(script, position, end, start, first));
    error_start = position;
    error_end = end;
    position = end + 1;
    ParsedLine parsed;
    // Comes before the depth checks, so an ELSEIF without THEN outside any IF gives 9 and not 5.
    if (ParseScriptLine(line, parsed) == kConditionNoThen) return 9;
    const std::string word = UpperAscii(TrimBlanks(line.substr(0, line.find(' '))));
    bool condition = false;
    if (word == "IF") {
      ++depth;
      last_if.emplace(error_start, error_end);
      condition = true;
    } else if (word == "ENDIF") {
      if (depth == 0) return 3;
    } else if (word == "ELSE") {
      if (depth == 0) return 4;
    } else if (word == "ELSEIF") {
      if (depth == 0) return 5;
      condition = true;
    } else if (word == "PUTCNT") {
      condition = true;
    } else if (!word.empty() && !word.starts_with('\'')) {
      if (CommandHelpFile(word).empty()) return 1;
      if (CheckCommandParams(word, parsed.ArgCount, parsed.Args) != kParamsAccepted) return 2;
    }
    if (condition) {
      if (CheckCommandParams(parsed.FunctionName, parsed.ArgCount, parsed.Args) != kParamsAccepted) return 6;
      if (parsed.Operator.empty()) return 7;
    }
    // Pushed before ENDIF lowers the depth, so an ENDIF shows the depth of the block it closes. A
    // refused line adds no entry.
    depths.push_back(depth);
    if (word == "ENDIF") --depth;
  }
  if (depth != 0) {
    // An open IF is known only after the last line, so the span moves from there to the IF met
    // last.
    if (last_if) std::tie(error_start, error_end) = *last_if;
    return 8;
  }
  return 0;
}

}  // namespace velna::script::reference
