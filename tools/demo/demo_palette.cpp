/*
 * Fills the palette in three runs that meet without overlapping: hand-picked tones at 1 to 15, the
 * cube at 16 to 231 and greys at 232 to 255.
 */
#include "tools/demo/demo_palette.h"

#include <cstddef>

namespace velna::demo {
namespace {

struct Tone {
  uint8_t r, g, b;
};

// Indexes 1 to 15, in the order of the names in colour::.
constexpr Tone kTones[15] = {
    {240, 200, 160}, {200, 150, 110}, {110, 70, 30},  {30, 25, 20},   {72, 140, 56},
    {48, 104, 40},   {104, 172, 80},  {168, 128, 80}, {128, 92, 56},  {48, 96, 184},
    {112, 160, 224}, {150, 100, 56},  {96, 60, 32},   {150, 150, 140}, {96, 96, 90},
};

}  // namespace

gfx::PaletteEntries DemoPalette() {
  gfx::PaletteEntries p{};
  for (int i = 0; i < 15; ++i) {
    // Shifted by one: index 0 keeps its zeroed entry, which is black.
    p[static_cast<size_t>(i + 1)] = {kTones[i].r, kTones[i].g, kTones[i].b, 0};
  }
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        // Cube(5, 4, 1), for example, puts {255, 204, 51} at index 221.
        p[Cube(r, g, b)] = {static_cast<uint8_t>(51 * r), static_cast<uint8_t>(51 * g),
                            static_cast<uint8_t>(51 * b), 0};
      }
    }
  }
  for (int i = 0; i < 24; ++i) {
    // The last step gives 8 + 230 = 238, so the cast loses nothing.
    auto v = static_cast<uint8_t>(8 + 10 * i);
    p[Grey(i)] = {v, v, v, 0};
  }
  return p;
}

}  // namespace velna::demo
