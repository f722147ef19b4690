#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velna::script {

// Results of CheckCommandParams.
inline constexpr int16_t kParamsAccepted = 1;
inline constexpr int16_t kParamsBadType = -1;     // a number or truth value does not convert
inline constexpr int16_t kParamsTooFew = 0;       // Params left untouched
inline constexpr int16_t kParamsUnknownWord = -2; // Params left untouched

// The parameter rules of every command word and condition function: the least number of
// arguments, the count the list is padded (and cut) to, the defaults of empty arguments and
// the number and truth-value checks. Command is matched in upper case without surrounding
// blanks; Given is the parsed argument count; Params is resized and filled in place.
int16_t CheckCommandParams(std::string_view Command, int32_t Given,
                           std::vector<std::string>& Params);

// CheckCommandParams on arguments kept as views; the defaults it fills in are views of
// static texts.
int16_t CheckCommandParams(std::string_view Command, int32_t Given,
                           std::vector<std::string_view>& Params);

// One word's parameter rule, for callers that look their words up once and check many lines.
struct ParamRule;
struct RuleOfWord {
  std::string_view Word;  // upper case
  const ParamRule* Rule;
};
// Every word that has a rule: the command words, then the condition functions.
std::vector<RuleOfWord> ParamRuleWords();
// CheckCommandParams by a rule found before; null is a word without one.
int16_t CheckCommandParams(const ParamRule* Rule, int32_t Given,
                           std::vector<std::string_view>& Params);

// CheckCommandParams's result without touching the arguments (the parsed arguments, of which
// only the first 31 are ever looked at).
int16_t CheckCommandParamViews(std::string_view Command, int32_t Given,
                               std::span<const std::string_view> Params);

// 0 when the text converts to a 32-bit integer (decimal, optional sign and fraction rounded
// half to even, blanks around) or begins with "%" (a run-time reference), else 1.
uint8_t IsNotLongText(std::string_view text);
// 0 when the text is true or false in any case, a number (0 = false), or begins with "%".
uint8_t IsNotBooleanText(std::string_view text);

// The 16-bit integer a text converts to by the same reading (decimal, optional sign and
// fraction rounded half to even, blanks around), or nothing.
std::optional<int16_t> IntegerTextValue(std::string_view text);
// True when the text does not convert to a 16-bit integer: the editor's number check and
// the runtime's test of a number against a name.
bool IsNotIntegerText(std::string_view text);

}  // namespace velna::script
