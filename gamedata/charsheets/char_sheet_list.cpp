/*
 * Lists the ".bmp" names of the game's chars folder in a fixed order and checks a sheet's size.
 * Both public listings run the same folder walk and differ only in which side of the regular-file
 * test they keep. A name's sorted position becomes its character image index, so a change to the
 * ordering renumbers the sheets.
 */
#include "gamedata/charsheets/char_sheet_list.h"

#include <algorithm>
#include <filesystem>

#include "platform/fs/game_names.h"

namespace velna {
namespace {

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool LessNoCase(const std::string& a, const std::string& b) {
  auto fold_less = [](char x, char y) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII instead of before it.
    return static_cast<unsigned char>(Fold(x)) < static_cast<unsigned char>(Fold(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), fold_less)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), fold_less)) return false;
  return a < b;  // names that differ only in case keep one order
}

bool IsBmpName(const std::string& name) { return fs::HasGameExtension(name, ".bmp"); }

// The ".bmp" names of the chars folder that are regular files (or, with `files` false, are not).
std::vector<std::string> ListSheetNames(const fs::GameFolder& game, bool files) {
  std::vector<std::string> names;
  auto folder = game.Find("chars");
  if (!folder) return names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // A separate error code keeps one entry's failed type query from ending the loop, which tests
    // ec; that entry counts as no regular file.
    std::error_code type_ec;
    if (IsBmpName(name) && it->is_regular_file(type_ec) == files) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

}  // namespace

std::vector<std::string> ListCharacterSheets(const fs::GameFolder& game) { return ListSheetNames(game, true); }

std::vector<std::string> ListNonFileSheetNames(const fs::GameFolder& game) { return ListSheetNames(game, false); }

bool CharSheetSizeOk(int32_t width, int32_t height) {
  // The lower bound refuses height 0, which the remainder test would pass; 1024 x 96 fails since
  // 96 % 64 is 32.
  return width == kCharSheetWidth && height >= kCharFrameSize && height % kCharFrameSize == 0;
}

}  // namespace velna
