#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace velna::install::testing {

// Every "_qb" file or folder below `root` (none where it is not there): a run undone whole
// leaves none.
std::vector<std::string> QbNamesBelow(const std::filesystem::path& root);

}  // namespace velna::install::testing
