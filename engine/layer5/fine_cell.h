#pragma once
#include <cstdint>

namespace velna {

// One fine cell (4 x 4 per tile). Layer 5 and the tile tag are written for a whole
// half-tile cell, so a per-step collision test reads one cell and no coarser grid.
struct FineCell {
  int16_t TileTag = 0;      // 0 = no location; n = location n - 1
  uint8_t Layer5 = 0;       // 0 free, 1 wall, 2 open wall; other values kept, drawn as nothing
  uint8_t PathDirection = 0;  // path search: direction back to the cell it came from
  int16_t Occupant = 0;     // 0 = free; n = bound character n - 1
  int32_t PathStamp = 0;    // path search: number of the last search that reached the cell

  bool operator==(const FineCell&) const = default;
};

}  // namespace velna
