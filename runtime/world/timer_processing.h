#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// Frames between two runs of the game's periodic timer event.
inline constexpr int16_t kPeriodicTimerCount = 95;

// The per-frame count of the timers.
void ProcessTimers(RuntimeContext& ctx);

}  // namespace velna::runtime
