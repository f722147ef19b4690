#include "runtime/interpreter/script_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gamedata/script/command_params.h"
#include "gamedata/script/script_text.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {
namespace {

constexpr size_t kFirstLineBlock = 16;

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

bool CarriesParts(LineKind kind) {
  return kind == LineKind::If || kind == LineKind::ElseIf || kind == LineKind::PutCnt ||
         kind == LineKind::Command;
}

bool HasMark(const script::ParsedLine& p) {
  if (p.Value.find('%') != std::string::npos) return true;
  return std::any_of(p.Args.begin(), p.Args.end(),
                     [](const std::string& a) { return a.find('%') != std::string::npos; });
}

// Splits a line that carries parts (never a blank one, which would leave `out` as it was)
// as the runner reads it: every command reaches the executor with its optional arguments
// filled in.
void ParseLine(std::string_view raw, script::ParsedLine& out) {
  script::ParseScriptLine(raw, out);
  script::CheckCommandParams(out.Word, out.ArgCount, out.Args);
}

template <typename F>
void ForEachPart(const script::ParsedLine& p, F f) {
  f(p.FunctionName);
  f(p.Operator);
  f(p.Value);
  for (const std::string& a : p.Args) f(a);
}

size_t PackedWords(const script::ParsedLine& p) {
  size_t bytes = 0;
  ForEachPart(p, [&](const std::string& s) { bytes += s.size(); });
  return 1 + LineParts::kFirstArg + p.Args.size() + (bytes + 3) / 4;
}

void Pack(const script::ParsedLine& p, uint32_t* out) {
  const size_t count = LineParts::kFirstArg + p.Args.size();
  out[0] = static_cast<uint32_t>(count);
  uint32_t* end = out + 1;
  auto* bytes = reinterpret_cast<char*>(out + 1 + count);
  uint32_t at = 0;
  ForEachPart(p, [&](const std::string& s) {
    std::memcpy(bytes + at, s.data(), s.size());
    at += static_cast<uint32_t>(s.size());
    *end++ = at;
  });
}

}  // namespace

void LineParts::CopyArgs(std::vector<std::string>& out) const {
  out.resize(ArgSize());
  for (size_t i = 0; i < out.size(); ++i) out[i].assign(Arg(i));
}

ScriptLines::ScriptLines(std::string text)
    : text_(std::move(text)),
      locator_(text_),
      kept_limit_(kKeptBase + kKeptPerTextByte * text_.size()) {}

bool ScriptLines::ReadOn() {
  if (next_position_ >= Length()) return false;
  int32_t end = 0, start = 0, first = 0;
  const std::string_view raw = locator_.Find(next_position_, end, start, first);
  if (line_count_ == kFirstLineBlock * ((size_t{1} << line_blocks_.size()) - 1)) {
    line_blocks_.push_back(
        std::make_unique<ScriptLine[]>(kFirstLineBlock << line_blocks_.size()));
  }
  ScriptLine& line = At(line_count_++);
  line.Start = next_position_;
  line.Next = end + 1;
  next_position_ = line.Next;
  line.RawBegin = static_cast<uint32_t>(raw.data() - text_.data());
  line.RawSize = static_cast<uint32_t>(raw.size());

  const std::string_view text = script::TrimBlanks(raw);
  // The first word, as the depth scan and the parse both take it: an IF and its ENDIF carry
  // the depth of the block they open and close.
  const std::string upper_word =
      script::UpperAscii(script::TrimBlanks(text.substr(0, text.find(' '))));
  if (upper_word == "IF") ++scan_depth_;
  line.Depth = scan_depth_;
  if (upper_word == "ENDIF") --scan_depth_;

  line.Kind = KindOf(text, upper_word);
  line.IsElseText = script::EqualsUpper(text, "ELSE");
  line.IsEndIfText = script::EqualsUpper(text, "ENDIF");
  line.StartsElseIf = text.size() >= 6 && script::EqualsUpper(text.substr(0, 6), "ELSEIF");
  // Blank lines, comments, ELSE and ENDIF hand nothing on: they need no parse.
  if (!CarriesParts(line.Kind)) return true;
  ParseLine(raw, parse_);
  line.ArgCount = parse_.ArgCount;
  line.NeedsSubstitution = HasMark(parse_) || parse_.Args.size() >= 256;
  if (line.Kind == LineKind::Command) line.Command = FindCommand(upper_word);
  const size_t words = PackedWords(parse_);
  const size_t bytes = words * sizeof(uint32_t);
  if (bytes <= kMaxKeptLine && kept_ + bytes <= kept_limit_) {
    uint32_t* kept = Allocate(words);
    Pack(parse_, kept);
    line.Kept = kept;
    kept_ += bytes;
  }
  return true;
}

ScriptLine& ScriptLines::At(size_t n) const {
  // Block b holds lines 16 (2^b - 1) to 16 (2^(b + 1) - 1) - 1.
  const size_t b = static_cast<size_t>(std::bit_width(n / kFirstLineBlock + 1)) - 1;
  return line_blocks_[b][n - kFirstLineBlock * ((size_t{1} << b) - 1)];
}

uint32_t* ScriptLines::Allocate(size_t words) {
  if (block_used_ + words > block_words_) {
    // Blocks grow with the script, so a short event holds little.
    block_words_ = std::max(words, std::clamp<size_t>(block_total_, 256, size_t{1} << 18));
    blocks_.push_back(std::make_unique_for_overwrite<uint32_t[]>(block_words_));
    block_used_ = 0;
    block_total_ += block_words_;
  }
  uint32_t* at = blocks_.back().get() + block_used_;
  block_used_ += words;
  return at;
}

int32_t ScriptLines::IndexAt(int32_t position, int32_t expected) {
  const auto count = static_cast<int32_t>(line_count_);
  if (expected >= 0 && expected < count && At(static_cast<size_t>(expected)).Start == position) {
    return expected;
  }
  if (expected == count && ReadOn() && At(line_count_ - 1).Start == position) return expected;
  while ((line_count_ == 0 || At(line_count_ - 1).Start < position) && ReadOn()) {
  }
  // Lines start at rising positions.
  size_t low = 0, high = line_count_;
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (At(mid).Start < position) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == line_count_ || At(low).Start != position) ThrowFault(kFaultOutOfRange);
  return static_cast<int32_t>(low);
}

const ScriptLine& ScriptLines::Line(int32_t n) {
  if (n < 0) ThrowFault(kFaultOutOfRange);
  while (static_cast<size_t>(n) >= line_count_ && ReadOn()) {
  }
  if (static_cast<size_t>(n) >= line_count_) ThrowFault(kFaultOutOfRange);
  return At(static_cast<size_t>(n));
}

LineParts ScriptLines::Parts(const ScriptLine& line, Scratch& scratch) const {
  if (line.Kept) return LineParts(line.Kept);
  ParseLine(std::string_view(text_).substr(line.RawBegin, line.RawSize), scratch.parse);
  scratch.packed.resize(PackedWords(scratch.parse));
  Pack(scratch.parse, scratch.packed.data());
  return LineParts(scratch.packed.data());
}

size_t ScriptLines::HeldBytes() const {
  const size_t line_slots = kFirstLineBlock * ((size_t{1} << line_blocks_.size()) - 1);
  return text_.capacity() + line_slots * sizeof(ScriptLine) + block_total_ * sizeof(uint32_t);
}

}  // namespace velna::runtime
