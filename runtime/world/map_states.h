#pragma once
#include <cstdint>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The NPC states the game keeps per visited map (MapStates), so a map can be left and
// found again as it was.

// The entry of that map, or -1. Names are compared as the game folder finds files, so
// "Town.map", "town.map" and "town.map." are one map with one state; a record of the exact
// spelling wins over another's.
int32_t FindMapState(RuntimeContext& ctx, std::string_view MapName);

// The record to fill for a map not yet kept: element 0 while it is free (a new game's one
// empty record), else a new record at the end.
int16_t AddMapState(RuntimeContext& ctx);

// Stores the state of every NPC of the current map under its name, replacing what was
// kept: position, image cell, death, visibility, movement and facing. A map without NPCs
// keeps one state whose X is -1. Nothing happens while no map is entered.
void RememberMapState(RuntimeContext& ctx);

}  // namespace velna::runtime
