#pragma once
#include <cstdint>

#include "engine/random/seeded_random.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tools/demo/demo_game.h"

namespace velna::runtime::testing {

// A runtime harness on the demo game, its random source seeded so that every run draws
// alike. `made` says whether the game folder was written.
struct DemoHarness : RuntimeHarness {
  explicit DemoHarness(uint64_t seed, const demo::DemoGameOptions& options = {});

  SeededRandom random;
  demo::DemoGameResult made;
};

}  // namespace velna::runtime::testing
