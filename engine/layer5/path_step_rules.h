#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/fine_cell.h"

// The step tests a path search asks for each neighbour it tries (path_search.cpp).
namespace velna::path_search {

// Whether a fine cell stops the walker's step, as its own cell test judges it: a wall; an
// open wall unless it moves as a skill; another character's mark unless it ignores
// characters (a skill is stopped by its own marks too).
struct CellRule {
  explicit CellRule(const clsCharacters& walker)
      : self(walker.Index()), skill(walker.IamSkill()), ignore(walker.IgnoreChar()) {}
  bool Blocks(const FineCell& f) const {
    if ((f.Layer5 | f.Occupant) == 0) return false;  // the common free cell
    if (f.Layer5 == 1) return true;
    if (f.Layer5 == 2) return !skill;
    if (ignore) return false;
    const auto v = static_cast<int16_t>(f.Occupant - 1);
    return v >= 0 && (skill || v != self);
  }
  int16_t self;
  bool skill, ignore;
};

// The walker's own step test (CheckThereByDirection with every option off) read from the
// grid it stands on, without building a contact record: the body stays inside the map's
// margins; a transparent walker passes everything else; the leading edge of the box meets
// nothing that stops the walker.
class GridStepRule {
 public:
  GridStepRule(const clsCharacters& walker, const std::vector<FineCell>& grid, int32_t width,
               int32_t height)
      : cells_(walker),
        grid_(grid.data()),
        width_(width),
        height_(height),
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
        max_x_(width - 2 - w_),
        max_y_(height - 2 - h_),
        bottom_(static_cast<ptrdiff_t>(std::max(h_ - 1, 0)) * width) {}

  // Whether a step refused once is refused from every side for the whole search. It is
  // when the walker starts with its whole box free: each step then adds only free cells,
  // so every box reached is free, and a step to a place fits exactly when the box there
  // is free, from whichever side. A transparent walker only has to fit the margins.
  bool RefusalsAreFinal(int32_t x, int32_t y) const {
    if (transparent_) return true;
    if (flat_ || x < 0 || y < 0 || int64_t{x} + w_ > width_ || int64_t{y} + h_ > height_)
      return false;
    for (int32_t r = y; r < y + h_; ++r)
      for (int32_t c = x; c < x + w_; ++c)
        if (cells_.Blocks(Cell(c, r))) return false;
    return true;
  }

  // One step in direction D from (cx, cy) that puts the box at (x, y), grid index `at`.
  template <uint8_t D>
  bool Fits(int32_t, int32_t, int32_t x, int32_t y, size_t at) const {
    if (x < min_x_ || x > max_x_ || y < min_y_ || y > max_y_) return false;
    if (transparent_) return true;
    if (flat_) return FlatFits(D, x, y);
    return EdgeFree<D>(grid_ + at);
  }

 private:
  // Inside the margins every cell of the leading edge of the box lies on the grid.
  template <uint8_t D>
  bool EdgeFree(const FineCell* box) const {
    const size_t row = static_cast<size_t>(width_);
    if constexpr (D == 1 || D == 5 || D == 8)
      for (const FineCell *c = box + bottom_, *end = c + w_; c != end; ++c)
        if (cells_.Blocks(*c)) return false;
    if constexpr (D == 2 || D == 6 || D == 7)
      for (const FineCell *c = box, *end = c + w_; c != end; ++c)
        if (cells_.Blocks(*c)) return false;
    // A diagonal's column leaves out the corner its row has tested.
    constexpr bool kDiagonal = D >= 5;
    constexpr bool kTopRow = D == 6 || D == 7;
    const int32_t rows = kDiagonal ? h_ - 1 : h_;
    if constexpr (D == 3 || D == 5 || D == 6) {
      const FineCell* c = box + (kTopRow ? row : 0);
      for (int32_t i = 0; i < rows; ++i, c += row)
        if (cells_.Blocks(*c)) return false;
    }
    if constexpr (D == 4 || D == 7 || D == 8) {
      const FineCell* c = box + (w_ - 1) + (kTopRow ? row : 0);
      for (int32_t i = 0; i < rows; ++i, c += row)
        if (cells_.Blocks(*c)) return false;
    }
    return true;
  }

  const FineCell& Cell(int32_t x, int32_t y) const {
    return grid_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }

  bool FlatFits(uint8_t d, int32_t x, int32_t y) const {
    auto blocks = [&](int32_t cx, int32_t cy) {
      if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) return true;  // a wall
      return cells_.Blocks(Cell(cx, cy));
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
  const FineCell* grid_;
  int32_t width_, height_;
  int32_t w_, h_;
  bool transparent_, flat_;
  int32_t min_x_, min_y_, max_x_, max_y_;
  ptrdiff_t bottom_;  // from the box's first cell to the first of its last row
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
