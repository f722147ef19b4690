#pragma once
#include <cstdint>
#include <string>

#include "gamedata/save/save_file.h"
#include "platform/fs/game_folder.h"

namespace velna::runtime {

class RuntimeContext;

// Saved games: saves\game00.sav to saves\game07.sav in the game folder (slots 1 to 8 of the
// menus and scripts are files 0 to 7).
inline constexpr uint8_t kSaveSlots = 8;

// saves\game0<Slot>.sav under the game folder, through its resolver; an empty path (which
// neither saves nor loads) when a link takes it out of the folder.
fs::Path SaveSlotPath(RuntimeContext& ctx, uint8_t Slot);

// Why a save slot has no path: the saves folder leads out of the game folder (named).
std::string SavesFolderRefused(RuntimeContext& ctx);

// "『map text』- mm월 dd일" on the injected clock's date; a map text too long for the
// title's 255 characters is cut.
std::string SaveTitle(RuntimeContext& ctx);

// The file as the running game would save it now (without remembering the map first).
SaveFile BuildSaveFile(RuntimeContext& ctx);

// Remembers the current map's NPCs and writes the whole game to Path: the folder is
// created when missing, the bytes go to a temporary file that is renamed over Path, so a
// failure keeps the old file. False, with the reason in *Why, when the game cannot be saved
// (a name that is not one plain file name, text without a CP949 form, a folder or file
// that cannot be written).
bool SaveGame(RuntimeContext& ctx, const fs::Path& Path, std::string* Why = nullptr);

// Reads the whole file into a staging copy and checks it (format limits, the lists in step
// with each other, every saved name a plain file name, the map present) before anything of
// the game changes; then rebuilds the game from it. A file that is refused is reported in
// the runtime's message box and the game goes on unchanged; false then.
bool LoadGame(RuntimeContext& ctx, const fs::Path& Path);

}  // namespace velna::runtime
