#include "platform/sys/log_limiter.h"

namespace velna::sys {

LogLimiter::Admission LogLimiter::Admit(int64_t now_ms, const std::string& line) {
  Admission out;
  if (!started_ || now_ms < window_start_ || now_ms - window_start_ >= limits_.window_ms) {
    out.left_out = Flush();
    started_ = true;
    window_start_ = now_ms;
  }
  auto it = counts_.find(line);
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
  size_t keep = text.size();
  if (keep > max_bytes) {
    keep = max_bytes;
    // Not inside a UTF-8 character: back over its continuation bytes.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string line;
  line.reserve(keep + 32);
  for (size_t i = 0; i < keep; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    line.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
  }
  if (keep < text.size()) line += "... (" + std::to_string(text.size() - keep) + " more bytes)";
  return line;
}

}  // namespace velna::sys
