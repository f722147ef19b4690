/*
 * Keeps, for each map left, how its NPCs stood, so that a later entry can put them back.
 * RememberMapState finds the map's record by name, or gets a new one from AddMapState, and
 * rewrites its states from the live characters.
 */
#include "runtime/world/map_states.h"

#include "engine/characters/cls_characters.h"
#include "platform/fs/game_names.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

int32_t FindMapState(RuntimeContext& ctx, std::string_view MapName) {
  const auto& states = ctx.Game.MapStates;
  if (MapName.empty()) return -1;  // an unused record holds no name
  const auto it = fs::FindGameName(states.begin(), states.end(), MapName,
                                   [](const MapStateRecord& r) -> const std::string& { return r.MapName; });
  return it == states.end() ? -1 : static_cast<int32_t>(it - states.begin());
}

// The first record may be an unused one without a name and is taken before the list grows. The
// caller must fill in MapName, or the record still counts as unused.
int16_t AddMapState(RuntimeContext& ctx) {
  auto& states = ctx.Game.MapStates;
  if (states.empty()) states.emplace_back();
  if (states[0].MapName.empty()) return 0;
  states.emplace_back();
  return static_cast<int16_t>(states.size() - 1);
}

void RememberMapState(RuntimeContext& ctx) {
  const std::string& name = ctx.Map.CurrentMapName;
  if (name.empty()) return;
  auto& states = ctx.Game.MapStates;
  int32_t e = FindMapState(ctx, name);
  if (e < 0) e = AddMapState(ctx);
  // Taken only after AddMapState, whose growth of the list could leave an earlier reference
  // dangling.
  MapStateRecord& entry = states[static_cast<size_t>(e)];
  entry.MapName = name;
  entry.States.clear();
  const auto& characters = ctx.Engine.Characters;
  for (int32_t n = 0; n < ctx.Map.NPCCount; ++n) {
    const size_t slot = static_cast<size_t>(n) + static_cast<size_t>(kPlayerSlots);
    // Stops at the first gap instead of skipping it, so that state n always belongs to NPC n.
    if (slot >= characters.size() || !characters[slot]) break;
    const clsCharacters& c = *characters[slot];
    CharacterStateRecord s;
    s.X = c.X();
    s.Y = c.Y();
    s.ClipX = c.ClipX();
    s.ClipY = c.ClipY();
    s.Died = c.Died();
    s.Visible = c.Visible();
    s.SkipRate = c.SkipRate();
    s.MoveType = c.MoveType();
    s.Direction = c.Direction();
    entry.States.push_back(std::move(s));
  }
  if (entry.States.empty()) {
    entry.States.emplace_back();
    entry.States[0].X = -1;  // the mark of a map without NPCs
  }
}

}  // namespace velna::runtime
