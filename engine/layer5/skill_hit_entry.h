#pragma once
#include <cstdint>
#include <vector>

namespace velna {

// One hit effect: a short run of tiles of the skill-image sheet shown one per frame at a
// place on the visible surface.
struct SkillHitEntry {
  int32_t HitX = 0;
  int32_t HitY = 0;
  std::vector<int16_t> HitFrames;
  int16_t HitFrame = -1;  // next frame to show; -1 marks the empty list
};

}  // namespace velna
