#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_context.h"
#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime::testing {

// A demo player at the keys: polled keys are held or released at once, key events go to
// the next pump. It fights by walking at the nearest living foe among given NPC slots.
struct DemoFighter {
  DemoFighter(RuntimeHarness& h, RuntimeContext& c) : h(h), c(c) {}

  int Key(size_t binding) const;
  void Hold(size_t binding, bool down);
  void Tap(size_t binding);
  clsCharacters& Me();
  // The NPC in `slot` while it lives and shows; null otherwise.
  clsCharacters* Alive(size_t slot);

  // Releases the walk and attack keys, then walks towards the nearest living foe of `slots`
  // and, once that foe blocks the player's step in some direction, turns that way and keeps
  // the attack key down. A walk that gets nowhere for a few frames tries the other axis.
  // False, with nothing pressed, when `won` or no foe is left.
  bool FightNearest(std::span<const size_t> slots, bool won = false);
  // Walks the body box towards fine cell (x, y), along X first; a living foe of `slots` that
  // blocks a step is faced and struck first, and a walk that gets nowhere for a few frames
  // steps aside for a few, each time the other way. True, with nothing pressed, once the box
  // is there.
  bool WalkTo(int32_t x, int32_t y, std::span<const size_t> slots = {});

  RuntimeHarness& h;
  RuntimeContext& c;
  std::pair<int32_t, int32_t> last_at{-1, -1};
  int stuck = 0;
  bool across = false;
  int aside = 0;  // frames left of a step aside
};

}  // namespace velna::runtime::testing
