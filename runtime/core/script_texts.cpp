#include "runtime/core/script_texts.h"

#include <ostream>
#include <utility>

#include "platform/text/cp949.h"

namespace velna::runtime {
namespace {

}  // namespace

bool PastLongestScriptName(std::string_view name) {
  // A character takes no more bytes in code page 949 than in UTF-8.
  return name.size() > kLongestScriptName && text::Cp949ByteCount(name) > kLongestScriptName;
}

TextCharge::TextCharge(TextCharge&& other) noexcept
    : ledger_(std::move(other.ledger_)), bytes_(std::exchange(other.bytes_, 0)) {}

TextCharge& TextCharge::operator=(TextCharge&& other) noexcept {
  if (this != &other) {
    Release();
    ledger_ = std::move(other.ledger_);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void TextCharge::Release() {
  if (ledger_) ledger_->in_use -= bytes_;
  ledger_.reset();
  bytes_ = 0;
}

void KeptText::Clear() {
  // A fresh string, so the memory goes back with the charge.
  std::string().swap(text_);
  charge_.Release();
}

std::ostream& operator<<(std::ostream& out, const KeptText& t) { return out << t.text_; }

ScriptTextAccount::ScriptTextAccount(uint64_t bound) : ledger_(std::make_shared<TextCharge::Ledger>()) {
  ledger_->bound = bound;
}

bool ScriptTextAccount::Charge(TextCharge& charge, uint64_t bytes) {
  const uint64_t held = charge.ledger_ == ledger_ ? charge.bytes_ : 0;
  TextCharge::Ledger& l = *ledger_;
  if (bytes > held) {
    const uint64_t more = bytes - held;
    if (more > l.bound || l.in_use > l.bound - more) return false;
  }
  if (charge.ledger_ != ledger_) {
    charge.Release();
    if (bytes != 0) charge.ledger_ = ledger_;
  } else if (bytes == 0) {
    charge.ledger_.reset();
  }
  l.in_use = l.in_use - held + bytes;
  charge.bytes_ = bytes;
  return true;
}

bool ScriptTextAccount::Keep(KeptText& into, std::string_view text, std::string_view what) {
  // The text goes into the memory held when that is not much more than it needs; else into
  // memory of its own size, so one that held a longer text gives it back. Charged what it holds.
  const size_t room = into.text_.capacity();
  const bool in_place = text.size() <= room && room <= 2 * text.size() + kKeptTextOverhead;
  const uint64_t cost = text.empty() ? 0 : (in_place ? room : text.size()) + kKeptTextOverhead;
  if (!Charge(into.charge_, cost)) {
    SayRefused(what, text.size(),
               "the texts scripts keep would pass their " + std::to_string(Bound()) + " bytes (" +
                   std::to_string(InUse()) + " held)");
    return false;
  }
  if (in_place) {
    into.text_.assign(text.data(), text.size());
  } else {
    std::string fresh(text);
    into.text_.swap(fresh);
  }
  return true;
}

void ScriptTextAccount::KeepOrEmpty(KeptText& into, std::string_view text, std::string_view what) {
  if (!Keep(into, text, what)) into.Clear();
}

void ScriptTextAccount::SayRefused(std::string_view what, uint64_t bytes, std::string_view why) {
  for (const std::string& said : said_)
    if (said == what) return;
  said_.emplace_back(what);
  if (log_) log_(std::string(what) + ": a text of " + std::to_string(bytes) + " bytes is not kept: " + std::string(why));
}

void KeepEach(ScriptTextAccount& account, std::span<KeptText> texts, std::string_view text, std::string_view what) {
  for (KeptText& t : texts) account.KeepOrEmpty(t, text, what);
}

}  // namespace velna::runtime
