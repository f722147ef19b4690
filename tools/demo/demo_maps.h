#pragma once
#include <cstdint>

#include "tools/demo/folder_writer.h"

namespace velna::demo {

// Movement types of the engine, as an NPC record keeps them.
namespace movement {
inline constexpr uint8_t kStill = 0, kFidget = 1, kRandomWalk = 2, kChase = 3, kFlee = 4, kPattern = 5,
                         kFacePlayer = 6;
}  // namespace movement

// Where the town keeps what its world events are tied to: the guard on the east road (a
// still NPC that counts the player walking into it), the bell-tower step (a location that
// rings the bell ten frames later) and the west-wind stone south-west of it (a location
// passed walking west). Tiles for the guard, half-tile cells for the locations.
namespace town {
inline constexpr int32_t kGuardTileX = 28;
inline constexpr int32_t kGuardTileY = 16;
inline constexpr int32_t kBellTowerHX = 55;
inline constexpr int32_t kBellTowerHY = 35;
inline constexpr int32_t kWestWindHX = 52;
inline constexpr int32_t kWestWindHY = 35;
}  // namespace town

// The cave's path runs west to east over three rows of tiles; its chest stands just north of
// the path, so a walk along the path passes it by.
namespace cave {
inline constexpr int32_t kPathTileY = 9;
inline constexpr int32_t kPathRows = 3;
inline constexpr int32_t kChestTileX = 26;
inline constexpr int32_t kChestTileY = kPathTileY - 1;
}  // namespace cave

// The demo's maps: the town (start), the field east of it and the cave behind the field,
// with NPCs of every movement type, locations that lead from map to map, and events. With
// `introduction` the town's loading event welcomes the player the first time.
void WriteDemoMaps(FolderWriter& out, bool introduction = false);

}  // namespace velna::demo
