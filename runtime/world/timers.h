#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// list that would need a slot beyond the 16-bit range is a fault. An event name that no
// event can have, or that the script-text account has no room for, adds no timer (said once
// in the log): -1.
int16_t AddTimer(RuntimeContext& ctx, uint8_t Kind, int16_t Count, int16_t Param, std::string_view EventName);

// The slot's timer gone: the slot is free and holds no event name.
void FreeTimer(GameTimer& Timer);

// The timers a saved game holds, their event names kept as AddTimer keeps them (one it would
// not keep is left empty), and the records a saved game stores.
void RestoreTimers(RuntimeContext& ctx, const std::vector<TimerRecord>& Saved);
std::vector<TimerRecord> SavedTimers(const RuntimeContext& ctx);

}  // namespace velna::runtime
