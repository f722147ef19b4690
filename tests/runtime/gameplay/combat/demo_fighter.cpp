/*
 * Steers the player by holding polled keys, one decision per call, so callers run FightNearest or
 * WalkTo once a frame. Each call first lets go of the walk and attack keys, then tests the four
 * neighbouring steps for a foe to strike, and only then picks a direction to walk. Both share
 * last_at, stuck and across, which carry over between calls to notice a walk that gets nowhere;
 * aside belongs to WalkTo alone.
 */
#include "tests/runtime/gameplay/combat/demo_fighter.h"

#include <algorithm>
#include <cstdlib>

#include "runtime/startup/key_bindings.h"

namespace velna::runtime::testing {

int DemoFighter::Key(size_t binding) const { return c.Resources.KeyCodes[binding]; }

void DemoFighter::Hold(size_t binding, bool down) { h.window.keys.SetKey(Key(binding), down); }

// The release is queued 10 clock units after the press, and the key code is copied into both
// callbacks, which run later.
void DemoFighter::Tap(size_t binding) {
  const int vk = Key(binding);
  const int64_t now = h.clock.Peek();
  h.window.At(now, [vk](window::WindowEvents& e) { e.OnKeyDown(vk, 0); });
  h.window.At(now + 10, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
}

clsCharacters& DemoFighter::Me() { return *c.Engine.Characters[0]; }

// Slots index Characters directly, with the player at 0; range and null are tested before the
// character is asked anything.
clsCharacters* DemoFighter::Alive(size_t slot) {
  auto& all = c.Engine.Characters;
  return slot < all.size() && all[slot] && !all[slot]->Died() && all[slot]->Visible() ? all[slot].get() : nullptr;
}

bool DemoFighter::FightNearest(std::span<const size_t> slots, bool won) {
  clsCharacters* target = nullptr;
  size_t target_slot = 0;
  // Distance is |dx| + |dy|; the strict comparison below leaves a tie with the slot listed first.
  int32_t best = 1 << 30;
  for (size_t slot : slots) {
    clsCharacters* t = Alive(slot);
    if (!t) continue;
    const int32_t d = std::abs(t->X() - Me().X()) + std::abs(t->Y() - Me().Y());
    if (d < best) {
      best = d;
      target = t;
      target_slot = slot;
    }
  }
  for (size_t b : {binding::kSouth, binding::kNorth, binding::kWest, binding::kEast, binding::kWeaponAttack})
    Hold(b, false);
  if (!target || won) return false;
  // Directions run from 1 to 4, so entry 0 only fills the gap.
  constexpr size_t kKeys[] = {0, binding::kSouth, binding::kNorth, binding::kWest, binding::kEast};
  for (uint8_t d = 1; d <= 4; ++d) {
    if (Me().CheckThereByDirection(d, -1, -1, false, false, false, false, false)) continue;
    // A true check means the step is free; after a failed one, CrashedChar tells who stood in the
    // way, so it is read before the next check.
    if (Me().CrashedChar() != static_cast<int32_t>(target_slot)) continue;
    Hold(kKeys[d], true);
    Hold(binding::kWeaponAttack, true);
    return true;
  }
  const int32_t dx = target->X() - Me().X();
  const int32_t dy = target->Y() - Me().Y();
  const std::pair<int32_t, int32_t> at{Me().X(), Me().Y()};
  // Four repeats of the same position in a row bring stuck to 4 and swap the axis.
  stuck = at == last_at ? stuck + 1 : 0;
  last_at = at;
  if (stuck > 3) {
    across = !across;
    stuck = 0;
  }
  // With dx = 5 and dy = 2 the walk goes east; once across is set, the same distances send it
  // south.
  const bool along_x = (std::abs(dx) >= std::abs(dy)) != across;
  if (along_x && dx != 0)
    Hold(dx > 0 ? binding::kEast : binding::kWest, true);
  else
    Hold(dy > 0 ? binding::kSouth : binding::kNorth, true);
  return true;
}

bool DemoFighter::WalkTo(int32_t x, int32_t y, std::span<const size_t> slots) {
  constexpr size_t kKeys[] = {0, binding::kSouth, binding::kNorth, binding::kWest, binding::kEast};
  for (size_t b : {binding::kSouth, binding::kNorth, binding::kWest, binding::kEast, binding::kWeaponAttack})
    Hold(b, false);
  for (uint8_t d = 1; d <= 4; ++d) {
    if (Me().CheckThereByDirection(d, -1, -1, false, false, false, false, false)) continue;
    const int32_t o = Me().CrashedChar();
    // The negative case goes first, as the cast would turn it into a huge slot.
    if (o < 0 || !Alive(static_cast<size_t>(o))) continue;
    if (std::find(slots.begin(), slots.end(), static_cast<size_t>(o)) == slots.end()) continue;
    Hold(kKeys[d], true);
    Hold(binding::kWeaponAttack, true);
    return false;
  }
  const int32_t dx = x - Me().X();
  const int32_t dy = y - Me().Y();
  if (dx == 0 && dy == 0) return true;
  const std::pair<int32_t, int32_t> at{Me().X(), Me().Y()};
  stuck = at == last_at ? stuck + 1 : 0;
  last_at = at;
  // Stuck keeps counting during the eight frames aside, so a blocked sidestep starts over with
  // across flipped.
  if (stuck > 3) {
    // Aside towards the target first; stuck there as well, the other way.
    aside = 8;
    stuck = 0;
    across = !across;
  }
  if (aside > 0) {
    --aside;
    // Across the way the walk was going: along Y when X was left to go, else along X.
    const bool towards = across;
    if (dx != 0)
      Hold((dy < 0) == towards ? binding::kNorth : binding::kSouth, true);
    else
      Hold(towards ? binding::kEast : binding::kWest, true);
    return false;
  }
  if (dx != 0)
    Hold(dx > 0 ? binding::kEast : binding::kWest, true);
  else
    Hold(dy > 0 ? binding::kSouth : binding::kNorth, true);
  return false;
}

}  // namespace velna::runtime::testing
