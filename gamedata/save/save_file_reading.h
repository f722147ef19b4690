#pragma once
#include <string>

#include "gamedata/save/save_file.h"
#include "platform/fs/game_folder.h"

namespace velna {

// Reads the save file at `path` into `file` (left unchanged on failure), reading only as
// much of it as the parse needs: a file with anything after its session is refused once
// the session is read, however long the rest. False, with the reason in *Why, for a file
// that is missing, cannot be read or held, or is not one save (ReadSaveFile).
bool ReadSaveFileAt(const fs::Path& path, SaveFile& file, std::string* Why = nullptr);

}  // namespace velna
