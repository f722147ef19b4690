#pragma once
#include <cstdint>

namespace velna {
class clsCharacters;
struct NPCRecord;
struct LocationRecord;
}  // namespace velna

namespace velna::runtime {

class RuntimeContext;

// Lookups of the world step that never read outside a table: a slot, NPC number, location,
// skill or item index that names nothing now gives null (or false).

// The character in slot `slot`, or null for a slot outside the table or an empty one.
clsCharacters* CharacterInSlot(RuntimeContext& ctx, int32_t slot);
// The record of NPC n of the current map (character n + 8), or null.
NPCRecord* NpcRecord(RuntimeContext& ctx, int32_t n);
// The map's location of that index (a cell's tile tag - 1), or null.
const LocationRecord* MapLocation(RuntimeContext& ctx, int32_t index);
// Whether the index names a skill of the game's table, an item of its items.
bool SkillExists(const RuntimeContext& ctx, int32_t k);
bool ItemExists(const RuntimeContext& ctx, int32_t i);

}  // namespace velna::runtime
