#include "runtime/interpreter/script_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "gamedata/script/command_params.h"
#include "gamedata/script/script_text.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {
namespace {

constexpr size_t kFirstLineBlock = 16;
// Line slots are made unwritten, so that slots never read cost no memory.
static_assert(std::is_trivially_default_constructible_v<ScriptLine>);
static_assert(sizeof(ScriptLine) <= 24);

// The first word of a trimmed line: the text before its first blank. Only words as long as
// the longest script word are looked for; a longer one is no word the runner knows.
std::string_view FirstWord(std::string_view text) {
  constexpr size_t kLongest = 17;
  const size_t head = std::min(text.size(), kLongest);
  for (size_t i = 0; i < head; ++i) {
    if (text[i] == ' ') return text.substr(0, i);
  }
  return text.size() < kLongest ? text : std::string_view{};
}

// The first CR at or after `from` (the text's size when there is none); `chars` gets the
// characters from `from` up to it. One pass for both, eight bytes at a time where they are
// ASCII.
size_t FindCr(std::string_view text, size_t from, int32_t& chars) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHigh = 0x8080808080808080u;
  size_t i = from;
  int32_t n = 0;
  while (i < text.size()) {
    if (text.size() - i >= sizeof(uint64_t)) {
      uint64_t eight;
      std::memcpy(&eight, text.data() + i, sizeof eight);
      const uint64_t cr = eight ^ (kOnes * '\r');  // a zero byte where a CR is
      if (((eight | ((cr - kOnes) & ~cr)) & kHigh) == 0) {
        i += sizeof eight;
        n += static_cast<int32_t>(sizeof eight);
        continue;
      }
    }
    if (text[i] == '\r') break;
    i = script::NextChar(text, i);
    ++n;
  }
  chars = n;
  return i;
}

// Kind and marks of a trimmed, non-blank line whose first word is `word`.
uint8_t MarksOf(std::string_view text, const ScriptWord& word) {
  if (text.front() == '\'') return static_cast<uint8_t>(LineKind::Comment);
  const LineKind kind = word.Kind;
  uint8_t marks = static_cast<uint8_t>(kind);
  if (kind == LineKind::Else && text.size() == 4) marks |= ScriptLine::kElseText;
  if (kind == LineKind::EndIf && text.size() == 5) marks |= ScriptLine::kEndIfText;
  if (text.size() >= 6 && (text.front() == 'E' || text.front() == 'e') &&
      script::EqualsUpper(text.substr(0, 6), "ELSEIF")) {
    marks |= ScriptLine::kElseIfStart;
  }
  return marks;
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
  return LineParts::kHeader + LineParts::kFirstArg + p.args.size() + (bytes + 3) / 4;
}

void Pack(const LineParse& p, uint32_t* out) {
  const size_t count = LineParts::kFirstArg + p.args.size();
  out[0] = static_cast<uint32_t>(count);
  // Substitution has nothing to do without a mark, unless there are more arguments than it
  // counts (it says so).
  const bool marked = p.marked || p.args.size() >= 256;
  out[1] = static_cast<uint32_t>(p.count) | (marked ? LineParts::kMarked : 0);
  uint32_t* end = out + LineParts::kHeader;
  auto* bytes = reinterpret_cast<char*>(end + count);
  uint32_t at = 0;
  ForEachPart(p, [&](std::string_view s) {
    if (!s.empty()) std::memcpy(bytes + at, s.data(), s.size());
    at += static_cast<uint32_t>(s.size());
    *end++ = at;
  });
}

LineBlock CopyText(LineMemory& memory, std::string_view text) {
  LineBlock block = memory.Take(text.size());
  if (!text.empty()) std::memcpy(block.Bytes.get(), text.data(), text.size());
  return block;
}

}  // namespace

void LineParts::CopyArgs(std::vector<std::string>& out) const {
  out.resize(ArgSize());
  for (size_t i = 0; i < out.size(); ++i) out[i].assign(Arg(i));
}

ScriptLines::ScriptLines(std::string_view text, std::shared_ptr<LineMemory> memory)
    : memory_(memory ? std::move(memory) : std::make_shared<LineMemory>()),
      text_block_(CopyText(*memory_, text)),
      text_(reinterpret_cast<const char*>(text_block_.Bytes.get()), text.size()),
      length_(script::CharLength(text_)),
      kept_limit_(kKeptBase + kKeptPerTextByte * text_.size()) {}

ScriptLines::~ScriptLines() {
  memory_->GiveBack(std::move(text_block_));
  for (LineBlock& b : line_blocks_) memory_->GiveBack(std::move(b));
  for (LineBlock& b : blocks_) memory_->GiveBack(std::move(b));
}

size_t ScriptLines::LineFeedEnd(size_t at) {
  if (at > lf_searched_) {
    const size_t lf = text_.substr(lf_searched_, at - lf_searched_).rfind('\n');
    if (lf != std::string_view::npos) lf_end_ = lf_searched_ + lf + 1;
    lf_searched_ = at;
  }
  return lf_end_;
}

// A line runs from the character after the read position to the next CR. Read from just
// after a CR LF, it starts after the LF; read from just after a lone CR, it starts after the
// last LF before (and so holds the lines that ended in lone CRs since). Positions count
// characters: the CR's is the position read from plus the characters up to it.
bool ScriptLines::ReadOn() {
  if (next_position_ >= length_) return false;
  const size_t at = next_byte_;
  size_t first = 0;
  if (next_position_ > 0) first = text_[at] == '\n' ? at + 1 : LineFeedEnd(at);
  // From `at` on: the LF there is no CR, and a lone CR's line holds text before `at` whose
  // characters are counted already.
  int32_t chars = 0;
  const size_t end = FindCr(text_, at, chars);
  int32_t next = length_ + 1;
  if (end < text_.size()) {
    const int32_t before = next_position_ > 0 ? next_position_ - 1 : 0;
    next = before + chars + 2;
    next_byte_ = end + 1;
  }

  if (line_count_ == kFirstLineBlock * ((size_t{1} << line_blocks_.size()) - 1)) {
    line_blocks_.push_back(
        memory_->Take(sizeof(ScriptLine) * (kFirstLineBlock << line_blocks_.size())));
  }
  ScriptLine& line = At(line_count_++);
  line.Kept = nullptr;
  line.Next = next;
  next_position_ = next;
  line.RawBegin = static_cast<uint32_t>(first);
  line.RawSize = static_cast<uint32_t>(end - first);

  const std::string_view text = script::TrimBlanks(text_.substr(first, end - first));
  // An IF and its ENDIF carry the depth of the block they open and close.
  line.Word = text.empty() ? 0 : words_.Find(FirstWord(text));
  line.Marks = text.empty() ? static_cast<uint8_t>(LineKind::Blank)
                            : MarksOf(text, words_.Of(line.Word));
  if (line.Kind() == LineKind::If) ++scan_depth_;
  line.Depth = static_cast<int16_t>(
      std::clamp(scan_depth_, -ScriptLine::kDepthBound, ScriptLine::kDepthBound));
  if (line.Kind() == LineKind::EndIf) --scan_depth_;
  return true;
}

void ScriptLines::Parse(const ScriptLine& line, LineParse& p) const {
  const std::string_view raw = text_.substr(line.RawBegin, line.RawSize);
  p.args.clear();
  p.count = 0;
  p.marked = raw.find('%') != std::string_view::npos;
  script::ScanScriptLine(raw, p.scan);
  if (p.scan.Split) p.count = script::SplitArgumentViews(p.scan.ArgText, p.args, p.unquoted);
  // Every command reaches the executor with its optional arguments filled in.
  if (p.scan.Condition) {
    script::CheckCommandParams(words_.Of(words_.Find(p.scan.FunctionName)).Rule, p.count, p.args);
  }
  script::CheckCommandParams(words_.Of(line.Word).Rule, p.count, p.args);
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

int32_t ScriptLines::StartOf(int32_t n) const {
  return n == 0 ? 0 : At(static_cast<size_t>(n) - 1).Next;
}

int32_t ScriptLines::IndexAt(int32_t position, int32_t expected) {
  const auto count = static_cast<int32_t>(line_count_);
  if (expected >= 0 && expected < count && StartOf(expected) == position) return expected;
  if (expected == count && StartOf(count) == position && ReadOn()) return expected;
  while ((line_count_ == 0 || StartOf(static_cast<int32_t>(line_count_) - 1) < position) &&
         ReadOn()) {
  }
  // Lines start at rising positions.
  size_t low = 0, high = line_count_;
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (StartOf(static_cast<int32_t>(mid)) < position) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == line_count_ || StartOf(static_cast<int32_t>(low)) != position) {
    ThrowFault(kFaultOutOfRange);
  }
  return static_cast<int32_t>(low);
}

const ScriptLine& ScriptLines::Line(int32_t n) {
  if (n < 0) ThrowFault(kFaultOutOfRange);
  while (static_cast<size_t>(n) >= line_count_ && ReadOn()) {
  }
  if (static_cast<size_t>(n) >= line_count_) ThrowFault(kFaultOutOfRange);
  return At(static_cast<size_t>(n));
}

LineParts ScriptLines::Parts(const ScriptLine& line, Scratch& scratch) {
  if (line.Kept) return LineParts(line.Kept);
  Parse(line, scratch.parse);
  const size_t words = PackedWords(scratch.parse);
  const size_t bytes = words * sizeof(uint32_t);
  if (bytes <= kMaxKeptLine && kept_ + bytes <= kept_limit_) {
    uint32_t* kept = Allocate(words);
    Pack(scratch.parse, kept);
    line.Kept = kept;
    kept_ += bytes;
    return LineParts(kept);
  }
  scratch.packed.resize(words);
  Pack(scratch.parse, scratch.packed.data());
  return LineParts(scratch.packed.data());
}

size_t ScriptLines::HeldBytes() const {
  size_t bytes = text_block_.Size;
  for (const LineBlock& b : line_blocks_) bytes += b.Size;
  return bytes + block_total_ * sizeof(uint32_t);
}

}  // namespace velna::runtime
