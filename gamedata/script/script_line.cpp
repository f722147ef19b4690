/*
 * Takes one script line apart into its first word, its arguments and, for conditions, the
 * function, operator and value. ScanScriptLine only marks these parts as views; ParseScriptLine
 * and ParseConditionLine copy them into strings and split the arguments, and a condition's
 * arguments then pass through CheckCommandParams. The splitting rules stand twice, in
 * ArgumentSplitter, which can take a text in pieces, and in SplitArgumentViews, which avoids
 * copies; a change to one has to be made in the other.
 */
#include "gamedata/script/script_line.h"

#include <algorithm>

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
    // A quote inside quotes is judged by the character after it: a second quote makes one literal
    // quote, anything else closes the quotes and is then handled as unquoted. So "a""b",c gives
    // a"b and c. The flag outlives the call because that next character may come with the next
    // piece.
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
      // Append drops leading blanks, so trimming can only shorten the end and a resize is enough.
      // It comes before emplace_back, which may move the strings and leave the reference dangling.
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
  // The last argument keeps its trailing blanks, since the next piece may continue it; they are
  // cut from the view only.
  return i + 1 < args_.size() ? std::string_view(args_[i]) : TrimBlanks(args_.back());
}

int32_t ArgumentSplitter::Count() const {
  auto count = static_cast<int32_t>(args_.size());
  // "a," holds two arguments and counts 1; an empty text holds one and counts 0. Just one empty
  // argument is left out, so ",," counts 2.
  return Arg(args_.size() - 1).empty() ? count - 1 : count;
}

std::vector<std::string> ArgumentSplitter::Take() {
  args_.back().resize(TrimBlanks(args_.back()).size());
  std::vector<std::string> out = std::move(args_);
  // A moved-from vector has no promised contents, and the other methods need a last argument to
  // exist.
  args_.assign(1, std::string());
  quoted_ = quote_pending_ = false;
  return out;
}

int32_t SplitArguments(std::string_view text, std::vector<std::string>& args) {
  ArgumentSplitter splitter;
  splitter.Feed(text);
  // Counted before Take, which resets the splitter; afterwards the count would be 0.
  const int32_t count = splitter.Count();
  args = splitter.Take();
  return count;
}

int32_t SplitArgumentViews(std::string_view text, std::vector<std::string_view>& args,
                           std::string& unquoted) {
  args.clear();
  if (text.find('"') == std::string_view::npos) {
    // Arguments are mostly short: a walk over them costs less than a search for each comma,
    // which pays only over long ones.
    constexpr size_t kWalked = 64;
    size_t at = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      // In a text of 100 bytes with its one comma at 70, the search jumps straight to 70, and the
      // 29 bytes after it are walked.
      if (text.size() - i > kWalked) {
        i = std::min(text.find(',', i), text.size());
        if (i == text.size()) break;
      } else if (text[i] != ',') {
        continue;
      }
      args.push_back(TrimBlanks(text.substr(at, i - at)));
      at = i + 1;
    }
    args.push_back(TrimBlanks(text.substr(at)));
  } else {
    // Quotes go and doubled ones become one, so the text never grows: with this much
    // reserved the views made along the way stay put.
    unquoted.clear();
    unquoted.reserve(text.size());
    size_t begin = 0;
    auto append = [&](char c) {
      if (c != ' ' || unquoted.size() != begin) unquoted.push_back(c);
    };
    auto finish = [&] {
      size_t end = unquoted.size();
      while (end > begin && unquoted[end - 1] == ' ') --end;
      unquoted.resize(end);
      args.emplace_back(unquoted.data() + begin, end - begin);
      begin = end;
    };
    bool quoted = false, quote_pending = false;
    for (char c : text) {
      if (quote_pending) {
        quote_pending = false;
        if (c == '"') {
          append('"');
          continue;
        }
        quoted = false;
      }
      if (c == ',' && !quoted) {
        finish();
      } else if (c == '"') {
        if (quoted) {
          quote_pending = true;
        } else {
          quoted = true;
        }
      } else {
        append(c);
      }
    }
    finish();
  }
  const auto count = static_cast<int32_t>(args.size());
  return args.back().empty() ? count - 1 : count;
}

namespace {

// The line must already be trimmed at its end. No blank is needed before the word, so "1THEN"
// passes.
bool EndsWithThen(std::string_view line) {
  return line.size() >= 4 && EqualsUpper(line.substr(line.size() - 4), "THEN");
}

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

// The condition's parts of a trimmed line; false, setting nothing, when it has no blank.
bool ScanCondition(std::string_view line, LineScan& out) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  const bool putcnt = EqualsUpper(line.substr(0, blank), "PUTCNT");

  // The function runs from the first blank to the first "(", its arguments to the ")" that
  // closes it; without them the rest of the line is the function and nothing follows.
  const size_t open = line.find('(', blank);
  out.ArgText = {};
  size_t after = line.size();
  if (open == std::string_view::npos) {
    out.FunctionName = TrimBlanks(line.substr(blank));
  } else {
    out.FunctionName = TrimBlanks(line.substr(blank, open - blank));
    // Nested pairs are skipped: for "F(A(1),2)" the first ")" brings the depth back to 0 and the
    // second closes, giving "A(1),2".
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
      out.ArgText = line.substr(open + 1);
    } else {
      out.ArgText = line.substr(open + 1, close - open - 1);
      after = close + 1;
    }
  }

  const size_t op = SkipBlanks(line, after);
  const std::string_view two = line.substr(op, 2);
  // The two-character operators are tested before ">" and "<", or "<>" would give "<" and leave
  // ">" in the value.
  size_t op_length = 0;
  if (two.starts_with('=')) {
    op_length = 1;
  } else if (two == "<>" || two == "><") {
    op_length = 2;
  } else if (two.starts_with('>') || two.starts_with('<')) {
    op_length = 1;
  }
  out.Operator = two.substr(0, op_length);
  const size_t value_start = SkipBlanks(line, op + op_length);

  out.Result = kConditionParsed;
  size_t value_end = line.size();
  if (!putcnt) {
    if (EndsWithThen(line)) {
      value_end = line.size() - 4;
    } else {
      out.Result = kConditionNoThen;
    }
  }
  // The start can lie past the end: "IF X THEN" has no parenthesis, so the start is 9 while
  // cutting THEN puts the end at 5. The value is then empty.
  std::string_view value =
      value_start < value_end ? TrimBlanks(line.substr(value_start, value_end - value_start))
                              : std::string_view{};
  // A counter is missing only when nothing stands there; "" is a value, if an odd one.
  if (putcnt && value.empty()) out.Result = kConditionNoCounter;
  if (!value.empty() && value.front() == '"' && value.back() == '"') {
    // A lone quote is both front and back, and taking 2 from its size would wrap around.
    value = value.size() <= 2 ? std::string_view{} : value.substr(1, value.size() - 2);
  }
  out.Value = value;
  out.Condition = true;
  out.Split = true;
  return true;
}

// The condition's parts into a parsed line, its function's arguments padded.
void FillCondition(const LineScan& scan, ParsedLine& out) {
  out.FunctionName.assign(scan.FunctionName);
  out.Operator.assign(scan.Operator);
  out.Value.assign(scan.Value);
  out.ArgCount = SplitArguments(scan.ArgText, out.Args);
  CheckCommandParams(out.FunctionName, out.ArgCount, out.Args);
}

}  // namespace

bool ScanScriptLine(std::string_view Line, LineScan& out) {
  const std::string_view line = TrimBlanks(Line);
  if (line.empty()) return false;
  // Clears what an earlier scan left, as ScanCondition sets nothing on a line without a blank.
  out = LineScan{};
  if (line.front() == '\'') {
    out.Comment = true;
    out.Word = line.substr(0, 1);
    out.ArgText = line.substr(1);
    return true;
  }
  const size_t blank = line.find(' ');
  out.Word = line.substr(0, blank);
  if (EqualsUpper(out.Word, "IF") || EqualsUpper(out.Word, "ELSEIF") ||
      EqualsUpper(out.Word, "PUTCNT")) {
    // The result can be ignored: a bare "IF" keeps its word, with Condition and Split false, and
    // so has no arguments.
    ScanCondition(line, out);
    return true;
  }
  if (blank != std::string_view::npos) out.ArgText = TrimBlanks(line.substr(blank + 1));
  out.Split = true;
  return true;
}

int16_t ParseScriptLine(std::string_view Line, ParsedLine& out) {
  LineScan scan;
  if (!ScanScriptLine(Line, scan)) return 0;
  // The scan still points into Line, so Line must not be a view of a string held by out.
  out = ParsedLine{};
  out.Word.assign(scan.Word);
  if (scan.Comment) {
    out.Args.assign(1, std::string(scan.ArgText));
    // Counted even when empty, unlike a split argument.
    out.ArgCount = 1;
  } else if (scan.Condition) {
    FillCondition(scan, out);
  } else if (scan.Split) {
    out.ArgCount = SplitArguments(scan.ArgText, out.Args);
  }
  return scan.Result;
}

int16_t ParseConditionLine(std::string_view Line, ParsedLine& out) {
  LineScan scan;
  // Apart from PUTCNT the first word is not checked, and out.Word is left as it was.
  if (!ScanCondition(TrimBlanks(Line), scan)) return kConditionParsed;
  FillCondition(scan, out);
  return scan.Result;
}

}  // namespace velna::script
