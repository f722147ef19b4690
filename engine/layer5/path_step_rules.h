#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/fine_grid.h"

// The step tests a path search asks for each neighbour it tries (path_search.cpp).
namespace velna::path_search {

// Whether a fine cell stops the walker's step, as its own cell test judges it: a wall; an
// open wall unless it moves as a skill; another character's mark unless it ignores
// characters (a skill is stopped by its own marks too).
struct CellRule {
  CellRule(const clsCharacters& walker, const FineGrid& grid)
      : grid(grid), self(walker.Index()), skill(walker.IamSkill()), ignore(walker.IgnoreChar()) {}
  // The cell's layer-5 value and occupant byte; i is its index on the fine grid.
  bool Blocks(uint8_t layer5, uint8_t occupant, size_t i) const {
    if ((layer5 | occupant) == 0) return false;  // the common free cell
    if (layer5 == 1) return true;
    if (layer5 == 2) return !skill;
    if (ignore) return false;
    const int16_t o = occupant == FineGrid::kHighOccupant ? grid.OccupantAt(i) : occupant;
    const auto v = static_cast<int16_t>(o - 1);
    return v >= 0 && (skill || v != self);
  }
  const FineGrid& grid;
  int16_t self;
  bool skill, ignore;
};

// The walker's own step test (CheckThereByDirection with every option off) read from the
// grid it stands on, without building a contact record: the body stays inside the map's
// margins; a transparent walker passes everything else; the leading edge of the box meets
// nothing that stops the walker.
class GridStepRule {
 public:
  GridStepRule(const clsCharacters& walker, const FineGrid& grid)
      : cells_(walker, grid),
        layer5_(grid.Layer5Table()),
        occupants_(grid.OccupantBytes()),
        width_(grid.Width()),
        height_(grid.Height()),
        half_width_(grid.HalfWidth()),
        w_(walker.WidthArea()),
        h_(walker.HeightArea()),
        transparent_(walker.Transparent()),
        // A body of no width or height tests a column or row beside itself, which may lie
        // off the grid; any other leading edge lies on it once the box fits the margins.
        flat_(w_ == 0 || h_ == 0),
        // Where the box may stand: the image not off the left or top, the box clear of
        // the last column and row.
        min_x_(walker.CrashX()),
        min_y_(walker.CrashY()),
        max_x_(width_ - 2 - w_),
        max_y_(height_ - 2 - h_) {}

  // Whether a step refused once is refused from every side for the whole search. It is
  // when the walker starts with its whole box free: each step then adds only free cells,
  // so every box reached is free, and a step to a place fits exactly when the box there
  // is free, from whichever side. A transparent walker only has to fit the margins.
  bool RefusalsAreFinal(int32_t x, int32_t y) const {
    if (transparent_) return true;
    if (flat_ || x < 0 || y < 0 || int64_t{x} + w_ > width_ || int64_t{y} + h_ > height_)
      return false;
    for (int32_t r = y; r < y + h_; ++r)
      if (RowBlocked(x, r, w_)) return false;
    return true;
  }

  // One step in direction D from (cx, cy) that puts the box at (x, y).
  template <uint8_t D>
  bool Fits(int32_t, int32_t, int32_t x, int32_t y, size_t) const {
    if (x < min_x_ || x > max_x_ || y < min_y_ || y > max_y_) return false;
    if (transparent_) return true;
    if (flat_) return FlatFits(D, x, y);
    return EdgeFree<D>(x, y);
  }

 private:
  // Inside the margins every cell of the leading edge of the box lies on the grid.
  template <uint8_t D>
  bool EdgeFree(int32_t x, int32_t y) const {
    if constexpr (D == 1 || D == 5 || D == 8)
      if (RowBlocked(x, y + std::max(h_ - 1, 0), w_)) return false;
    if constexpr (D == 2 || D == 6 || D == 7)
      if (RowBlocked(x, y, w_)) return false;
    // A diagonal's column leaves out the corner its row has tested.
    constexpr bool kDiagonal = D >= 5;
    constexpr bool kTopRow = D == 6 || D == 7;
    const int32_t rows = kDiagonal ? h_ - 1 : h_;
    const int32_t top = kTopRow ? y + 1 : y;
    if constexpr (D == 3 || D == 5 || D == 6)
      if (ColumnBlocked(x, top, rows)) return false;
    if constexpr (D == 4 || D == 7 || D == 8)
      if (ColumnBlocked(x + w_ - 1, top, rows)) return false;
    return true;
  }

  // n cells of row y from column x, all on the grid.
  bool RowBlocked(int32_t x, int32_t y, int32_t n) const {
    const size_t at = Index(x, y);
    const uint8_t* occupant = occupants_ + at;
    const uint8_t* layer5 = layer5_ + static_cast<size_t>(y >> 1) * static_cast<size_t>(half_width_);
    for (int32_t i = 0; i < n; ++i)
      if (cells_.Blocks(layer5[(x + i) >> 1], occupant[i], at + static_cast<size_t>(i))) return true;
    return false;
  }
  // n cells of column x from row y, all on the grid.
  bool ColumnBlocked(int32_t x, int32_t y, int32_t n) const {
    for (int32_t i = 0; i < n; ++i)
      if (Blocks(x, y + i)) return true;
    return false;
  }
  bool Blocks(int32_t x, int32_t y) const {
    const size_t at = Index(x, y);
    return cells_.Blocks(
        layer5_[static_cast<size_t>(y >> 1) * static_cast<size_t>(half_width_) + static_cast<size_t>(x >> 1)],
        occupants_[at], at);
  }
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }

  bool FlatFits(uint8_t d, int32_t x, int32_t y) const {
    auto blocks = [&](int32_t cx, int32_t cy) {
      if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return true;  // a wall
      return Blocks(cx, cy);
    };
    const int32_t x1 = x + w_ - 1, y1 = y + h_ - 1;
    if (d == 1 || d == 5 || d == 8)
      for (int32_t cx = x; cx <= x1; ++cx)
        if (blocks(cx, y1)) return false;
    if (d == 2 || d == 6 || d == 7)
      for (int32_t cx = x; cx <= x1; ++cx)
        if (blocks(cx, y)) return false;
    if (d == 3 || d == 5 || d == 6)
      for (int32_t cy = y; cy <= y1; ++cy)
        if (blocks(x, cy)) return false;
    if (d == 4 || d == 7 || d == 8)
      for (int32_t cy = y; cy <= y1; ++cy)
        if (blocks(x1, cy)) return false;
    return true;
  }

  CellRule cells_;
  const uint8_t* layer5_;     // per half-tile cell
  const uint8_t* occupants_;  // per fine cell
  int32_t width_, height_, half_width_;
  int32_t w_, h_;
  bool transparent_, flat_;
  int32_t min_x_, min_y_, max_x_, max_y_;
};

// A walker bound to another view answers for itself.
class WalkerStepRule {
 public:
  explicit WalkerStepRule(clsCharacters& walker) : walker_(walker) {}
  template <uint8_t D>
  bool Fits(int32_t cx, int32_t cy, int32_t, int32_t, size_t) const {
    return walker_.CheckThereByDirection(D, cx, cy);
  }

 private:
  clsCharacters& walker_;
};

}  // namespace velna::path_search
