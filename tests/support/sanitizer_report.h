#pragma once
#include <filesystem>
#include <string>

namespace velna::testsupport {

// The first line of a sanitizer's report in a program's error output kept in `file`, or empty
// when it holds none. A program the toolkit ends with status 1 (its display's end) hides one in
// its status: a test of such an end looks here.
std::string SanitizerReport(const std::filesystem::path& file);

}  // namespace velna::testsupport
