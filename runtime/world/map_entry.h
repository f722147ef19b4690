#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/screen_component_record.h"

namespace velna {
class clsCharacters;
}

namespace velna::runtime {

class RuntimeContext;

inline constexpr std::string_view kDefaultMapChipFile = "mapchips.bmp";

// Replaces the map being played by maps\MapName: remembers the NPC states of the map left
// (unless SkipRemember), loads the map file, reloads the tile sheet when the map uses
// another one, keeps the player characters and creates the map's NPCs anew, puts the NPCs
// back as they were left when the map asks for it (or ForceStateRestore), tags the
// locations, and unless SkipEntryEvent resets the local counters and runs the map's loading
// event. The local player stands at (10, 10) until the caller places it. A map name that
// is not one file inside maps, a missing map or a damaged one ends the program with a box.
void EnterMap(RuntimeContext& ctx, const std::string& MapName, bool SkipEntryEvent, bool SkipStateRestore,
              bool SkipRemember, bool ForceStateRestore);

// Turns each NPC record of the map into character 8 + n, with its sheet, facing, movement
// and, for an NPC of a representative tier, the stat set of the player's level (written
// into the record). Binds the player slots and the NPCs to the map view.
void CreateMapNPCs(RuntimeContext& ctx);

// Shows Title as the location label, placed by screen component 1; "_" hides the label.
void ShowMapTitle(RuntimeContext& ctx, const std::string& Title);

// The character of this machine's player (slot MyPlayerSlot), created when the slot is empty.
clsCharacters& LocalPlayer(RuntimeContext& ctx);

// Makes `sheet` the map view's tile sheet unless a sheet of that name (without regard to
// case) is loaded already.
void LoadMapChipSheet(RuntimeContext& ctx, std::string_view sheet);

}  // namespace velna::runtime
