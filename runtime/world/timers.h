#pragma once
#include <cstdint>
#include <string>

#include "runtime/core/game_state.h"

namespace velna::runtime {

class RuntimeContext;

// Timer kinds.
inline constexpr uint8_t kFreeTimer = 0;
inline constexpr uint8_t kHitMarkTimer = 1;   // hides the hit mark of character Param
inline constexpr uint8_t kPeriodicTimer = 2;  // the game's periodic timer event
inline constexpr uint8_t kEventTimer = 3;     // runs EventName once

// Puts a timer into the first free slot of Timers, or into a new slot at the end, with the
// current map's name, and returns the slot. Slots never move while their timer lives. A
// list that would need a slot beyond the 16-bit range is a fault.
int16_t AddTimer(RuntimeContext& ctx, uint8_t Kind, int16_t Count, int16_t Param,
                 const std::string& EventName);

}  // namespace velna::runtime
