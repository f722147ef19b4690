#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The NPCs' attacks.

// One attack decision of NPC n (character n + 8): when the player is within reach of the
// NPC's skill it turns to the player and fires.
void DecideNPCAttack(RuntimeContext& ctx, int32_t NPC);

}  // namespace velna::runtime
