#pragma once
#include <cstdint>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The NPC states the game keeps per visited map (MapStates), so a map can be left and
// found again as it was.

// The entry of that map (names compared without regard to case), or -1.
int32_t FindMapState(RuntimeContext& ctx, std::string_view MapName);

// Stores the state of every NPC of the current map under its name, replacing what was
// kept: position, image cell, death, visibility, movement and facing. A map without NPCs
// keeps one state whose X is -1. Nothing happens while no map is entered.
void RememberMapState(RuntimeContext& ctx);

}  // namespace velna::runtime
