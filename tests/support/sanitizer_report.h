#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace velna::testsupport {

// The first line of a sanitizer's report in a program's error output `said`, or empty when it
// holds none. A program the toolkit ends with status 1 (its display's end) hides one in its
// status: a test of such an end looks here.
std::string SanitizerReportIn(std::string_view said);
// The same of the error output kept in `file`.
std::string SanitizerReport(const std::filesystem::path& file);

}  // namespace velna::testsupport
