#pragma once
#include "platform/gfx/picture_budget.h"

namespace velna::bench {

// The benches' surfaces share one budget of the default bound.
inline gfx::PictureBudget& Pictures() {
  static gfx::PictureBudget budget;
  return budget;
}

}  // namespace velna::bench
