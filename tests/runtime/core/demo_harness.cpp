/*
 * Seeds the runtime's random source and fills the game folder with the demo game in place of the
 * base harness's files.
 */
#include "tests/runtime/core/demo_harness.h"

namespace velna::runtime::testing {

DemoHarness::DemoHarness(uint64_t seed, const demo::DemoGameOptions& options) : RuntimeHarness(false), random(seed) {
  ctx->Engine.Random = &random;
  made = demo::MakeDemoGame(game.Path(), options);
}

}  // namespace velna::runtime::testing
