#pragma once
#include <optional>
#include <string_view>

#include "platform/fs/game_folder.h"

namespace velna::runtime {

class RuntimeContext;

// Names that script text or a saved game gives (pictures, music, maps) are one file name
// in one folder of the game. A name holding "\", "/", "..", ":", NUL, "*" or "?", or an
// empty one, names no file: the caller treats it as a missing file.
bool IsPlainFileName(std::string_view Name);

// The regular file Name in the game folder's sub-folder Folder ("vscenes", "sounds",
// "pals"), both looked up without regard to case; nothing when the name is not plain or
// no such file exists.
// A link that takes it out of the game folder is reported (ResolveGameFile).
std::optional<fs::Path> FindGameFile(RuntimeContext& ctx, std::string_view Folder, std::string_view Name);

}  // namespace velna::runtime
