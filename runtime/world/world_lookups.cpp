/*
 * Turns index numbers into records or yes/no answers. Where the game keeps a count beside a table,
 * an index must lie below both the count and the table's real size, so a count larger than the
 * table leads nowhere outside it.
 */
#include "runtime/world/world_lookups.h"

#include <algorithm>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

clsCharacters* CharacterInSlot(RuntimeContext& ctx, int32_t slot) {
  auto& characters = ctx.Engine.Characters;
  if (slot < 0 || static_cast<size_t>(slot) >= characters.size()) return nullptr;
  // The table keeps ownership; the caller only borrows the pointer.
  return characters[static_cast<size_t>(slot)].get();
}

NPCRecord* NpcRecord(RuntimeContext& ctx, int32_t n) {
  CurrentMapState& m = ctx.Map;
  // A negative count becomes 0 first, as the cast would make it huge. With NPCCount 5 and 3
  // records, only 0 to 2 are found.
  const auto count = std::min(static_cast<size_t>(std::max(m.NPCCount, 0)), m.NPCs.size());
  if (n < 0 || static_cast<size_t>(n) >= count) return nullptr;
  return &m.NPCs[static_cast<size_t>(n)];
}

const LocationRecord* MapLocation(RuntimeContext& ctx, int32_t index) {
  const auto& locations = ctx.Engine.Locations;
  const auto count = std::min(static_cast<size_t>(std::max(ctx.Entry.LocationCount, 0)), locations.size());
  if (index < 0 || static_cast<size_t>(index) >= count) return nullptr;
  return &locations[static_cast<size_t>(index)];
}

bool SkillExists(const RuntimeContext& ctx, int32_t k) {
  const GameState& g = ctx.Game;
  return k >= 0 && k < g.SkillCount && static_cast<size_t>(k) < g.Skills.size();
}

bool ItemExists(const RuntimeContext& ctx, int32_t i) {
  const GameState& g = ctx.Game;
  return i >= 0 && i < g.ItemCount && static_cast<size_t>(i) < g.Items.size();
}

}  // namespace velna::runtime
