/*
 * Decides line by line what a log may take, counting within windows that open at the first line
 * offered. Admit calls Flush itself when a window has run out, and Flush both reports and resets
 * the counts.
 */
#include "platform/sys/log_limiter.h"

#include "platform/text/one_line.h"

namespace velna::sys {

LogLimiter::Admission LogLimiter::Admit(int64_t now_ms, const std::string& line) {
  Admission out;
  // A clock that steps backwards also ends the window, instead of holding it open until time
  // catches up.
  if (!started_ || now_ms < window_start_ || now_ms - window_start_ >= limits_.window_ms) {
    out.left_out = Flush();
    started_ = true;
    window_start_ = now_ms;
  }
  auto it = counts_.find(line);
  // A refused line is never added to the map, so max_lines bounds its size too.
  if (written_ >= limits_.max_lines || (it != counts_.end() && it->second >= limits_.max_repeats)) {
    ++left_out_;
    return out;
  }
  if (it == counts_.end())
    counts_.emplace(line, 1);
  else
    ++it->second;
  ++written_;
  out.write = true;
  return out;
}

std::string LogLimiter::Flush() {
  std::string left;
  if (left_out_ > 0)
    left = "(" + std::to_string(left_out_) + " more left out within " +
           std::to_string(limits_.window_ms / 1000) + " s: repeated, or too many)";
  left_out_ = 0;
  written_ = 0;
  counts_.clear();
  started_ = false;
  return left;
}

std::string BoundLogLine(std::string_view text, size_t max_bytes) {
  size_t left_out = 0;
  std::string line = text::OneLine(text, max_bytes, left_out);
  if (left_out > 0) line += "... (" + std::to_string(left_out) + " more bytes)";
  return line;
}

}  // namespace velna::sys
