#pragma once
#include <cstdint>

namespace velna {

// The engine's random numbers. A program makes one source, seeded once per run, and hands
// it to its Host; tests hand in a scripted or fixed-seed one.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform value in [0, 1).
  virtual double Rnd() = 0;
  // A whole number from 0 to n - 1 (n >= 1), drawn as Int(Rnd * n).
  int32_t Below(int32_t n) {
    auto k = static_cast<int32_t>(Rnd() * n);
    return k < n ? k : n - 1;
  }
};

}  // namespace velna
