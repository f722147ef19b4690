#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::script {

// Lines of a script are separated by CR LF. Positions count characters from 1; position 0
// is before the first character. A line runs from the character after LineStart (the line
// feed before it, 0 for the first line) to LineEnd (the carriage return that ends it, or the
// text's length for the last line). Walk a script by starting at 0 and continuing at
// LineEnd + 1 until the position reaches the text's length.

// The line that holds character `Position` (a negative one counts as 0, one past the end as
// the end), untrimmed and without its line break; a view into Text. FirstNonBlank is
// LineStart + the blanks at the start of the line.
std::string_view FindLineBounds(std::string_view Text, int32_t Position, int32_t& LineEnd,
                                int32_t& LineStart, int32_t& FirstNonBlank);

// The same lookup for callers that walk one text from line to line: it remembers where it
// was, so a whole walk costs one pass over the text instead of one per line. That holds for
// lines that end in a lone CR too, each of which runs back to the line feed before it.
class ScriptLineLocator {
 public:
  explicit ScriptLineLocator(std::string_view text);
  std::string_view Find(int32_t Position, int32_t& LineEnd, int32_t& LineStart,
                        int32_t& FirstNonBlank);
  // The text's length in characters.
  int32_t Length() const { return length_; }

 private:
  void Step();
  void Rewind();
  size_t ByteOfChar(int32_t index);  // 0-based character index -> its first byte
  int32_t CharsBefore(size_t byte);  // characters that start before the byte

  std::string_view text_;
  int32_t length_ = 0;
  // A character boundary the last look-up reached, and the last line feed before it.
  size_t cursor_byte_ = 0;
  int32_t cursor_char_ = 0;
  size_t lf_byte_ = std::string_view::npos;
  int32_t lf_char_ = -1;
  // The blanks that follow a line's first byte, shared by the lines that start there.
  size_t blanks_at_ = std::string_view::npos;
  size_t blanks_ = 0;
};

// The run of decimal digits that begins at character Start + Offset (from 1); Offset is
// advanced by the number of digits read. None when that position is outside the text.
std::string ReadDigits(std::string_view Text, int32_t Start, int32_t& Offset);

}  // namespace velna::script
