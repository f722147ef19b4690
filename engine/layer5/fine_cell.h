#pragma once
#include <cstdint>

namespace velna {

// What one fine cell (4 x 4 per tile) holds for the game. Layer 5 and the tile tag belong
// to the cell's half-tile cell and read the same in all four of its fine cells.
struct FineCell {
  int16_t TileTag = 0;  // 0 = no location; n = location n - 1
  uint8_t Layer5 = 0;   // 0 free, 1 wall, 2 open wall; other values kept, drawn as nothing
  int16_t Occupant = 0; // 0 = free; n = bound character n - 1

  bool operator==(const FineCell&) const = default;
};

}  // namespace velna
