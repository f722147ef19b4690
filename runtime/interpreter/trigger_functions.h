#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velna::runtime {

class RuntimeContext;

// Result kinds of a script function.
inline constexpr int32_t kTextResult = 0;
inline constexpr int32_t kNumberResult = 1;

// The value of a script function (GETCNT, LV, RNDEX ...) of an IF, ELSEIF or PUTCNT line,
// with its kind. Args arrive split, padded and substituted; Value is the line's comparison
// value, which GETCNT and INPUTDIALOG read. A word that is no function gives "" and leaves
// ResultKind as it was. Faults (a number that does not convert, a character outside the
// table, a missing argument) reach the caller.
std::string EvaluateTriggerFunction(RuntimeContext& ctx, std::string_view FuncName,
                                    const std::vector<std::string>& Args, int32_t& ResultKind,
                                    const std::string& Value, int32_t LineNo);

// Compares the function's value with the comparison value by the operator: text compares
// case-sensitively ("=" and "<>" only), numbers as single-precision values.
bool EvaluateIfCondition(RuntimeContext& ctx, std::string_view FuncName,
                         const std::vector<std::string>& Args, std::string_view Operator,
                         const std::string& Value, int32_t LineNo);

}  // namespace velna::runtime
