/*
 * Computes a level-scaled value in floating point and rounds only once, at the end.
 */
#include "engine/helpers/apply_rate_by_level.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velna {

int16_t ApplyRateByLevel(int16_t base, int16_t rate, int16_t level) {
  double b = base;
  if (base == 0) b = (level != 1 && rate != 0) ? 1 : 0;
  double result;
  if (rate >= 0) {
    // Base 50, rate 10 and level 3 give 0.5 * 10 * 3 + 50 = 65.
    result = b / 100 * rate * level + b;
  } else {
    result = b - b / 100 * std::abs(static_cast<int>(rate)) * level;
    if (result < 0) result = 0;
  }
  result = std::nearbyint(result);  // the default rounding mode: halves to even
  return static_cast<int16_t>(std::clamp(result, -32768.0, 32767.0));
}

}  // namespace velna
