#include "gamedata/script/line_bounds.h"

#include <algorithm>

#include "gamedata/script/script_text.h"

namespace velna::script {

ScriptLineLocator::ScriptLineLocator(std::string_view text)
    : text_(text), length_(CharLength(text)) {}

size_t ScriptLineLocator::ByteOfChar(int32_t index) {
  if (index < anchor_char_) {
    anchor_byte_ = 0;
    anchor_char_ = 0;
  }
  while (anchor_char_ < index && anchor_byte_ < text_.size()) {
    anchor_byte_ = NextChar(text_, anchor_byte_);
    ++anchor_char_;
  }
  return anchor_byte_;
}

int32_t ScriptLineLocator::CharsBefore(size_t byte) {
  if (byte < anchor_byte_) {
    anchor_byte_ = 0;
    anchor_char_ = 0;
  }
  while (anchor_byte_ < byte) {
    anchor_byte_ = NextChar(text_, anchor_byte_);
    ++anchor_char_;
  }
  return anchor_char_;
}

std::string_view ScriptLineLocator::Find(int32_t Position, int32_t& LineEnd, int32_t& LineStart,
                                         int32_t& FirstNonBlank) {
  Position = std::clamp(Position, 0, length_);
  // The byte of character `Position`; the search for the line's CR starts there.
  size_t at = Position > 0 ? ByteOfChar(Position - 1) : 0;
  size_t first = 0;
  LineStart = 0;
  if (Position > 0) {
    size_t lf = text_.rfind('\n', at);
    if (lf != std::string_view::npos) {
      first = lf + 1;
      // Counted back from `at`, so a walk never rescans the text.
      LineStart = Position - CharLength(text_.substr(lf, at - lf));
    }
  }
  size_t cr = text_.find('\r', std::max(at, first));
  std::string_view line;
  if (cr != std::string_view::npos) {
    line = text_.substr(first, cr - first);
    LineEnd = CharsBefore(cr) + 1;
  } else {
    line = text_.substr(first);
    LineEnd = length_;
  }
  size_t blanks = line.find_first_not_of(' ');
  FirstNonBlank = LineStart + static_cast<int32_t>(blanks == std::string_view::npos ? line.size()
                                                                                      : blanks);
  return line;
}

std::string_view FindLineBounds(std::string_view Text, int32_t Position, int32_t& LineEnd,
                                int32_t& LineStart, int32_t& FirstNonBlank) {
  return ScriptLineLocator(Text).Find(Position, LineEnd, LineStart, FirstNonBlank);
}

std::string ReadDigits(std::string_view Text, int32_t Start, int32_t& Offset) {
  std::string digits;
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
