#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/script_texts.h"

namespace velna::runtime {

// The text a message box types out, with its length in characters and where the part shown
// last ends, so that a typing step costs what it shows however long the text is. Kept as the
// script left it, charged to the script texts.
class RevealedText {
 public:
  const std::string& Text() const { return text_.Text(); }
  // A new text (left empty when the account has no room for it).
  void Set(ScriptTextAccount& texts, std::string_view text);
  size_t Chars() const { return chars_; }
  // The first `count` characters, cut to the text: counted on from the part asked last unless
  // `count` is smaller.
  std::string_view FirstChars(size_t count);
  // Moved on by every Set: the same version, the same text.
  uint64_t Version() const { return version_; }

 private:
  KeptText text_;
  size_t chars_ = 0;
  size_t shown_chars_ = 0;
  size_t shown_bytes_ = 0;
  uint64_t version_ = 0;
};

}  // namespace velna::runtime
