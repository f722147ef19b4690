#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna::editor {

struct ListedFile {
  std::string Name;              // as on disk
  std::filesystem::path Path;    // resolved inside the game folder
};

// The files of the game's `folder` whose extension is `ext` (both matched as the game folder
// matches names: in any letter case, "x.wav." too), sorted by name without regard to case.
// Only files that resolve inside the game folder count (no folders, no links that lead out
// of it); a missing folder holds none.
std::vector<ListedFile> ListFolderFiles(const fs::GameFolder& game, std::string_view folder, std::string_view ext);

// "a" before "B": letter case aside; names that differ only in case keep a fixed order.
bool NameBeforeNoCase(std::string_view a, std::string_view b);

}  // namespace velna::editor
