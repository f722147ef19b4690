/*
 * Allocates and fills the fine grid's three flat tables, two with one entry per half-tile cell and
 * one with a byte per fine cell. The raw pointers taken in the constructor are what the accessors
 * index. Occupant numbers that do not fit the byte go through a side map keyed by the fine cell's
 * index, so byte and map entry must be written together.
 */
#include "engine/layer5/fine_grid.h"

#include <algorithm>
#include <cstring>

namespace velna {

FineGrid::FineGrid(int32_t width, int32_t height)
    : width_(width > 0 && height > 0 ? width : 0), height_(width > 0 && height > 0 ? height : 0) {
  const size_t halves = static_cast<size_t>(width_ / 2) * static_cast<size_t>(height_ / 2);
  layer5_table_ = ZeroedTable(halves, false);  // a map file sets every cell
  tag_table_ = ZeroedTable(halves * sizeof(int16_t), true);
  occupant_table_ = ZeroedTable(static_cast<size_t>(width_) * static_cast<size_t>(height_), true);
  layer5_ = layer5_table_.As<uint8_t>();
  tags_ = tag_table_.As<int16_t>();
  occupants_ = occupant_table_.As<uint8_t>();
}

// Drops the old side entry before writing, so the map does not keep numbers for cells that went
// back to a byte. Storing 300 leaves 255 in the byte and 300 in the map; storing 7 next erases
// that entry. Negative numbers and 255 itself also take the map.
void FineGrid::SetOccupantAt(size_t i, int16_t v) {
  if (occupants_[i] == kHighOccupant) high_.erase(i);
  if (v >= 0 && v < kHighOccupant) {
    occupants_[i] = static_cast<uint8_t>(v);
  } else {
    occupants_[i] = kHighOccupant;
    high_[i] = v;
  }
}

void FineGrid::CopyCorner(const FineGrid& from, int32_t w, int32_t h) {
  w = std::min({w, width_, from.width_});
  h = std::min({h, height_, from.height_});
  if (w <= 0 || h <= 0) return;
  for (int32_t y = 0; y < h / 2; ++y) {
    std::memcpy(&layer5_[Half(0, y)], &from.layer5_[from.Half(0, y)], static_cast<size_t>(w / 2));
    std::copy_n(&from.tags_[from.Half(0, y)], w / 2, &tags_[Half(0, y)]);
  }
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(&occupants_[Fine(0, y)], &from.occupants_[from.Fine(0, y)], static_cast<size_t>(w));
  for (const auto& [i, v] : from.high_) {
    const auto x = static_cast<int32_t>(i % static_cast<size_t>(from.width_));
    const auto y = static_cast<int32_t>(i / static_cast<size_t>(from.width_));
    // Side keys depend on the grid's width, so each is rebuilt: key 19 in a grid 8 wide is cell
    // (3, 2), which is key 35 in one 16 wide.
    if (x < w && y < h) high_[Fine(x, y)] = v;
  }
}

size_t FineGrid::Bytes() const {
  const size_t halves = static_cast<size_t>(width_ / 2) * static_cast<size_t>(height_ / 2);
  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  return halves * (sizeof(uint8_t) + sizeof(int16_t)) + cells +
         high_.size() * (sizeof(size_t) + sizeof(int16_t) + 2 * sizeof(void*));
}

}  // namespace velna
