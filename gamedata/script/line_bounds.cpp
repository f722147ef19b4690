/*
 * Finds the line around a character position in a CR LF script and reads runs of digits,
 * translating between character positions and byte offsets. A locator keeps one cursor that steps
 * forward a character at a time and notes the last line feed it passed. Find moves the cursor to
 * the asked position, takes the line's start from that note, then moves on to the line's CR.
 * Positions asked for in rising order keep the cursor moving forward.
 */
#include "gamedata/script/line_bounds.h"

#include <algorithm>

#include "gamedata/script/script_text.h"

namespace velna::script {

ScriptLineLocator::ScriptLineLocator(std::string_view text)
    : text_(text), length_(CharLength(text)) {}

void ScriptLineLocator::Step() {
  if (text_[cursor_byte_] == '\n') {
    lf_byte_ = cursor_byte_;
    lf_char_ = cursor_char_;
  }
  cursor_byte_ = NextChar(text_, cursor_byte_);
  ++cursor_char_;
}

void ScriptLineLocator::Rewind() {
  cursor_byte_ = 0;
  cursor_char_ = 0;
  lf_byte_ = std::string_view::npos;
  lf_char_ = -1;
}

size_t ScriptLineLocator::ByteOfChar(int32_t index) {
  // The noted line feed is right only for the cursor's own place, so going back means walking
  // again from the start.
  if (index < cursor_char_) Rewind();
  while (cursor_char_ < index && cursor_byte_ < text_.size()) Step();
  return cursor_byte_;
}

int32_t ScriptLineLocator::CharsBefore(size_t byte) {
  if (byte < cursor_byte_) Rewind();
  while (cursor_byte_ < byte) Step();
  return cursor_char_;
}

std::string_view ScriptLineLocator::Find(int32_t Position, int32_t& LineEnd, int32_t& LineStart,
                                         int32_t& FirstNonBlank) {
  Position = std::clamp(Position, 0, length_);
  // The byte of character `Position`; the search for the line's CR starts there.
  size_t at = Position > 0 ? ByteOfChar(Position - 1) : 0;
  size_t first = 0;
  LineStart = 0;
  if (Position > 0) {
    // The line feed at or before `at`: the cursor stands at `at` and knows the last one
    // before it, so a walk never looks back over the text.
    if (text_[at] == '\n') {
      first = at + 1;
      LineStart = Position;
    } else if (lf_byte_ != std::string_view::npos) {
      first = lf_byte_ + 1;
      LineStart = lf_char_ + 1;
    }
  }
  // In "A\rB\r\n", position 3 starts the search at byte 2: the line is "A\rB" and LineEnd is 4,
  // not the lone CR's 2.
  size_t cr = text_.find('\r', std::max(at, first));
  std::string_view line;
  if (cr != std::string_view::npos) {
    line = text_.substr(first, cr - first);
    LineEnd = CharsBefore(cr) + 1;
  } else {
    line = text_.substr(first);
    LineEnd = length_;
  }
  if (blanks_at_ != first) {
    const size_t non_blank = text_.find_first_not_of(' ', first);
    blanks_at_ = first;
    blanks_ = (non_blank == std::string_view::npos ? text_.size() : non_blank) - first;
  }
  FirstNonBlank = LineStart + static_cast<int32_t>(std::min(blanks_, line.size()));
  return line;
}

std::string_view FindLineBounds(std::string_view Text, int32_t Position, int32_t& LineEnd,
                                int32_t& LineStart, int32_t& FirstNonBlank) {
  return ScriptLineLocator(Text).Find(Position, LineEnd, LineStart, FirstNonBlank);
}

std::string ReadDigits(std::string_view Text, int32_t Start, int32_t& Offset) {
  std::string digits;
  // Summed in 64 bits so that large values cannot overflow. A position past the end finds no
  // digits.
  int64_t pos = int64_t{Start} + Offset;
  if (pos < 1) return digits;
  size_t i = ByteOffsetOfChar(Text, static_cast<int32_t>(std::min<int64_t>(pos - 1, INT32_MAX)));
  while (i < Text.size() && Text[i] >= '0' && Text[i] <= '9') {
    digits.push_back(Text[i++]);
    ++Offset;
  }
  return digits;
}

}  // namespace velna::script
