#pragma once
#include <cstdint>

namespace velna::runtime {

// What the hit code keeps between the hit hook it runs and the damage it then applies.
struct CombatState {
  // Set by DAMAGE inside a hit hook; each hit clears both before it runs its hook, and a set
  // flag replaces the computed damage.
  int32_t DamageOverride = 0;
  bool DamageOverrideSet = false;
};

}  // namespace velna::runtime
