#pragma once
#include <cstdint>

namespace velna::direction {

// A character's facing, as its Direction and the map files keep it.
inline constexpr uint8_t kSouth = 1;
inline constexpr uint8_t kNorth = 2;
inline constexpr uint8_t kWest = 3;
inline constexpr uint8_t kEast = 4;

}  // namespace velna::direction
