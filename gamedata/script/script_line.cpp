#include "gamedata/script/script_line.h"

#include "gamedata/script/command_params.h"
#include "gamedata/script/script_text.h"

namespace velna::script {

void ArgumentSplitter::Append(char c) {
  // Leading blanks would be trimmed away: they are never kept.
  if (c == ' ' && args_.back().empty()) return;
  args_.back().push_back(c);
}

void ArgumentSplitter::Feed(std::string_view piece) {
  for (char c : piece) {
    if (quote_pending_) {
      quote_pending_ = false;
      if (c == '"') {
        Append('"');
        continue;
      }
      quoted_ = false;
    }
    if (c == ',' && !quoted_) {
      std::string& done = args_.back();
      done.resize(TrimBlanks(done).size());
      args_.emplace_back();
    } else if (c == '"' && !quoted_) {
      quoted_ = true;
    } else if (c == '"') {
      quote_pending_ = true;
    } else {
      Append(c);
    }
  }
}

std::string_view ArgumentSplitter::Arg(size_t i) const {
  return i + 1 < args_.size() ? std::string_view(args_[i]) : TrimBlanks(args_.back());
}

int32_t ArgumentSplitter::Count() const {
  auto count = static_cast<int32_t>(args_.size());
  return Arg(args_.size() - 1).empty() ? count - 1 : count;
}

std::vector<std::string> ArgumentSplitter::Take() {
  args_.back().resize(TrimBlanks(args_.back()).size());
  std::vector<std::string> out = std::move(args_);
  args_.assign(1, std::string());
  quoted_ = quote_pending_ = false;
  return out;
}

int32_t SplitArguments(std::string_view text, std::vector<std::string>& args) {
  ArgumentSplitter splitter;
  splitter.Feed(text);
  const int32_t count = splitter.Count();
  args = splitter.Take();
  return count;
}

int16_t ParseScriptLine(std::string_view Line, ParsedLine& out) {
  std::string_view line = TrimBlanks(Line);
  if (line.empty()) return 0;
  out = ParsedLine{};
  if (line.front() == '\'') {
    out.Word.assign(1, '\'');
    out.Args.assign(1, std::string(line.substr(1)));
    out.ArgCount = 1;
    return 0;
  }
  size_t blank = line.find(' ');
  std::string_view word = TrimBlanks(line.substr(0, blank));
  out.Word = std::string(word);
  if (EqualsUpper(word, "IF") || EqualsUpper(word, "ELSEIF") || EqualsUpper(word, "PUTCNT")) {
    return ParseConditionLine(line, out);
  }
  std::string_view rest = blank == std::string_view::npos ? std::string_view{}
                                                          : TrimBlanks(line.substr(blank + 1));
  out.ArgCount = SplitArguments(rest, out.Args);
  return 0;
}

namespace {

bool EndsWithThen(std::string_view line) {
  return line.size() >= 4 && EqualsUpper(line.substr(line.size() - 4), "THEN");
}

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

}  // namespace

int16_t ParseConditionLine(std::string_view Line, ParsedLine& out) {
  std::string_view line = TrimBlanks(Line);
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return kConditionParsed;
  bool putcnt = EqualsUpper(line.substr(0, blank), "PUTCNT");

  // The function runs from the first blank to the first "(", its arguments to the ")" that
  // closes it; without them the rest of the line is the function and nothing follows.
  size_t open = line.find('(', blank);
  std::string_view arg_text;
  size_t after = line.size();
  if (open == std::string_view::npos) {
    out.FunctionName = std::string(TrimBlanks(line.substr(blank)));
  } else {
    out.FunctionName = std::string(TrimBlanks(line.substr(blank, open - blank)));
    int depth = 0;
    size_t close = std::string_view::npos;
    for (size_t i = open + 1; i < line.size() && close == std::string_view::npos; ++i) {
      if (line[i] == '(') {
        ++depth;
      } else if (line[i] == ')') {
        if (depth == 0) close = i;
        --depth;
      }
    }
    if (close == std::string_view::npos) {
      arg_text = line.substr(open + 1);
    } else {
      arg_text = line.substr(open + 1, close - open - 1);
      after = close + 1;
    }
  }

  size_t op = SkipBlanks(line, after);
  std::string_view two = line.substr(op, 2);
  size_t op_length = 0;
  if (two.starts_with('=')) {
    op_length = 1;
  } else if (two == "<>" || two == "><") {
    op_length = 2;
  } else if (two.starts_with('>') || two.starts_with('<')) {
    op_length = 1;
  }
  out.Operator.assign(two.data(), op_length);
  size_t value_start = SkipBlanks(line, op + op_length);

  int16_t result = kConditionParsed;
  size_t value_end = line.size();
  if (!putcnt) {
    if (EndsWithThen(line)) {
      value_end = line.size() - 4;
    } else {
      result = kConditionNoThen;
    }
  }
  std::string_view value =
      value_start < value_end ? TrimBlanks(line.substr(value_start, value_end - value_start))
                              : std::string_view{};
  // A counter is missing only when nothing stands there; "" is a value, if an odd one.
  if (putcnt && value.empty()) result = kConditionNoCounter;
  if (!value.empty() && value.front() == '"' && value.back() == '"') {
    value = value.size() <= 2 ? std::string_view{} : value.substr(1, value.size() - 2);
  }
  out.Value = std::string(value);

  out.ArgCount = SplitArguments(arg_text, out.Args);
  CheckCommandParams(out.FunctionName, out.ArgCount, out.Args);
  return result;
}

}  // namespace velna::script
