#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The death of an NPC and what the kill gives the player: its death event, the body, the
// fixed item and random loot, money, the kill count and experience, and the level-up.

// Kills NPC record NPC. SkipEvent skips the death event, HoldPosition keeps the body where
// it is, Silent plays no death sound or image. True only when the death event moved the
// game to another map (then the old map's characters are gone).
bool KillCharacter(RuntimeContext& ctx, int16_t NPC, bool SkipEvent, bool HoldPosition, bool Silent);
// The rewards of one kill, and the random loot alone.
void GrantKillRewards(RuntimeContext& ctx, int16_t NPC);
void DropLoot(RuntimeContext& ctx, int16_t NPC);
// Raises the player one level unless at 255 or the level-up hook cancels.
void RaisePlayerLevel(RuntimeContext& ctx);

}  // namespace velna::runtime
