#include "tests/support/sanitizer_report.h"

#include <fstream>

namespace velna::testsupport {

std::string SanitizerReport(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    for (const char* mark : {"ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer", "ERROR: "})
      if (line.find(mark) != std::string::npos) return line;
  return {};
}

}  // namespace velna::testsupport
