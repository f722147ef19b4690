#pragma once
#include <cstdint>
#include <string>

namespace velna::runtime {

class RuntimeContext;

inline constexpr uint8_t kNoSaveSlot = 255;

// Shows the eight slots by their titles in the menu window under Title (an empty, missing
// or unreadable slot reads caption 93, "비었음"), preselecting the last choice, and runs
// frames until the player answers. The chosen slot 0 to 7, or 255 when cancelled, when the
// game is quit, or (ForLoad) when the slot holds no game.
uint8_t ChooseSaveSlot(RuntimeContext& ctx, const std::string& Title, bool ForLoad);

// The game menu's save and load entries and SAVEGAME / LOADGAME without a slot: the chooser
// joined to SaveGame / LoadGame. A save that fails is shown in the runtime's message box.
void SaveSlotMenu(RuntimeContext& ctx);
void LoadSlotMenu(RuntimeContext& ctx);

}  // namespace velna::runtime
