#pragma once
#include <cstdint>

#include "tools/demo/canvas.h"

namespace velna::demo {

// The one tile sheet every map uses (mapchips.bmp, which the game disk always carries):
// 8 tiles of 32 pixels a row, 6 rows; row 4 holds the cave's darker floors, row 5 the props
// added since (its other tiles are blank).
inline constexpr int32_t kTileSide = 32;
inline constexpr int32_t kSheetColumns = 8;
inline constexpr int32_t kSheetRows = 6;

namespace tile {
// Row 0, floors (layer 1).
inline constexpr int16_t kGrass = 1, kFlowerGrass = 2, kPath = 3, kCobble = 4, kWater = 5,
                         kSand = 6, kPlanks = 7, kDarkGrass = 8;
// Row 1, objects on the colour key: flat ones (layer 2A) and standing ones (2B).
inline constexpr int16_t kFlowers = 9, kPebbles = 10, kBush = 11, kTrunk = 12, kRock = 13,
                         kFence = 14, kBarrel = 15, kCrate = 16;
// Row 2, buildings and props (layer 2B).
inline constexpr int16_t kWall = 17, kWindowWall = 18, kDoor = 19, kWell = 20, kLamp = 21,
                         kSign = 22, kChest = 23, kCliff = 24;
// Row 3, ceilings drawn over the characters (layer 3).
inline constexpr int16_t kCrownTop = 25, kCrownBottom = 26, kRoofLeft = 27, kRoofMiddle = 28,
                         kRoofRight = 29, kRoofTopLeft = 30, kRoofTopMiddle = 31,
                         kRoofTopRight = 32;
// Row 4, the cave's floors (layer 1): row 0 in the dark, in the same order.
inline constexpr int16_t kCaveFloor = 33, kCaveMoss = 34, kCavePath = 35, kCaveStone = 36, kCaveWater = 37,
                         kCaveSand = 38, kCavePlanks = 39, kCaveDeep = 40;
// Row 5, standing props (layer 2B).
inline constexpr int16_t kRuneStone = 41;  // the market's save stone
}  // namespace tile

Canvas MakeTileSheet();

}  // namespace velna::demo
