#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna {

// Sheet geometry: 1,024 pixels wide, a whole number of 64-pixel image lines, each line 16
// frames of 64 x 64 (4 per facing: south, north, west, east).
inline constexpr int32_t kCharSheetWidth = 1024;
inline constexpr int32_t kCharFrameSize = 64;

// The sheets of the game folder's "chars" folder: the names of its files that end in ".bmp"
// as the folder keeps them (the folder and the extension in any case, "a.bmp." too), sorted
// without regard to case so sheet numbers do not depend on the order the folder lists them
// in. Empty when the folder is missing.
std::vector<std::string> ListCharacterSheets(const fs::GameFolder& game);
// The names of that folder ending in ".bmp" that are no regular file (a folder, a FIFO, a
// device, a link to nothing or round in a loop), sorted alike: they are never loaded.
std::vector<std::string> ListNonFileSheetNames(const fs::GameFolder& game);

bool CharSheetSizeOk(int32_t width, int32_t height);

}  // namespace velna
