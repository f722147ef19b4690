#pragma once
#include <cstdint>

namespace velna::runtime {

// Frames between two runs of the game's periodic timer event.
inline constexpr int16_t kPeriodicTimerCount = 95;

// ProcessTimers, the per-frame count of the timers, is one of the runtime's calls
// (runtime_calls.h).

}  // namespace velna::runtime
