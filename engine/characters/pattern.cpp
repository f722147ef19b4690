#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/characters/cls_characters.h"

namespace velna {
namespace {

// A pattern argument: a decimal integer, a leading space allowed. Anything else reads as 0.
int32_t PatternNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int32_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  (void)ptr;
  return ec == std::errc() ? v : 0;
}

// Directions are bytes; a value outside 0-255 is no direction.
uint8_t PatternByte(int32_t v) { return v >= 0 && v <= 255 ? static_cast<uint8_t>(v) : 0; }

}  // namespace

void clsCharacters::SetMovementPattern(const std::vector<std::string>& Lines) {
  MovementPattern_ = Lines;
  CurrentPatternLine_ = 0;
}

void clsCharacters::RunMovementPattern() {
  if (MovementPattern_.empty() || MovementPattern_[0] == "XXX") return;
  if (CurrentPatternLine_ < 0 || static_cast<size_t>(CurrentPatternLine_) >= MovementPattern_.size())
    CurrentPatternLine_ = 0;
  const std::string_view line = MovementPattern_[static_cast<size_t>(CurrentPatternLine_)];

  const char command =
      line.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
  // "M 10 20": the first argument runs from the second character to the first space at or
  // after the third; "W 4": a single argument after the letter and its space.
  int32_t arg1 = 0, arg2 = 0;
  const size_t p = line.size() > 2 ? line.find(' ', 2) : std::string_view::npos;
  if (p != std::string_view::npos) {
    arg1 = PatternNumber(line.substr(1, p - 1));
    arg2 = PatternNumber(line.substr(p + 1));
  } else if (line.size() > 1 && line[1] == ' ') {
    arg1 = PatternNumber(line.substr(2));
  }

  switch (command) {
    case 'F':
      FlipWalkImage();
      break;
    case 'V':
      Direction(PatternByte(arg1));
      break;
    case 'W': {
      // A step that does not go through is tried again on the next turn. A step that ends
      // in a contact reports 0 too, but the character stands where it stood: the route
      // waits on its line as for any other block.
      const uint8_t d = PatternByte(arg1);
      const int32_t x = X_, y = Y_;
      if (WalkStep(d, true, false, false, false, false, false) != 0) return;
      if (d >= 1 && d <= 8 && X_ == x && Y_ == y) return;
      break;
    }
    case 'S':
      ShowSpecificImage(static_cast<int16_t>(arg1));
      break;
    case 'M':
      GoThere(arg1, arg2, true, false, -1);
      break;
    default:
      break;
  }
  ++CurrentPatternLine_;
}

}  // namespace velna
