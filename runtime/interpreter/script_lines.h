#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/script/script_line.h"
#include "runtime/interpreter/line_memory.h"
#include "runtime/interpreter/script_words.h"

namespace velna::runtime {

// One line of a script as the runner reads it: where it lies, what it is, its depth, and
// its parse once the runner has asked for it (kept while it is small, see ScriptLines).
// Every field but Kept is set when the line is read; the slots of lines not yet read are
// left unwritten. Small, since a long event holds one for each line.
struct ScriptLine {
  mutable const uint32_t* Kept;  // the kept parse (LineParts), or null: parse when asked
  int32_t Next;       // the read position after it (its end + 1); the line after it is
                      // read from there
  uint32_t RawBegin;  // the untrimmed line: its first byte in the text and its size
  uint32_t RawSize;
  // The IF depth the depth scan gives it, held within +-kDepthBound: a run's depth never
  // leaves -1 to 256, so a bound beyond that compares the same.
  int16_t Depth;
  uint8_t Word;  // FindScriptWord's number of its first word
  uint8_t Marks;  // its kind in the low bits, and the flags below

  static constexpr int32_t kDepthBound = 32767;
  static constexpr uint8_t kKindMask = 0x0F;
  static constexpr uint8_t kElseText = 0x10;    // the whole line is ELSE
  static constexpr uint8_t kEndIfText = 0x20;   // the whole line is ENDIF
  static constexpr uint8_t kElseIfStart = 0x40; // the line begins with ELSEIF

  LineKind Kind() const { return static_cast<LineKind>(Marks & kKindMask); }
  bool IsElseText() const { return Marks & kElseText; }
  bool IsEndIfText() const { return Marks & kEndIfText; }
  bool StartsElseIf() const { return Marks & kElseIfStart; }
  // The executor's entry for the word of a command line, if any.
  const CommandEntry* Command() const { return ScriptWordOf(Word).Command; }
};

// A line's parse as views into the script (or into `unquoted`): the parts the scanner
// finds, the arguments padded by the rule of the condition's function and of the word.
struct LineParse {
  script::LineScan scan;
  std::vector<std::string_view> args;
  std::string unquoted;
  int32_t count = 0;
  bool marked = false;  // the line holds a "%"
};

// The parts of a line's parse that the runner hands on: the condition's function name,
// operator and value, and the arguments (padded by the parameter table), with the parse's
// count and whether substitution has anything to do. Packed as the part count, the count
// and a mark bit, the end offset of each part, then their bytes.
class LineParts {
 public:
  explicit LineParts(const uint32_t* packed)
      : ends_(packed + kHeader), count_(packed[0]), arg_count_(packed[1]) {}

  std::string_view FunctionName() const { return Part(0); }
  std::string_view Operator() const { return Part(1); }
  std::string_view Value() const { return Part(2); }
  size_t ArgSize() const { return count_ - kFirstArg; }
  std::string_view Arg(size_t i) const { return Part(kFirstArg + i); }
  // The parse's count (an empty last argument left out).
  int32_t ArgCount() const { return static_cast<int32_t>(arg_count_ & ~kMarked); }
  // An argument or the value may hold a mark, or there are more arguments than
  // substitution can count: substitution has work (or a message) for the arguments.
  bool NeedsSubstitution() const { return arg_count_ & kMarked; }
  // The arguments as a command takes them; `out`'s strings are reused.
  void CopyArgs(std::vector<std::string>& out) const;

  static constexpr size_t kHeader = 2;
  static constexpr size_t kFirstArg = 3;
  static constexpr uint32_t kMarked = 0x80000000u;

 private:
  std::string_view Part(size_t k) const {
    const auto* bytes = reinterpret_cast<const char*>(ends_ + count_);
    const uint32_t begin = k == 0 ? 0 : ends_[k - 1];
    return {bytes + begin, ends_[k] - begin};
  }

  const uint32_t* ends_;
  uint32_t count_;
  uint32_t arg_count_;
};

// The lines of one event's script, read on demand and kept for every later run of the same
// text, so that a run reads a line and parses it only once. A line is first read for its
// place, depth and kind alone; its arguments are parsed when a run first needs them, so the
// lines a run passes over in a skipped branch cost no parse. A line that ends in a lone CR
// runs on to the next CR LF (each such line holds those before it), so a parse is kept
// only while it is small and the parses kept stay within a bound in proportion to the
// text; a line over it is parsed again when it is asked for. Lines and parses never move,
// so a nested run of the same event may read on while an outer run holds its lines.
class ScriptLines {
 public:
  // A copy of `text` is kept; the memory comes from `memory` (a private one when null) and
  // goes back to it.
  explicit ScriptLines(std::string_view text, std::shared_ptr<LineMemory> memory = nullptr);
  ~ScriptLines();
  ScriptLines(const ScriptLines&) = delete;
  ScriptLines& operator=(const ScriptLines&) = delete;

  std::string_view Text() const { return text_; }
  // The script's length in characters.
  int32_t Length() const { return length_; }

  // The number of the line read from `position` (0 or the Next of a line before it);
  // `expected` is the caller's guess, tried first. A fault for any other position.
  int32_t IndexAt(int32_t position, int32_t expected);
  // Line n of the script; a fault when the script has no such line.
  const ScriptLine& Line(int32_t n);
  // The read position line n (read already) is read from.
  int32_t StartOf(int32_t n) const;

  // A scratch parse for lines whose parse is not kept; one per reader.
  struct Scratch {
    LineParse parse;
    std::vector<uint32_t> packed;
  };
  // The parse of a line that carries arguments (IF, ELSEIF, PUTCNT or a command); valid
  // until the scratch is used again.
  LineParts Parts(const ScriptLine& line, Scratch& scratch);

  // Bytes this object holds beyond its own size: the text, the lines and the kept parses.
  size_t HeldBytes() const;

  // A parse is kept when it packs into this many bytes or fewer ...
  static constexpr size_t kMaxKeptLine = 4096;
  // ... and all kept parses stay within this much plus kKeptPerTextByte for each byte of
  // the text.
  static constexpr size_t kKeptBase = size_t{1} << 20;
  static constexpr size_t kKeptPerTextByte = 8;

 private:
  bool ReadOn();  // reads the next line of the script; false at its end
  size_t LineFeedEnd(size_t at);
  void Parse(const ScriptLine& line, LineParse& p) const;
  ScriptLine& At(size_t n) const;
  uint32_t* Allocate(size_t words);

  const ScriptWords& words_ = ScriptWords::Get();
  const std::shared_ptr<LineMemory> memory_;
  LineBlock text_block_;
  const std::string_view text_;
  const int32_t length_;
  int32_t next_position_ = 0;  // where the next unread line is read from
  size_t next_byte_ = 0;       // its byte: the one after the last CR read
  // The byte after the last line feed before lf_searched_ (0: none); the text before
  // lf_searched_ has been searched for it.
  size_t lf_end_ = 0;
  size_t lf_searched_ = 0;
  int32_t scan_depth_ = 0;
  // Lines in blocks of 16, 32, 64 ... lines, which never move.
  std::vector<LineBlock> line_blocks_;
  size_t line_count_ = 0;
  // Kept parses, packed into blocks that never move and grow with the script.
  std::vector<LineBlock> blocks_;
  size_t block_words_ = 0;
  size_t block_used_ = 0;
  size_t block_total_ = 0;  // words in all blocks
  size_t kept_ = 0;         // bytes of the parses kept
  const size_t kept_limit_;
};

}  // namespace velna::runtime
