#pragma once
#include <cstdint>

namespace velna {

// 64 fine cells of a row as one path search sees them, one bit a cell: bit i is column
// 64 * word + i - 1, so that the column left of the grid has a bit too.
struct PathWord {
  uint64_t Reached = 0;  // the search has reached the cell
  uint64_t Refused = 0;  // no step of the search can enter the cell
  // The direction back to the cell it was reached from (0 at the start), bit k of it in
  // Back[k]; read only where Reached is set.
  uint64_t Back[4] = {};
};

}  // namespace velna
