/*
 * Lists a game folder's files of one extension in a stable order for pickers. Names come from a
 * directory scan, but a file counts only after its name resolves again through the game folder;
 * the sort uses the comparison that other callers can use too.
 */
#include "editor/shell/pickers/folder_listing.h"

#include <algorithm>
#include <system_error>

#include "platform/fs/game_names.h"

namespace velna::editor {

// Skips the common prefix, then decides on the first differing byte, compared unsigned, so
// non-ASCII bytes sort after ASCII. Only A-Z are folded. A name that is a prefix of the other
// comes first; names equal but for case fall back to byte order, "A.wav" before "a.wav".
bool NameBeforeNoCase(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return fold(x) == fold(y); });
  if (pa == a.end() || pb == b.end()) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  }
  return static_cast<unsigned char>(fold(*pa)) < static_cast<unsigned char>(fold(*pb));
}

std::vector<ListedFile> ListFolderFiles(const fs::GameFolder& game, std::string_view folder, std::string_view ext) {
  std::vector<ListedFile> out;
  const auto dir = game.Find(folder);
  std::error_code ec;
  if (!dir || !std::filesystem::is_directory(*dir, ec)) return out;
  // An error while stepping ends the scan; the files found so far are still returned.
  for (std::filesystem::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!fs::HasGameExtension(name, "." + std::string(ext))) continue;
    // The resolver refuses a link that leads out of the game folder.
    const auto file = game.Find(std::string(folder) + "\\" + name);
    std::error_code file_ec;
    if (!file || !std::filesystem::is_regular_file(*file, file_ec)) continue;
    out.push_back({name, *file});
  }
  std::sort(out.begin(), out.end(), [](const ListedFile& a, const ListedFile& b) { return NameBeforeNoCase(a.Name, b.Name); });
  return out;
}

}  // namespace velna::editor
