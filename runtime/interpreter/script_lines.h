#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gamedata/script/line_bounds.h"
#include "gamedata/script/script_line.h"

namespace velna::runtime {

struct CommandEntry;

// What the runner needs to know of a line before it looks at its word.
enum class LineKind : uint8_t {
  Blank,
  Comment,  // first character "'"
  If,
  ElseIf,
  Else,
  EndIf,
  PutCnt,
  Command,  // any other word; it goes to the executor
};

// One line of a script as the runner reads it, parsed once.
struct ScriptLine {
  int32_t Next = 0;         // the read position after the line (its end + 1)
  std::string Text;         // trimmed
  std::string UpperWord;    // the command word, upper-cased
  script::ParsedLine Parsed;  // arguments padded by the parameter table; condition parts
  LineKind Kind = LineKind::Blank;
  bool IsElseText = false;     // the whole line is ELSE
  bool IsEndIfText = false;    // the whole line is ENDIF
  bool StartsElseIf = false;   // the line begins with ELSEIF
  bool NeedsSubstitution = false;  // an argument or the value holds a "%", or there are
                                   // more arguments than substitution can count
  const CommandEntry* Command = nullptr;  // the executor's entry for the word, if any
};

// The lines of one script, read by position and parsed on first use, so that loops read
// each line once. The script text must outlive the object.
class ScriptLines {
 public:
  explicit ScriptLines(std::string_view script);
  ScriptLines(const ScriptLines&) = delete;
  ScriptLines& operator=(const ScriptLines&) = delete;

  // The line that the runner reads at `position` (the character position before it).
  const ScriptLine& At(int32_t position);
  // The script's length in characters.
  int32_t Length() const { return locator_.Length(); }

 private:
  script::ScriptLineLocator locator_;
  std::unordered_map<int32_t, const ScriptLine*> by_position_;
  std::deque<ScriptLine> lines_;
};

// The IF depths of a script's lines, filled a few lines at a time as the runner reads on,
// so that a long script costs nothing for lines a run never reaches.
class LineDepthScan {
 public:
  explicit LineDepthScan(std::string_view script);

  // Scans up to `lines` further lines.
  void Append(int32_t lines);
  // The depth of line n; a fault when the scan has not reached it.
  int32_t Depth(int32_t line) const;
  size_t Scanned() const { return depths_.size(); }

 private:
  script::ScriptLineLocator locator_;
  int32_t position_ = 0;
  int32_t depth_ = 0;
  std::vector<int32_t> depths_;
};

}  // namespace velna::runtime
