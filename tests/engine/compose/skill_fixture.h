#pragma once
#include <array>
#include <string>
#include <vector>

#include "tests/engine/compose/compose_fixture.h"

namespace velna::testsupport {

// What AddSkill is given, with the values most tests share.
struct SkillSpec {
  int16_t caster = 0;
  int16_t id = 7;
  bool floating = true;
  uint8_t skip_rate = 0;  // cells a frame minus one
  bool through_walls = false;
  bool hit_images = true;
  std::array<int16_t, 4> hits{3, 4, 5, 6};
  bool hit_repeat = false;
  bool piercing = false;
  bool ignore_ally = false;
  int16_t range = 20;
  bool no_hit_go = false;
  int16_t splash = 0;
  int16_t same_time_hit = 0;
  uint8_t radius = 0;
  // The skill's box per caster facing (south, north, west, east).
  std::array<uint8_t, 4> crash_x{1, 1, 1, 1}, crash_y{2, 2, 2, 2}, width{2, 2, 2, 2}, height{2, 2, 2, 2};
};

inline int16_t Launch(clsLayer5& v, const SkillSpec& k, bool activate = true) {
  v.AddSkill(k.caster, k.id, true, 1, 0, false, k.floating, k.crash_x, k.crash_y, k.width, k.height, 1,
             k.skip_rate, k.through_walls, k.hit_images, k.hits, k.hit_repeat, k.piercing, k.ignore_ally, k.range,
             k.no_hit_go, 0, k.splash, k.same_time_hit, k.radius);
  const int16_t slot = v.GetBindingSkillsNumber();
  if (activate) v.ActivateSkill(slot);
  return slot;
}

// A map drawn in half-tile cells (2 x 2 fine cells each): '.' free, '#' wall (layer 5 = 1),
// 'o' open wall (2). The map is one tile larger than the text on the right and bottom.
inline void DrawMap(Scene& s, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '#') s.view->SetLayer5(int32_t(x), int32_t(y), 1);
      if (rows[y][x] == 'o') s.view->SetLayer5(int32_t(x), int32_t(y), 2);
    }
}

}  // namespace velna::testsupport
