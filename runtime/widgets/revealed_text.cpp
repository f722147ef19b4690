/*
 * Hands out prefixes of a text without splitting a UTF-8 character, resuming where the last
 * request ended.
 */
#include "runtime/widgets/revealed_text.h"

#include <algorithm>

#include "platform/text/cp949.h"

namespace velna::runtime {

void RevealedText::Set(ScriptTextAccount& texts, std::string_view text) {
  texts.KeepOrEmpty(text_, text, "a message box's text");
  // Counted from the kept text, not the argument, which the account may have refused.
  chars_ = text::CharCount(text_.Text());
  shown_chars_ = shown_bytes_ = 0;
  ++version_;
}

std::string_view RevealedText::FirstChars(size_t count) {
  const std::string_view text = text_.Text();
  // Lengths are found only forwards, so a smaller count starts over.
  if (count < shown_chars_) shown_chars_ = shown_bytes_ = 0;
  for (; shown_chars_ < count && shown_bytes_ < text.size(); ++shown_chars_)
    shown_bytes_ += std::min(text::Utf8SeqLength(static_cast<unsigned char>(text[shown_bytes_])), text.size() - shown_bytes_);
  return text.substr(0, shown_bytes_);
}

}  // namespace velna::runtime
