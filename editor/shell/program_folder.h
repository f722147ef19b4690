#pragma once
#include <string_view>

#include "platform/fs/game_folder.h"

namespace velna::editor {

// The editor's folder, which is the game's: argv[0]'s folder made absolute without following
// links (a game folder holds a link to the built program); for a bare name found on the
// search path, the running program's folder.
fs::Path ProgramFolder(std::string_view argv0);

}  // namespace velna::editor
