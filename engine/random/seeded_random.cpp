#include "engine/random/seeded_random.h"

namespace velna {

double SeededRandom::Rnd() {
  // 53 random bits scaled into [0, 1): never 1.0.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

uint64_t RunSeed() {
  std::random_device rd;
  return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace velna
