#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velna::script {

// One parsed SET line. Condition lines (IF, ELSEIF, PUTCNT) also fill FunctionName,
// Operator and Value; their Args are the function's arguments.
struct ParsedLine {
  std::string Word;
  std::vector<std::string> Args;  // from index 0; may hold one uncounted empty element
  int32_t ArgCount = 0;
  std::string Operator;  // "=", "<>", "><", ">", "<" or "" (none)
  std::string Value;
  std::string FunctionName;  // trimmed
};

// Results of the condition parser.
inline constexpr int16_t kConditionParsed = 0;
inline constexpr int16_t kConditionNoThen = 1;      // IF or ELSEIF not ending in THEN
inline constexpr int16_t kConditionNoCounter = 2;   // PUTCNT with nothing behind the operator

// One line's parts as views into it, found without copying: the one scanner under
// ParseScriptLine, ParseConditionLine, the validator and the event runner.
struct LineScan {
  std::string_view Word;          // the first word, as written
  std::string_view ArgText;       // what the arguments are split from (a comment's whole rest)
  std::string_view FunctionName;  // condition lines: trimmed
  std::string_view Operator;
  std::string_view Value;         // outer double quotes removed
  int16_t Result = 0;             // ParseConditionLine's result
  bool Comment = false;           // "'" first: ArgText is its one argument, never split
  bool Condition = false;         // IF, ELSEIF or PUTCNT with a blank after the word
  bool Split = false;             // ArgText gives the arguments (else there are none)
};

// Scans a line as ParseScriptLine splits it; false (and `out` untouched) for a blank line.
bool ScanScriptLine(std::string_view Line, LineScan& out);

// SplitArguments into views: into `text`, or into `unquoted` for arguments that held
// quotes (its old contents are lost). The views hold until either changes.
int32_t SplitArgumentViews(std::string_view text, std::vector<std::string_view>& args,
                           std::string& unquoted);

// Splits one line into its word and arguments. A blank line leaves `out` untouched and
// returns 0; any other line replaces all of `out`. A comment ("'" first) gives the word "'"
// and the rest of the line as its one argument. IF, ELSEIF and PUTCNT lines go through
// ParseConditionLine, whose result is returned; otherwise 0.
int16_t ParseScriptLine(std::string_view Line, ParsedLine& out);

// Splits a condition line (already trimmed): the function with its arguments in
// parentheses, the operator and the value. The function's arguments are passed through
// CheckCommandParams, so they arrive padded with their defaults. Every output is filled
// even when the result reports a fault, so callers that run faulty lines run what was
// parsed. A line without a blank sets nothing and returns 0.
int16_t ParseConditionLine(std::string_view Line, ParsedLine& out);

// Splits an argument text at commas outside double quotes ("" inside quotes is one quote);
// each argument trimmed. Returns the count, which leaves out an empty last argument.
int32_t SplitArguments(std::string_view text, std::vector<std::string>& args);

// SplitArguments on a text given in pieces: after each piece the arguments are those of all
// the pieces so far split whole. A line ending in a lone CR runs on into the next (only CR LF
// ends a line), so a reader that walks a script can read each line's new part alone.
class ArgumentSplitter {
 public:
  void Feed(std::string_view piece);
  // Arguments so far (at least one), each trimmed.
  size_t Size() const { return args_.size(); }
  std::string_view Arg(size_t i) const;
  // SplitArguments's count: an empty last argument is left out.
  int32_t Count() const;
  std::vector<std::string> Take();

 private:
  void Append(char c);
  std::vector<std::string> args_ = std::vector<std::string>(1);  // the last one untrimmed at its end
  bool quoted_ = false;
  bool quote_pending_ = false;  // a quote inside quotes ended the last piece: closing or doubled
};

}  // namespace velna::script
