#pragma once
#include <string_view>

#include "platform/fs/game_folder.h"

namespace velna::sys {

// The folder of the program as it was invoked: argv[0]'s folder made absolute, without
// following links (a game folder holds a link to the built program). A bare name was found
// on the search path: the folder of the running executable then.
fs::Path ProgramFolder(std::string_view argv0);

// The program's file as it was invoked, in that folder (a link there keeps its own name).
fs::Path ProgramFile(std::string_view argv0);

// The folder of the running program's own file, links followed: where a kit's programs lie
// beside each other. Empty when the system does not say.
fs::Path RunningProgramFolder();

}  // namespace velna::sys
