#include "runtime/interpreter/script_lines.h"

#include <algorithm>

#include "gamedata/script/command_params.h"
#include "gamedata/script/script_text.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {
namespace {

LineKind KindOf(std::string_view text, std::string_view upper_word) {
  if (text.empty()) return LineKind::Blank;
  if (text.front() == '\'') return LineKind::Comment;
  if (upper_word == "IF") return LineKind::If;
  if (upper_word == "ELSEIF") return LineKind::ElseIf;
  if (upper_word == "ELSE") return LineKind::Else;
  if (upper_word == "ENDIF") return LineKind::EndIf;
  if (upper_word == "PUTCNT") return LineKind::PutCnt;
  return LineKind::Command;
}

bool HasMark(const script::ParsedLine& p) {
  if (p.Value.find('%') != std::string::npos) return true;
  return std::any_of(p.Args.begin(), p.Args.end(),
                     [](const std::string& a) { return a.find('%') != std::string::npos; });
}

}  // namespace

ScriptLines::ScriptLines(std::string_view script) : locator_(script) {}

const ScriptLine& ScriptLines::At(int32_t position) {
  if (auto it = by_position_.find(position); it != by_position_.end()) return *it->second;
  ScriptLine& line = lines_.emplace_back();
  int32_t end = 0, start = 0, first = 0;
  std::string_view raw = locator_.Find(position, end, start, first);
  line.Next = end + 1;
  script::ParseScriptLine(raw, line.Parsed);
  // Every command reaches the executor with its optional arguments filled in.
  script::CheckCommandParams(line.Parsed.Word, line.Parsed.ArgCount, line.Parsed.Args);
  line.Text = std::string(script::TrimBlanks(raw));
  line.UpperWord = script::UpperAscii(line.Parsed.Word);
  line.Kind = KindOf(line.Text, line.UpperWord);
  std::string upper_text = script::UpperAscii(line.Text);
  line.IsElseText = upper_text == "ELSE";
  line.IsEndIfText = upper_text == "ENDIF";
  line.StartsElseIf = upper_text.starts_with("ELSEIF");
  line.NeedsSubstitution = HasMark(line.Parsed) || line.Parsed.Args.size() >= 256;
  if (line.Kind == LineKind::Command) line.Command = FindCommand(line.UpperWord);
  by_position_.emplace(position, &line);
  return line;
}

LineDepthScan::LineDepthScan(std::string_view script) : locator_(script) {}

void LineDepthScan::Append(int32_t lines) {
  const int32_t length = locator_.Length();
  for (int32_t i = 0; i < lines && position_ < length; ++i) {
    int32_t end = 0, start = 0, first = 0;
    std::string_view text = script::TrimBlanks(locator_.Find(position_, end, start, first));
    position_ = std::min(end + 1, length);
    std::string word = script::UpperAscii(script::TrimBlanks(text.substr(0, text.find(' '))));
    // An IF and its ENDIF carry the depth of the block they open and close.
    if (word == "IF") ++depth_;
    depths_.push_back(depth_);
    if (word == "ENDIF") --depth_;
  }
}

int32_t LineDepthScan::Depth(int32_t line) const {
  if (line < 0 || static_cast<size_t>(line) >= depths_.size()) ThrowFault(kFaultOutOfRange);
  return depths_[static_cast<size_t>(line)];
}

}  // namespace velna::runtime
