#include "platform/sys/build_mark.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "velna_build_stamp_digits.h"

namespace velna::sys {

namespace {
constexpr size_t kReadChunk = size_t{1} << 20;
// The stamp kept as its digits' values: this file never holds the characters a mark is made
// of, so no program that links it can pass for the install builder.
constexpr unsigned char kStampDigits[] = {VELNA_BUILD_STAMP_DIGITS};
}  // namespace

std::string ProgramBuildMark(std::string_view program) {
  std::string mark = VELNA_BUILD_MARK_LEAD;
  mark += program;
  mark += VELNA_BUILD_MARK_SEPARATOR;
  for (const unsigned char digit : kStampDigits) mark += "0123456789abcdef"[digit & 0xF];
  return mark;
}

bool HoldsBuildMark(int fd, std::string_view mark) {
  if (mark.empty()) return false;
  // Each chunk follows the last bytes of the one before, so a mark across two is found.
  const size_t kept = mark.size() - 1;
  std::vector<char> buffer(kept + kReadChunk);
  size_t held = 0;
  off_t at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer.data() + held, kReadChunk, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    held += static_cast<size_t>(n);
    at += n;
    const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(held);
    if (std::search(buffer.begin(), end, std::boyer_moore_horspool_searcher(mark.begin(), mark.end())) != end)
      return true;
    const size_t keep = std::min(held, kept);
    std::copy(end - static_cast<std::ptrdiff_t>(keep), end, buffer.begin());
    held = keep;
  }
}

}  // namespace velna::sys
