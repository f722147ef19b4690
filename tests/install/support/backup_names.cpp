/*
 * Collects the paths under a folder whose last part starts with "_qb", at whatever depth.
 */
#include "tests/install/support/backup_names.h"

namespace velna::install::testing {

std::vector<std::string> QbNamesBelow(const std::filesystem::path& root) {
  std::vector<std::string> found;
  std::error_code ec;
  // The iterator below would throw on a missing folder.
  if (!std::filesystem::exists(root, ec)) return found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.path().filename().string().starts_with("_qb")) found.push_back(e.path().string());
  return found;
}

}  // namespace velna::install::testing
