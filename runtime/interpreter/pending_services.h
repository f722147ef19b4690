#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Landed: the stats (GetStat, GetNPCStat) and the inventory and skill look-ups.
#include "runtime/gameplay/inventory.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/gameplay/skills.h"

namespace velna::runtime {

class RuntimeContext;

// Services of other parts that the interpreter's functions, checks and waits call; each is
// defined in the file of the part it belongs to.

// The index of the loaded character sheet of that file name; 0 (after a warning) when none.
int16_t FindCharImage(RuntimeContext& ctx, std::string_view Name);
// Pauses or resumes the game; in a session the master is asked instead.
void SetPause(RuntimeContext& ctx, bool Pause, std::string_view Message, bool FromNetwork);

}  // namespace velna::runtime
