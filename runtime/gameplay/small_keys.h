#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The small keys of the game window: the character panel's keys and the game menu.

// The character information panel's key handler.
void CharacterInfoKeyDown(RuntimeContext& ctx, int16_t KeyCode);

// Opens the game menu.
void OpenGameMenu(RuntimeContext& ctx, int16_t Flag, int16_t Item);

}  // namespace velna::runtime
