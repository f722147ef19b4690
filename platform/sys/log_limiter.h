#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace velna::sys {

struct LogLimits {
  size_t max_line_bytes = 1000;  // a longer line is cut
  int max_repeats = 3;           // times one line is written in a window
  int max_lines = 100;           // lines written in a window
  int64_t window_ms = 10000;
};

// Keeps a log small and readable whatever a game makes it say: in each window of time one
// line is written at most max_repeats times and no more than max_lines lines in all; what is
// left out is counted and named by one line when the window ends.
class LogLimiter {
 public:
  explicit LogLimiter(LogLimits limits = {}) : limits_(limits) {}

  struct Admission {
    std::string left_out;  // to write first: the count of what the window before left out
    bool write = false;    // whether the line itself is written
  };
  // Whether `line` (already bounded, see BoundLogLine) is written at `now_ms`.
  Admission Admit(int64_t now_ms, const std::string& line);
  // The count of what the window left out ("" when nothing); a new window starts.
  std::string Flush();
  const LogLimits& Limits() const { return limits_; }

 private:
  LogLimits limits_;
  bool started_ = false;
  int64_t window_start_ = 0;
  int written_ = 0;
  int64_t left_out_ = 0;
  std::map<std::string, int, std::less<>> counts_;
};

// One log line of `text`: control characters (a lone CR, a line break) become blanks, and a
// text longer than `max_bytes` is cut at a character boundary with a note of what was cut.
std::string BoundLogLine(std::string_view text, size_t max_bytes);

}  // namespace velna::sys
