#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// A uniform single-precision draw from the runtime's generator, 0 <= r < 1.
float SingleRnd(RuntimeContext& ctx);

// The random test of RNDEX and of loot drops. It is the system's own rule, not a true
// percentage: the chance is 1 in (100 \ Percent), so 26 to 33 give 1 in 3, 34 to 50 give
// 1 in 2, and every Percent from 51 to 99 always succeeds.
bool PercentChance(RuntimeContext& ctx, uint8_t Percent);

}  // namespace velna::runtime
