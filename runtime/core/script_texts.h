#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velna::runtime {

// What the texts a game's scripts make the runtime keep may hold together: the counters, the
// timers' event names, the labels, the looping sounds' names, the names of the pictures, music
// and sounds left in place, and the texts the running lines put in for their marks (so every
// nesting level's arguments too). No real game's texts come near it; without it, a script of a
// few lines that stores long texts many times takes all the memory there is.
inline constexpr uint64_t kScriptTextBound = uint64_t{64} << 20;

// What a kept text costs beside its bytes: the string and the entry that hold it (a label's,
// with its place in the run's table and its index, is the largest), so that many short texts
// are counted too.
inline constexpr uint64_t kKeptTextOverhead = 192;

// The longest name of an event or a label in code page 949 bytes: the most a string of the
// event records holds (a 16-bit count), so no event's name, and no label written in an event's
// script, is longer. A longer name can match nothing and is not kept.
inline constexpr size_t kLongestScriptName = 0xFFFF;
bool PastLongestScriptName(std::string_view name);

class ScriptTextAccount;

// Bytes held on a program's script-text account, given back when the charge goes.
class TextCharge {
 public:
  TextCharge() = default;
  ~TextCharge() { Release(); }
  TextCharge(TextCharge&& other) noexcept;
  TextCharge& operator=(TextCharge&& other) noexcept;
  TextCharge(const TextCharge&) = delete;
  TextCharge& operator=(const TextCharge&) = delete;

  uint64_t Bytes() const { return bytes_; }
  void Release();

  struct Ledger {
    uint64_t in_use = 0;
    uint64_t bound = kScriptTextBound;
  };

 private:
  friend class ScriptTextAccount;
  // Shared with the account, so a text outliving its program's account still gives back safely.
  std::shared_ptr<Ledger> ledger_;
  uint64_t bytes_ = 0;
};

// A text the runtime keeps for a script, charged to the program's account while it is held.
// Only the account puts a text in one (ScriptTextAccount::Keep), and none is copied, so no
// kept text escapes the account. Read it as a std::string.
class KeptText {
 public:
  KeptText() = default;
  KeptText(KeptText&&) noexcept = default;
  KeptText& operator=(KeptText&&) noexcept = default;
  KeptText(const KeptText&) = delete;
  KeptText& operator=(const KeptText&) = delete;

  const std::string& Text() const { return text_; }
  operator const std::string&() const { return text_; }
  bool empty() const { return text_.empty(); }
  size_t size() const { return text_.size(); }
  // Empty, its charge given back.
  void Clear();
  uint64_t ChargedBytes() const { return charge_.Bytes(); }

  friend bool operator==(const KeptText& a, std::string_view b) { return a.text_ == b; }
  friend std::ostream& operator<<(std::ostream& out, const KeptText& t);

 private:
  friend class ScriptTextAccount;
  std::string text_;
  TextCharge charge_;
};

// The account of one program (its context's): every kept text and every running line's texts
// put in for marks are charged to it before their memory is taken.
class ScriptTextAccount {
 public:
  explicit ScriptTextAccount(uint64_t bound = kScriptTextBound);

  uint64_t Bound() const { return ledger_->bound; }
  // A lower bound refuses the next texts; those held already stay.
  void SetBound(uint64_t bound) { ledger_->bound = bound; }
  uint64_t InUse() const { return ledger_->in_use; }
  // What may still be charged.
  uint64_t Room() const { return ledger_->bound - std::min(ledger_->bound, ledger_->in_use); }

  // Where refusals are said (the program's log); none: not said.
  void SetLog(std::function<void(std::string_view)> log) { log_ = std::move(log); }

  // `text` kept in `into` in place of what it held, charged its bytes and kKeptTextOverhead
  // (an empty text costs nothing and is never refused). False when the account would pass its
  // bound with it: `into` keeps what it held and the log says so, naming `what`, once (a script
  // that fills a store does so again and again).
  bool Keep(KeptText& into, std::string_view text, std::string_view what);
  // `text` kept in `into`, or `into` left empty when it cannot be (said as Keep says it).
  void KeepOrEmpty(KeptText& into, std::string_view text, std::string_view what);
  // `bytes` held in `charge` in place of what it held; false, `charge` unchanged, past the bound.
  bool Charge(TextCharge& charge, uint64_t bytes);
  // Says that a text of `bytes` for `what` was not kept, and why: once for each `what`.
  void SayRefused(std::string_view what, uint64_t bytes, std::string_view why);

 private:
  std::shared_ptr<TextCharge::Ledger> ledger_;
  std::function<void(std::string_view)> log_;
  // What refusals were said.
  std::vector<std::string> said_;
};

// Every text of `texts` made `text` (left empty where it cannot be kept).
void KeepEach(ScriptTextAccount& account, std::span<KeptText> texts, std::string_view text, std::string_view what);

}  // namespace velna::runtime
