/*
 * Builds one open-addressed table of words and answers look-ups in it by linear probing. The
 * constructor puts the block words, the commands and the parameter rules through Entry, which
 * finds a word or adds it, so a word named by several of these sources gathers its kind, command
 * and rule under one number. Nothing is ever removed, so a free slot ends a probe.
 */
#include "runtime/interpreter/script_words.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "gamedata/script/command_params.h"
#include "runtime/interpreter/command_executor.h"

namespace velna::runtime {
namespace {

// No word of the table is longer; a longer one is never found.
constexpr size_t kMaxWord = 16;

uint64_t UpperByte(char c) {
  // Unsigned, so that a byte of 0x80 or above is not sign-extended over the other bytes of the key
  // when it is shifted.
  const auto b = static_cast<unsigned char>(c);
  return b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b;
}

// Built in registers: bytes stored one by one and read back as words would stall. False for
// a word that cannot be in the table.
bool KeyOf(std::string_view word, ScriptWords::Key& key) {
  const size_t n = word.size();
  if (n == 0 || n > kMaxWord) return false;
  uint64_t low = 0, high = 0;
  for (size_t i = 0; i < n && i < 8; ++i) low |= UpperByte(word[i]) << (8 * i);
  for (size_t i = 8; i < n; ++i) high |= UpperByte(word[i]) << (8 * (i - 8));
  key = {low, high, n};
  return true;
}

size_t Hash(const ScriptWords::Key& key, size_t slots) {
  const uint64_t h = (key.low ^ (key.high * 0x9E3779B97F4A7C15u) ^ key.size) * 0xBF58476D1CE4E5B9u;
  // The low bits of a product depend on the low bits of its factors alone, so the slot is taken
  // from higher up, where more of the letters have a say.
  return static_cast<size_t>(h >> 32) % slots;
}

}  // namespace

const ScriptWords& ScriptWords::Get() {
  static const ScriptWords table;
  return table;
}

ScriptWords::ScriptWords() {
  words_.emplace_back();  // number 0: no word
  for (const auto& [word, kind] : {std::pair{"IF", LineKind::If}, {"ELSEIF", LineKind::ElseIf},
                                   {"ELSE", LineKind::Else}, {"ENDIF", LineKind::EndIf},
                                   {"PUTCNT", LineKind::PutCnt}}) {
    Entry(word).Kind = kind;
  }
  for (const CommandEntry* e : AllCommands()) {
    ScriptWord& w = Entry(e->Word);
    if (!w.Command) w.Command = e;
  }
  for (const script::RuleOfWord& r : script::ParamRuleWords()) {
    ScriptWord& w = Entry(r.Word);
    if (!w.Rule) w.Rule = r.Rule;
  }
}

uint8_t ScriptWords::Find(std::string_view word) const {
  Key key;
  if (!KeyOf(word, key)) return 0;
  for (size_t s = Hash(key, kSlots);; s = (s + 1) % kSlots) {
    const Slot& slot = slots_[s];
    if (slot.number == 0) return 0;
    if (slot.key == key) return slot.number;
  }
}

ScriptWord& ScriptWords::Entry(std::string_view word) {
  if (const uint8_t found = Find(word)) return words_[found];
  Key key;
  // A number must fit the byte in a slot, so 255 is the last one; over half of the 512 slots then
  // stay free, and the probe loops end.
  if (!KeyOf(word, key) || words_.size() > 255 || 2 * words_.size() > kSlots) {
    throw std::logic_error("the script word table cannot hold " + std::string(word));
  }
  size_t s = Hash(key, kSlots);
  while (slots_[s].number != 0) s = (s + 1) % kSlots;
  slots_[s] = {key, static_cast<uint8_t>(words_.size())};
  // The reference holds until the next word is added, which may move words_.
  return words_.emplace_back();
}

}  // namespace velna::runtime
