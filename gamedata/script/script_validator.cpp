#include "gamedata/script/script_validator.h"

#include <optional>
#include <utility>

#include "gamedata/script/command_params.h"
#include "gamedata/script/help_files.h"
#include "gamedata/script/line_bounds.h"
#include "gamedata/script/script_line.h"
#include "gamedata/script/script_text.h"

namespace velna::script {

int16_t ValidateScript(std::string_view Script, std::vector<int32_t>& LineDepths,
                       int32_t& ErrorStart, int32_t& ErrorEnd) {
  LineDepths.clear();
  ErrorStart = 0;
  ErrorEnd = 0;
  ScriptLineLocator lines(Script);
  int32_t position = 0;
  int32_t depth = 0;
  std::optional<std::pair<int32_t, int32_t>> last_if;
  ParsedLine parsed;
  while (position < lines.Length()) {
    int32_t line_end = 0, line_start = 0, first_non_blank = 0;
    std::string_view line =
        TrimBlanks(lines.Find(position, line_end, line_start, first_non_blank));
    ErrorStart = position;
    ErrorEnd = line_end;
    position = line_end + 1;

    parsed = ParsedLine{};
    if (ParseScriptLine(line, parsed) == kConditionNoThen) return kScriptNoThen;

    std::string word = UpperAscii(TrimBlanks(line.substr(0, line.find(' '))));
    bool condition = false;
    if (word == "IF") {
      ++depth;
      last_if.emplace(ErrorStart, ErrorEnd);
      condition = true;
    } else if (word == "ENDIF") {
      if (depth == 0) return kScriptEndIfWithoutIf;
    } else if (word == "ELSE") {
      if (depth == 0) return kScriptElseWithoutIf;
    } else if (word == "ELSEIF") {
      if (depth == 0) return kScriptElseIfWithoutIf;
      condition = true;
    } else if (word == "PUTCNT") {
      condition = true;
    } else if (!word.empty() && !word.starts_with('\'')) {
      if (CommandHelpFile(word).empty()) return kScriptUnknownCommand;
      if (CheckCommandParams(word, parsed.ArgCount, parsed.Args) != kParamsAccepted) {
        return kScriptBadArguments;
      }
    }
    if (condition) {
      if (CheckCommandParams(parsed.FunctionName, parsed.ArgCount, parsed.Args) !=
          kParamsAccepted) {
        return kScriptBadFunction;
      }
      if (parsed.Operator.empty()) return kScriptNoOperator;
    }
    LineDepths.push_back(depth);
    if (word == "ENDIF") --depth;
  }
  if (depth != 0) {
    if (last_if) std::tie(ErrorStart, ErrorEnd) = *last_if;
    return kScriptIfNotClosed;
  }
  return kScriptOk;
}

std::string_view ScriptCheckText(int16_t code) {
  switch (code) {
    case kScriptUnknownCommand: return "트리거가 존재하지 않습니다 - ";
    case kScriptBadArguments: return "자료형이 잘못되었습니다 - ";
    case kScriptEndIfWithoutIf: return "If 트리거 없이 EndIf 트리거가 사용되었습니다";
    case kScriptElseWithoutIf: return "If 트리거 없이 Else 트리거가 사용되었습니다";
    case kScriptElseIfWithoutIf: return "If 트리거 없이 ElseIf 트리거가 사용되었습니다";
    case kScriptBadFunction: return "함수가 잘못되었습니다.";
    case kScriptNoOperator: return "If 트리거가 잘못되었습니다. 비교 연산이나 비교값이 없습니다.";
    case kScriptIfNotClosed: return "EndIf 트리거가 없습니다";
    case kScriptNoThen: return "Then 이 없습니다.";
    default: return "";
  }
}

}  // namespace velna::script
