/*
 * Flattens a folder tree into a map of text, one entry per relative path.
 */
#include "tests/support/tree_contents.h"

#include <fstream>
#include <iterator>

namespace velna::testsupport {

std::map<std::string, std::string> TreeContents(const std::filesystem::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string rel = e.path().lexically_relative(root).generic_string();
    // Asked first because is_directory follows links: a link to a folder would otherwise show as
    // "<dir>", and one to a file as that file's bytes.
    if (e.is_symlink()) {
      out[rel] = "-> " + std::filesystem::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      out[rel] = "<dir>";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      out[rel] = in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<unreadable>";
    }
  }
  return out;
}

}  // namespace velna::testsupport
