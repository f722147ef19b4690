#pragma once
#include <filesystem>
#include <string>

namespace velna::install::testing {

// The Windows form (CP949) of a system path; fails the test when it has none.
std::string Win(const std::filesystem::path& path);
// CP949 of UTF-8 text, and back.
std::string Cp(const std::string& utf8);
std::string Utf(const std::string& cp949);

}  // namespace velna::install::testing
