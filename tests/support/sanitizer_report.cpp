/*
 * Searches error output line by line and returns the first whole line that holds one of the marks.
 */
#include "tests/support/sanitizer_report.h"

#include <fstream>
#include <iterator>

namespace velna::testsupport {

std::string SanitizerReportIn(std::string_view said) {
  while (!said.empty()) {
    const size_t end = said.find('\n');
    const std::string_view line = said.substr(0, end);
    for (const char* mark : {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer", "ERROR: "})
      if (line.find(mark) != std::string_view::npos) return std::string(line);
    // A last line without a newline has been searched by now; going on would compute end + 1 from
    // npos.
    if (end == std::string_view::npos) break;
    said.remove_prefix(end + 1);
  }
  return {};
}

std::string SanitizerReport(const std::filesystem::path& file) {
  std::ifstream in(file);
  // A file that cannot be opened reads as empty, which gives an empty result.
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return SanitizerReportIn(said);
}

}  // namespace velna::testsupport
