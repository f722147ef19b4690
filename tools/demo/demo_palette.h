#pragma once
#include <cstdint>

#include "platform/gfx/palette.h"

namespace velna::demo {

// The one palette every picture of the demo game uses, so the 8-bit full-screen display
// (which shows the map-chip sheet's palette) draws them all in their own colours: black,
// a few hand-picked tones, a 6 x 6 x 6 colour cube and a grey ramp.
gfx::PaletteEntries DemoPalette();

// Index of a cube colour; each level is 0..5 (0, 51, 102, 153, 204, 255).
constexpr uint8_t Cube(int r, int g, int b) { return static_cast<uint8_t>(16 + 36 * r + 6 * g + b); }
// Index of grey step 0..23 (8 .. 238).
constexpr uint8_t Grey(int step) { return static_cast<uint8_t>(232 + step); }

// Named colours. kKey is pure green, the transparent colour of every sheet: no picture
// uses it for anything else.
namespace colour {
inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kSkin = 1;
inline constexpr uint8_t kSkinShade = 2;
inline constexpr uint8_t kHair = 3;
inline constexpr uint8_t kOutline = 4;
inline constexpr uint8_t kGrass = 5;
inline constexpr uint8_t kGrassDark = 6;
inline constexpr uint8_t kGrassLight = 7;
inline constexpr uint8_t kDirt = 8;
inline constexpr uint8_t kDirtDark = 9;
inline constexpr uint8_t kWater = 10;
inline constexpr uint8_t kWaterLight = 11;
inline constexpr uint8_t kWood = 12;
inline constexpr uint8_t kWoodDark = 13;
inline constexpr uint8_t kStone = 14;
inline constexpr uint8_t kStoneDark = 15;
inline constexpr uint8_t kKey = Cube(0, 5, 0);
inline constexpr uint8_t kWhite = Cube(5, 5, 5);
inline constexpr uint8_t kRed = Cube(5, 0, 0);
inline constexpr uint8_t kDarkRed = Cube(3, 0, 0);
inline constexpr uint8_t kBlue = Cube(0, 1, 5);
inline constexpr uint8_t kNavy = Cube(0, 0, 2);
inline constexpr uint8_t kYellow = Cube(5, 5, 0);
inline constexpr uint8_t kGold = Cube(5, 4, 1);
inline constexpr uint8_t kOrange = Cube(5, 3, 0);
inline constexpr uint8_t kPurple = Cube(3, 1, 4);
inline constexpr uint8_t kLeaf = Cube(1, 3, 1);
inline constexpr uint8_t kLeafDark = Cube(0, 2, 1);
inline constexpr uint8_t kRoof = Cube(4, 1, 1);
inline constexpr uint8_t kRoofDark = Cube(2, 0, 0);
inline constexpr uint8_t kPink = Cube(5, 3, 4);
inline constexpr uint8_t kCyan = Cube(1, 4, 5);
}  // namespace colour

}  // namespace velna::demo
