#include "runtime/interpreter/script_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "gamedata/script/command_params.h"
#include "gamedata/script/script_text.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {
namespace {

constexpr size_t kFirstLineBlock = 16;
// Line slots are made unwritten, so that slots never read cost no memory.
static_assert(std::is_trivially_default_constructible_v<ScriptLine>);

// The first word upper-cased into `buffer`; empty when it is too long to be any keyword or
// command word (nor can it be one then).
std::string_view UpperWord(std::string_view word, std::array<char, 24>& buffer) {
  if (word.size() > buffer.size()) return {};
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    buffer[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return {buffer.data(), word.size()};
}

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

bool HasMark(const LineParse& p) {
  auto marked = [](std::string_view s) { return s.find('%') != std::string_view::npos; };
  return marked(p.scan.Value) || std::any_of(p.args.begin(), p.args.end(), marked);
}

// Splits a line that carries parts (never a blank one) as the runner reads it: every
// command reaches the executor with its optional arguments filled in.
void ParseLine(std::string_view raw, LineParse& p) {
  p.args.clear();
  p.count = 0;
  script::ScanScriptLine(raw, p.scan);
  if (p.scan.Split) p.count = script::SplitArgumentViews(p.scan.ArgText, p.args, p.unquoted);
  if (p.scan.Condition) script::CheckCommandParams(p.scan.FunctionName, p.count, p.args);
  script::CheckCommandParams(p.scan.Word, p.count, p.args);
}

template <typename F>
void ForEachPart(const LineParse& p, F f) {
  f(p.scan.FunctionName);
  f(p.scan.Operator);
  f(p.scan.Value);
  for (std::string_view a : p.args) f(a);
}

size_t PackedWords(const LineParse& p) {
  size_t bytes = 0;
  ForEachPart(p, [&](std::string_view s) { bytes += s.size(); });
  return 1 + LineParts::kFirstArg + p.args.size() + (bytes + 3) / 4;
}

void Pack(const LineParse& p, uint32_t* out) {
  const size_t count = LineParts::kFirstArg + p.args.size();
  out[0] = static_cast<uint32_t>(count);
  uint32_t* end = out + 1;
  auto* bytes = reinterpret_cast<char*>(out + 1 + count);
  uint32_t at = 0;
  ForEachPart(p, [&](std::string_view s) {
    if (!s.empty()) std::memcpy(bytes + at, s.data(), s.size());
    at += static_cast<uint32_t>(s.size());
    *end++ = at;
  });
}

}  // namespace

void LineParts::CopyArgs(std::vector<std::string>& out) const {
  out.resize(ArgSize());
  for (size_t i = 0; i < out.size(); ++i) out[i].assign(Arg(i));
}

static LineBlock CopyText(LineMemory& memory, std::string_view text) {
  LineBlock block = memory.Take(text.size());
  if (!text.empty()) std::memcpy(block.Bytes.get(), text.data(), text.size());
  return block;
}

ScriptLines::ScriptLines(std::string_view text, std::shared_ptr<LineMemory> memory)
    : memory_(memory ? std::move(memory) : std::make_shared<LineMemory>()),
      text_block_(CopyText(*memory_, text)),
      text_(reinterpret_cast<const char*>(text_block_.Bytes.get()), text.size()),
      locator_(text_),
      kept_limit_(kKeptBase + kKeptPerTextByte * text_.size()) {}

ScriptLines::~ScriptLines() {
  memory_->GiveBack(std::move(text_block_));
  for (LineBlock& b : line_blocks_) memory_->GiveBack(std::move(b));
  for (LineBlock& b : blocks_) memory_->GiveBack(std::move(b));
}

bool ScriptLines::ReadOn() {
  if (next_position_ >= Length()) return false;
  int32_t end = 0, start = 0, first = 0;
  const std::string_view raw = locator_.Find(next_position_, end, start, first);
  if (line_count_ == kFirstLineBlock * ((size_t{1} << line_blocks_.size()) - 1)) {
    line_blocks_.push_back(
        memory_->Take(sizeof(ScriptLine) * (kFirstLineBlock << line_blocks_.size())));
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
  std::array<char, 24> buffer;
  const std::string_view upper_word = UpperWord(text.substr(0, text.find(' ')), buffer);
  if (upper_word == "IF") ++scan_depth_;
  line.Depth = scan_depth_;
  if (upper_word == "ENDIF") --scan_depth_;

  line.Kind = KindOf(text, upper_word);
  line.IsElseText = script::EqualsUpper(text, "ELSE");
  line.IsEndIfText = script::EqualsUpper(text, "ENDIF");
  line.StartsElseIf = text.size() >= 6 && script::EqualsUpper(text.substr(0, 6), "ELSEIF");
  line.ArgCount = 0;
  line.Command = nullptr;
  line.Kept = nullptr;
  line.NeedsSubstitution = false;
  // Blank lines, comments, ELSE and ENDIF hand nothing on: they need no parse.
  if (!CarriesParts(line.Kind)) return true;
  ParseLine(raw, parse_);
  line.ArgCount = parse_.count;
  line.NeedsSubstitution = HasMark(parse_) || parse_.args.size() >= 256;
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
  auto* lines = reinterpret_cast<ScriptLine*>(line_blocks_[b].Bytes.get());
  return lines[n - kFirstLineBlock * ((size_t{1} << b) - 1)];
}

uint32_t* ScriptLines::Allocate(size_t words) {
  if (block_used_ + words > block_words_) {
    // Blocks grow with the script, so a short event holds little.
    const size_t wanted = std::max(words, std::clamp<size_t>(block_total_, 256, size_t{1} << 18));
    blocks_.push_back(memory_->Take(wanted * sizeof(uint32_t)));
    block_words_ = blocks_.back().Size / sizeof(uint32_t);
    block_used_ = 0;
    block_total_ += block_words_;
  }
  uint32_t* at = reinterpret_cast<uint32_t*>(blocks_.back().Bytes.get()) + block_used_;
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
  size_t bytes = text_block_.Size;
  for (const LineBlock& b : line_blocks_) bytes += b.Size;
  return bytes + block_total_ * sizeof(uint32_t);
}

}  // namespace velna::runtime
