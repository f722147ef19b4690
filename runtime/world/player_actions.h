#pragma once
#include <cstdint>

#include "runtime/session/session_state.h"

namespace velna::runtime {

class RuntimeContext;

// Player actions.
inline constexpr uint8_t kNoAction = 0;
inline constexpr uint8_t kWalkAction = 1;   // P1 direction 1 to 8, P2 steps
inline constexpr uint8_t kFireAction = 2;   // P1 skill, P2 level, P3 to P6 shot values, P7 harmless
inline constexpr uint8_t kTurnAction = 3;   // P1 direction, P2 repetitions

// True unless this runtime joined a master: game effects that must happen once are done by
// an authority only.
bool IsGameAuthority(const RuntimeContext& ctx);

// Copies the action into the players' action table at Slot (0 to 7; others are ignored).
void SetPlayerInfo(RuntimeContext& ctx, uint8_t Slot, const PlayerActionRecord& Record);

// Carries the queued actions out at the start of each frame.
void ApplyRemoteCommands(RuntimeContext& ctx);

}  // namespace velna::runtime
