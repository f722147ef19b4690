#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velna {

// The night's light map: one cell per drawn tile. 0 .. 5 are shade levels (0 darkest);
// 100 + 10 j + s is corner piece s (0 upper left, 1 upper right, 2 lower left, 3 lower
// right) of shade column j; every other value is fully lit.
class LightMap {
 public:
  // A new map has one dark cell.
  LightMap() : cells_(1, 0), width_(1), height_(1) {}

  // width x height cells, every one `level`.
  void Reset(int32_t width, int32_t height, int16_t level);
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  int16_t At(int32_t x, int32_t y) const {
    return cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }

  // A light of radius r tiles around cell (cx, cy): a square of full light, five rings of
  // falling light, corner pieces at the rings' corners. Cells off the map are skipped.
  void ApplyLight(int32_t cx, int32_t cy, int32_t r);
  // Adds V on the ring at distance R around (CX, CY), its four corner cells left out.
  void DrawLightCircle(int32_t R, int32_t CX, int32_t CY, int16_t V);
  // Combines V into one cell; cells off the map are ignored.
  void DrawLightSpan(int32_t X, int32_t Y, int16_t V);
  // The shade level of a corner value.
  static int16_t LightLevelOf(int16_t V);
  // The shade-sheet piece (column, row of the sheet block) a value is drawn with; false
  // for a fully lit cell.
  static bool PieceOf(int16_t value, int32_t& column, int32_t& row);

 private:
  std::vector<int16_t> cells_;
  int32_t width_;
  int32_t height_;
};

}  // namespace velna
