#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The numbered stats of the player (record 0, numbers 0 to 41) and of the map's NPCs, which
// scripts, items, equipment, the panels and combat go through.

// A stat of the player: false, Value untouched, for a number outside 0 to 41. 32-bit
// fields and totals saturate to 16 bits.
bool GetStat(RuntimeContext& ctx, int16_t Stat, int16_t& Value);
// Sets a stat of the player to Value (a new value, not a difference) after asking the change
// hook where the stat has one, then redraws both panels. False, nothing changed or drawn,
// for a number outside 0 to 41; true otherwise, also when the hook vetoed. Value saturates
// to 16 bits; byte stats keep to 0 to 255.
bool ChangeStat(RuntimeContext& ctx, int16_t Stat, int32_t Value);
// A stat of NPC record NPC; false for a number that is no NPC stat. An NPC index outside the
// map's records is a script fault.
bool GetNPCStat(RuntimeContext& ctx, int16_t NPC, int16_t Stat, int16_t& Value);
bool SetNPCStat(RuntimeContext& ctx, int16_t NPC, int16_t Stat, int16_t Value);

// The death check after the player's HP changed: HP over the maximum comes down to it; at 0
// or less the death event runs (CANCEL, or HP above 0 after it, lets the game go on), else
// the death sound plays, the game pauses and the game menu opens.
void CheckPlayerHP(RuntimeContext& ctx);

// Clears the screen effects of events (before SetScreenMode applies a new mode); the
// letterbox's rows go back to the map view.
void ResetScreenEffects(RuntimeContext& ctx);

// Total maximum HP and MP of the player (base plus equipment), in 32 bits.
int32_t TotalMaxVital(RuntimeContext& ctx);
int32_t TotalMaxMana(RuntimeContext& ctx);
// Sets the light radius of this machine's player character from the sight and its bonus.
void SetPlayerRadius(RuntimeContext& ctx);

}  // namespace velna::runtime
