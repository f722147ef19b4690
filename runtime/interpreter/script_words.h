#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velna::script {
struct ParamRule;
}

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

// A word a line can begin with, or a condition's function: the kind of line it makes, the
// executor's entry and the parameter rule (each null when it has none).
struct ScriptWord {
  LineKind Kind = LineKind::Command;
  const CommandEntry* Command = nullptr;
  const script::ParamRule* Rule = nullptr;
};

// The words, numbered from 1, in a flat table: a line's word is looked up once for each line
// a script reads, so it is no general map. Built once; Get() gives the one table.
class ScriptWords {
 public:
  static const ScriptWords& Get();

  // The number of a word in any letter case (no blanks around it); 0 for a word that is no
  // block word, PUTCNT or command and has no parameter rule.
  uint8_t Find(std::string_view word) const;
  // The word of a number Find gave; number 0 is the word of no kind (a command line that
  // nothing runs).
  const ScriptWord& Of(uint8_t number) const { return words_[number]; }

  struct Key {
    uint64_t low = 0, high = 0;  // upper-cased bytes, zero-padded
    size_t size = 0;
    bool operator==(const Key&) const = default;
  };

 private:
  ScriptWords();
  ScriptWord& Entry(std::string_view word);

  // Half full at most, so a look-up mostly ends at its first slot.
  static constexpr size_t kSlots = 512;
  struct Slot {
    Key key;
    uint8_t number = 0;  // 0: free
  };
  std::array<Slot, kSlots> slots_{};
  std::vector<ScriptWord> words_;
};

inline uint8_t FindScriptWord(std::string_view word) { return ScriptWords::Get().Find(word); }
inline const ScriptWord& ScriptWordOf(uint8_t number) { return ScriptWords::Get().Of(number); }

}  // namespace velna::runtime
