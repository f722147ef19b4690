#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/script/line_bounds.h"
#include "gamedata/script/script_line.h"
#include "runtime/interpreter/line_memory.h"

namespace velna::runtime {

struct CommandEntry;

// What the runner needs to know of a line before it looks at its word.
enum class LineKind : uint8_t {
  Blank,
  Comment,  // first character "'"
  If,
  ElseIf,
  Else,
  EndIf,
  PutCnt,
  Command,  // any other word; it goes to the executor
};

// One line of a script as the runner reads it: where it lies, what it is, and the parse of
// a line that carries arguments (kept while it is small, see ScriptLines). Every field is
// set when the line is read; the slots of lines not yet read are left unwritten.
struct ScriptLine {
  int32_t Start;      // the read position before the line
  int32_t Next;       // the read position after it (its end + 1)
  int32_t Depth;      // the IF depth the depth scan gives it
  uint32_t RawBegin;  // the untrimmed line: its first byte in the text and its size
  uint32_t RawSize;
  int32_t ArgCount;   // the parse's count (an empty last argument left out)
  const CommandEntry* Command;  // the executor's entry for the word, if any
  const uint32_t* Kept;  // the kept parse (LineParts), or null: parse again
  LineKind Kind;
  bool IsElseText;     // the whole line is ELSE
  bool IsEndIfText;    // the whole line is ENDIF
  bool StartsElseIf;   // the line begins with ELSEIF
  bool NeedsSubstitution;  // an argument or the value holds a "%", or there are more
                           // arguments than substitution can count
};

// A line's parse as views into the script (or into `unquoted`): the parts the scanner
// finds, the arguments padded by the rule of the condition's function and of the word.
struct LineParse {
  script::LineScan scan;
  std::vector<std::string_view> args;
  std::string unquoted;
  int32_t count = 0;
};

// The parts of a line's parse that the runner hands on: the condition's function name,
// operator and value, and the arguments (padded by the parameter table). Packed as the
// part count, the end offset of each part, then their bytes.
class LineParts {
 public:
  explicit LineParts(const uint32_t* packed) : ends_(packed + 1), count_(packed[0]) {}

  std::string_view FunctionName() const { return Part(0); }
  std::string_view Operator() const { return Part(1); }
  std::string_view Value() const { return Part(2); }
  size_t ArgSize() const { return count_ - kFirstArg; }
  std::string_view Arg(size_t i) const { return Part(kFirstArg + i); }
  // The arguments as a command takes them; `out`'s strings are reused.
  void CopyArgs(std::vector<std::string>& out) const;

  static constexpr size_t kFirstArg = 3;

 private:
  std::string_view Part(size_t k) const {
    const auto* bytes = reinterpret_cast<const char*>(ends_ + count_);
    const uint32_t begin = k == 0 ? 0 : ends_[k - 1];
    return {bytes + begin, ends_[k] - begin};
  }

  const uint32_t* ends_;
  uint32_t count_;
};

// The lines of one event's script, read on demand and kept for every later run of the same
// text, so that a run costs the parse of a line only once. A line that ends in a lone CR
// runs on to the next CR LF (each such line holds those before it), so a parse is kept
// only while it is small and the parses kept stay within a bound in proportion to the
// text; a line over it is parsed again when it is read. Lines already read never move, so
// a nested run of the same event may read on while an outer run holds its lines.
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
  int32_t Length() const { return locator_.Length(); }

  // The number of the line read from `position` (0 or the Next of a line before it);
  // `expected` is the caller's guess, tried first. A fault for any other position.
  int32_t IndexAt(int32_t position, int32_t expected);
  // Line n of the script; a fault when the script has no such line.
  const ScriptLine& Line(int32_t n);

  // A scratch parse for lines whose parse is not kept; one per reader.
  struct Scratch {
    LineParse parse;
    std::vector<uint32_t> packed;
  };
  // The parse of a line that carries arguments (IF, ELSEIF, PUTCNT or a command); valid
  // until the scratch is used again.
  LineParts Parts(const ScriptLine& line, Scratch& scratch) const;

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
  ScriptLine& At(size_t n) const;
  uint32_t* Allocate(size_t words);

  const std::shared_ptr<LineMemory> memory_;
  LineBlock text_block_;
  const std::string_view text_;
  script::ScriptLineLocator locator_;
  int32_t next_position_ = 0;  // where the next unread line is read from
  int32_t scan_depth_ = 0;
  // Lines in blocks of 16, 32, 64 ... lines, which never move.
  std::vector<LineBlock> line_blocks_;
  size_t line_count_ = 0;
  LineParse parse_;
  // Kept parses, packed into blocks that never move and grow with the script.
  std::vector<LineBlock> blocks_;
  size_t block_words_ = 0;
  size_t block_used_ = 0;
  size_t block_total_ = 0;  // words in all blocks
  size_t kept_ = 0;         // bytes of the parses kept
  const size_t kept_limit_;
};

}  // namespace velna::runtime
