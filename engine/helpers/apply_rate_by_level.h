#pragma once
#include <cstdint>

namespace velna {

// A skill or item value scaled by level: base + base% of rate per level (or less, for a
// negative rate, never below 0). A zero base grows from 1 once the level is not 1.
// Rounded half to even; a result beyond 16 bits is clamped.
int16_t ApplyRateByLevel(int16_t base, int16_t rate, int16_t level);

}  // namespace velna
