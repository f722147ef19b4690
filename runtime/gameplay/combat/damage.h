#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// Hits of skills: the damage from the attacker's numbers, the skill's element and the
// target's defence or resistance, which the game's hit hooks may see, cancel or replace
// (DAMAGE). Reached through the context's Systems table.

// The skill of NPC record NPC hits the player. Does nothing while the debug switch
// Invincible is on.
void DamagePlayer(RuntimeContext& ctx, int16_t NPC, int16_t SkillIndex);
// The player's skill hits NPC record NPC. Mode picks the damage source of a weapon skill
// (0 weapon, 1 skill, other both); Quiet skips the hook and cannot kill. False when the NPC
// is not hostile or the hook cancelled; else NPCHit's result.
bool DamageNPC(RuntimeContext& ctx, int16_t NPC, int16_t SkillIndex, int16_t Mode, bool Quiet);
// Applies Damage (negative heals) to NPC record NPC and shows its hit mark; true only when
// the NPC died and its death event moved the game to another map.
bool NPCHit(RuntimeContext& ctx, int16_t NPC, int16_t Damage, bool NoKill);


}  // namespace velna::runtime
