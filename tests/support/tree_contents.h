#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace velna::testsupport {

// Every entry under `root` by relative path, links as links (never followed): a file's bytes
// ("<unreadable>" when it cannot be opened), "-> " and a link's target, or "<dir>". Two trees
// compare equal when nothing in them was written, added or removed.
std::map<std::string, std::string> TreeContents(const std::filesystem::path& root);

}  // namespace velna::testsupport
