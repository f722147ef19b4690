#include "gamedata/script/script_validator.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "gamedata/script/command_params.h"
#include "gamedata/script/help_files.h"
#include "gamedata/script/line_bounds.h"
#include "gamedata/script/script_line.h"
#include "gamedata/script/script_text.h"

namespace velna::script {
namespace {

bool LineEndsWithThen(std::string_view line) {
  return line.size() >= 4 && EqualsUpper(line.substr(line.size() - 4), "THEN");
}

// What the validator needs of one line. Only CR LF ends a line, so a line that ends in a
// lone CR runs on: the next line starts at the same place and holds it whole. Once a line
// read whole has its word settled (a blank follows it, or it is a comment), every line that
// runs on from it has the same word, and only its new part is read: a command's arguments
// are split on from where they stood; a condition's function, arguments and operator all
// lie within the line read whole (else that line was refused), so only the THEN at the end
// can change.
class LineFacts {
 public:
  // `raw` is the line as the locator gives it, `line` the same trimmed.
  void Read(std::string_view raw, std::string_view line) {
    if (settled_ && raw.data() == begin_ && raw.size() > read_) {
      ReadOn(raw, line);
    } else {
      ReadWhole(raw, line);
    }
  }

  const std::string& Word() const { return word_; }
  bool NoThen() const { return no_then_; }
  int16_t CommandParams() const { return command_params_; }
  int16_t FunctionParams() const { return function_params_; }
  bool HasOperator() const { return has_operator_; }

 private:
  enum class Kind { kOther, kCommand, kCondition };

  void ReadWhole(std::string_view raw, std::string_view line) {
    begin_ = raw.data();
    read_ = raw.size();
    no_then_ = false;
    const size_t blank = line.find(' ');
    word_ = UpperAscii(TrimBlanks(line.substr(0, blank)));
    settled_ = blank != std::string_view::npos || word_.starts_with('\'');
    kind_ = Kind::kOther;
    if (word_ == "IF" || word_ == "ELSEIF" || word_ == "PUTCNT") {
      kind_ = Kind::kCondition;
      LineScan scan;
      ScanScriptLine(line, scan);
      no_then_ = scan.Result == kConditionNoThen;
      int32_t given = 0;
      views_.clear();
      if (scan.Split) given = SplitArgumentViews(scan.ArgText, views_, unquoted_);
      // No rule looks past the 31st argument.
      function_params_ = CheckCommandParamViews(
          scan.FunctionName, given, std::span(views_).first(std::min<size_t>(views_.size(), 31)));
      has_operator_ = !scan.Operator.empty();
    } else if (!word_.empty() && !word_.starts_with('\'') && word_ != "ENDIF" && word_ != "ELSE") {
      kind_ = Kind::kCommand;
      args_ = ArgumentSplitter();
      // The argument text runs from after the blank to the line's end; blanks at its ends
      // are trimmed with the arguments.
      if (blank != std::string_view::npos) args_.Feed(raw.substr(line.data() - raw.data() + blank + 1));
      CheckArguments();
    }
  }

  void ReadOn(std::string_view raw, std::string_view line) {
    const std::string_view added = raw.substr(read_);
    read_ = raw.size();
    if (kind_ == Kind::kCommand) {
      args_.Feed(added);
      CheckArguments();
    } else if (kind_ == Kind::kCondition) {
      no_then_ = word_ != "PUTCNT" && !LineEndsWithThen(line);
    }
  }

  void CheckArguments() {
    // No rule looks past the 31st argument.
    std::string_view views[31];
    const size_t n = std::min(args_.Size(), std::size(views));
    for (size_t i = 0; i < n; ++i) views[i] = args_.Arg(i);
    command_params_ = CheckCommandParamViews(word_, args_.Count(), std::span(views, n));
  }

  const char* begin_ = nullptr;  // where the lines of the run start
  size_t read_ = 0;              // bytes of them read so far
  bool settled_ = false;
  Kind kind_ = Kind::kOther;
  std::string word_;
  ArgumentSplitter args_;
  std::vector<std::string_view> views_;  // a condition's function arguments
  std::string unquoted_;
  bool no_then_ = false;
  int16_t command_params_ = 0;
  int16_t function_params_ = 0;
  bool has_operator_ = false;
};

}  // namespace

int16_t ValidateScript(std::string_view Script, std::vector<int32_t>& LineDepths,
                       int32_t& ErrorStart, int32_t& ErrorEnd) {
  LineDepths.clear();
  ErrorStart = 0;
  ErrorEnd = 0;
  ScriptLineLocator lines(Script);
  int32_t position = 0;
  int32_t depth = 0;
  std::optional<std::pair<int32_t, int32_t>> last_if;
  LineFacts facts;
  while (position < lines.Length()) {
    int32_t line_end = 0, line_start = 0, first_non_blank = 0;
    const std::string_view raw = lines.Find(position, line_end, line_start, first_non_blank);
    ErrorStart = position;
    ErrorEnd = line_end;
    position = line_end + 1;

    // Blanks are one byte each; a line that runs on keeps its leading ones.
    std::string_view line = raw.substr(static_cast<size_t>(first_non_blank - line_start));
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    facts.Read(raw, line);
    if (facts.NoThen()) return kScriptNoThen;

    const std::string& word = facts.Word();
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
      if (facts.CommandParams() != kParamsAccepted) return kScriptBadArguments;
    }
    if (condition) {
      if (facts.FunctionParams() != kParamsAccepted) return kScriptBadFunction;
      if (!facts.HasOperator()) return kScriptNoOperator;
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
