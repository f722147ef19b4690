#pragma once
#include <cstdint>
#include <random>

#include "engine/random/random_source.h"

namespace velna {

// The production source: one generator seeded once, so draws in the same clock tick differ.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint64_t seed) : engine_(seed) {}
  double Rnd() override;

 private:
  std::mt19937_64 engine_;
};

// A fresh seed for this run, from the system's entropy source.
uint64_t RunSeed();

}  // namespace velna
