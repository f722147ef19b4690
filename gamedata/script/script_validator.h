#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace velna::script {

// Codes of ValidateScript: 0 none; 1 unknown command; 2 a command's arguments fail the
// parameter table; 3 ENDIF, 4 ELSE, 5 ELSEIF with no open IF; 6 a condition's function fails
// the parameter table; 7 a condition without an operator; 8 an IF still open at the end;
// 9 an IF or ELSEIF without THEN.
enum ScriptCheckCode : int16_t {
  kScriptOk = 0,
  kScriptUnknownCommand = 1,
  kScriptBadArguments = 2,
  kScriptEndIfWithoutIf = 3,
  kScriptElseWithoutIf = 4,
  kScriptElseIfWithoutIf = 5,
  kScriptBadFunction = 6,
  kScriptNoOperator = 7,
  kScriptIfNotClosed = 8,
  kScriptNoThen = 9,
};

// Checks a whole script and stops at the first fault. LineDepths gets the IF depth of every
// line read (an IF and its ENDIF count inside their block); ErrorStart and ErrorEnd are the
// faulty line's span as FindLineBounds counts positions (the position it was read from, and
// its LineEnd); for code 8 the span of the last IF line; for 0 the last line read.
int16_t ValidateScript(std::string_view Script, std::vector<int32_t>& LineDepths,
                       int32_t& ErrorStart, int32_t& ErrorEnd);

// The fixed message the script editor shows for a code ("" for 0); codes 1 and 2 are
// followed by the faulty line.
std::string_view ScriptCheckText(int16_t code);

}  // namespace velna::script
