#include "runtime/interpreter/percent_chance.h"

#include <cmath>

#include "engine/random/random_source.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

float SingleRnd(RuntimeContext& ctx) {
  auto r = static_cast<float>(ctx.Engine.Random->Rnd());
  // A double just below 1 rounds to 1.0f; the draw must stay below 1.
  return r < 1.0f ? r : std::nextafter(1.0f, 0.0f);
}

bool PercentChance(RuntimeContext& ctx, uint8_t Percent) {
  if (Percent == 100) return true;
  if (Percent == 0) return false;
  const auto k = static_cast<float>(100 / Percent);  // 0 above 100: always true
  return std::floor(k * SingleRnd(ctx)) == 0;
}

}  // namespace velna::runtime
