#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "engine/layer5/fine_cell.h"
#include "engine/layer5/zeroed_table.h"

namespace velna {

// The map's fine grid (4 x 4 cells a tile) as a view keeps it. Layer 5 and the tile tags
// are only ever written for a whole half-tile cell, so they are held once per half-tile
// cell; occupants are held per fine cell. A big map then costs a few bytes a fine cell
// instead of a whole record, and loading one fills its layer-5 table in a single copy.
//
// Occupant numbers below 255 are held in a byte; the few characters past that (crowded
// maps) leave 255 in the cell and their number in a side table.
class FineGrid {
 public:
  FineGrid() = default;
  // width x height fine cells, both even, every field 0.
  FineGrid(int32_t width, int32_t height);
  FineGrid(FineGrid&& other) noexcept { *this = std::move(other); }
  // The grid moved from is left empty.
  FineGrid& operator=(FineGrid&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    layer5_table_ = std::move(other.layer5_table_);
    tag_table_ = std::move(other.tag_table_);
    occupant_table_ = std::move(other.occupant_table_);
    layer5_ = std::exchange(other.layer5_, nullptr);
    tags_ = std::exchange(other.tags_, nullptr);
    occupants_ = std::exchange(other.occupants_, nullptr);
    high_ = std::move(other.high_);
    other.high_.clear();
    return *this;
  }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t HalfWidth() const { return width_ / 2; }
  int32_t HalfHeight() const { return height_ / 2; }
  bool Empty() const { return width_ == 0; }

  // Fine coordinates.
  uint8_t Layer5(int32_t X, int32_t Y) const { return layer5_[Half(X >> 1, Y >> 1)]; }
  int16_t TileTag(int32_t X, int32_t Y) const { return tags_[Half(X >> 1, Y >> 1)]; }
  int16_t Occupant(int32_t X, int32_t Y) const { return OccupantAt(Fine(X, Y)); }
  void SetOccupant(int32_t X, int32_t Y, int16_t v) { SetOccupantAt(Fine(X, Y), v); }
  FineCell Cell(int32_t X, int32_t Y) const {
    return {TileTag(X, Y), Layer5(X, Y), Occupant(X, Y)};
  }

  // Half-tile coordinates.
  uint8_t HalfLayer5(int32_t X, int32_t Y) const { return layer5_[Half(X, Y)]; }
  void SetHalfLayer5(int32_t X, int32_t Y, uint8_t v) { layer5_[Half(X, Y)] = v; }
  void SetHalfTag(int32_t X, int32_t Y, int16_t v) { tags_[Half(X, Y)] = v; }

  // Layer 5 of every half-tile cell, row by row, X fastest: the map file's own order.
  uint8_t* Layer5Table() { return layer5_; }
  const uint8_t* Layer5Table() const { return layer5_; }
  const int16_t* TagTable() const { return tags_; }
  // The occupant byte of every fine cell, row by row; kHighOccupant sends the reader to
  // OccupantAt.
  const uint8_t* OccupantBytes() const { return occupants_; }
  static constexpr uint8_t kHighOccupant = 255;

  int16_t OccupantAt(size_t i) const {
    const uint8_t b = occupants_[i];
    return b == kHighOccupant ? high_.at(i) : b;
  }
  void SetOccupantAt(size_t i, int16_t v);

  // Copies the cells of the top-left w x h fine cells (both even) of another grid.
  void CopyCorner(const FineGrid& from, int32_t w, int32_t h);

  // Bytes held for the cells.
  size_t Bytes() const;

 private:
  size_t Half(int32_t X, int32_t Y) const {
    return static_cast<size_t>(Y) * static_cast<size_t>(width_ / 2) + static_cast<size_t>(X);
  }
  size_t Fine(int32_t X, int32_t Y) const {
    return static_cast<size_t>(Y) * static_cast<size_t>(width_) + static_cast<size_t>(X);
  }

  int32_t width_ = 0, height_ = 0;
  ZeroedTable layer5_table_, tag_table_, occupant_table_;
  uint8_t* layer5_ = nullptr;
  int16_t* tags_ = nullptr;
  uint8_t* occupants_ = nullptr;
  std::unordered_map<size_t, int16_t> high_;
};

}  // namespace velna
