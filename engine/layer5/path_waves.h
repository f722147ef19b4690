#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/layer5/path_word.h"

// The breadth-first waves of a path search over the fine grid (path_search.cpp).
namespace velna::path_search {

using PathCells = std::vector<std::pair<int32_t, int32_t>>;

// The cells one search has reached and those it can never enter, one bit a cell, over
// the view's table. Columns are passed as bit numbers, column + 1.
class PathBits {
 public:
  PathBits(std::vector<PathWord>& words, int32_t width, int32_t height)
      : per_row_(static_cast<size_t>(width / 64 + 1)), rows_(height) {
    const size_t needed = per_row_ * static_cast<size_t>(height);
    if (words.size() < needed) words.resize(needed);
    words_ = words.data();
  }

  // Only the rows of the box are ever read: a search clears them first.
  void ClearRows(int32_t y0, int32_t y1) {
    if (y0 > y1) return;
    std::fill(Row(y0), Row(y1 + 1), PathWord{});
  }

  PathWord* Row(int32_t y) const { return words_ + static_cast<size_t>(y) * per_row_; }
  size_t PerRow() const { return per_row_; }
  // The rows above and below a row, null off the grid.
  PathWord* Above(PathWord* row, int32_t y) const { return y > 0 ? row - per_row_ : nullptr; }
  PathWord* Below(PathWord* row, int32_t y) const {
    return y + 1 < rows_ ? row + per_row_ : nullptr;
  }

  struct Three {
    unsigned Reached, Refused;
  };
  // Bits b .. b + 2 of a row.
  static Three Around(const PathWord* row, int32_t b) {
    const int32_t s = b & 63;
    const PathWord* w = row + (b >> 6);
    uint64_t reached = w->Reached >> s, refused = w->Refused >> s;
    if (s > 61) {
      reached |= w[1].Reached << (64 - s);
      refused |= w[1].Refused << (64 - s);
    }
    return {static_cast<unsigned>(reached & 7), static_cast<unsigned>(refused & 7)};
  }
  bool Test(int32_t y, int32_t b, uint64_t PathWord::*field) const {
    return ((Row(y)[b >> 6].*field >> (b & 63)) & 1) != 0;
  }
  void Set(int32_t y, int32_t b, uint64_t PathWord::*field) { Set(Row(y), b, field); }
  static void Set(PathWord* row, int32_t b, uint64_t PathWord::*field) {
    row[b >> 6].*field |= uint64_t{1} << (b & 63);
  }
  // The direction back from a cell just reached (its bits start clear).
  static void SetBack(PathWord* row, int32_t b, uint8_t back) {
    PathWord& w = row[b >> 6];
    const uint64_t bit = uint64_t{1} << (b & 63);
    for (unsigned k = 0; k < 4; ++k)
      if ((back >> k) & 1) w.Back[k] |= bit;
  }
  uint8_t Back(int32_t y, int32_t b) const {
    const PathWord& w = Row(y)[b >> 6];
    unsigned v = 0;
    for (unsigned k = 0; k < 4; ++k) v |= static_cast<unsigned>((w.Back[k] >> (b & 63)) & 1) << k;
    return static_cast<uint8_t>(v);
  }

 private:
  PathWord* words_ = nullptr;
  size_t per_row_;
  int32_t rows_;
};

struct PathBox {
  int32_t MinX, MinY, MaxX, MaxY;
};

// Neighbourhood bits of a cell (the rows above, at and below it, three columns each, low
// bit left) in the search's neighbour order: south, north, west, east, south-west,
// north-west, north-east, south-east.
inline constexpr std::array<uint8_t, 512> kNeighbourOrder = [] {
  std::array<uint8_t, 512> order{};
  for (unsigned i = 0; i < 512; ++i) {
    const unsigned above = i & 7, at = (i >> 3) & 7, below = (i >> 6) & 7;
    const unsigned bits[8] = {(below >> 1) & 1, (above >> 1) & 1, at & 1, (at >> 2) & 1,
                              below & 1, above & 1, (above >> 2) & 1, (below >> 2) & 1};
    unsigned v = 0;
    for (unsigned k = 0; k < 8; ++k) v |= bits[k] << k;
    order[i] = static_cast<uint8_t>(v);
  }
  return order;
}();

struct WaveEnd {
  bool Found = false;
  uint8_t LastDirection = 0;  // the last step asked (0: none), from (LastX, LastY)
  int32_t LastX = 0, LastY = 0;
};

// A direction as a type, so that each neighbour's step test is built for its direction.
template <uint8_t D>
inline constexpr std::integral_constant<uint8_t, D> kDirection{};

// The waves of one search from the frontier holding the start. Every cell reached carries
// the direction back to where it came from. With final_refusals a
// step refused once is refused from every side (the rule allows it), and its cell is not
// asked about again. Everything the waves read is passed by value and the whole loop is
// built as one function (flatten), so that it works from registers.
template <class StepRule>
[[gnu::flatten]] WaveEnd RunWaves(const int32_t width, const PathBox box, const int32_t tx,
                                  const int32_t ty, PathCells& frontier, PathCells& next,
                                  PathBits bits, const StepRule rule, const bool final_refusals,
                                  const int16_t MaxLoop) {
  WaveEnd end;
  const size_t w = static_cast<size_t>(width);
  // Tries the neighbours of (cx, cy) in the search's order; true as soon as one of them is
  // the target. A neighbour is tried when it lies in the box and has not been reached: all
  // eight are read first, as trying one changes only that cell.
  auto neighbours = [&](const int32_t cx, const int32_t cy) {
    const size_t at = static_cast<size_t>(cy) * w + static_cast<size_t>(cx);
    PathWord* const row = bits.Row(cy);
    PathWord *up, *down;
    unsigned reached = 0, refused = 0;
    if (cx > box.MinX && cx < box.MaxX && cy > box.MinY && cy < box.MaxY) {
      up = row - bits.PerRow();
      down = row + bits.PerRow();
      const auto a = PathBits::Around(up, cx), m = PathBits::Around(row, cx),
                 b = PathBits::Around(down, cx);
      reached = kNeighbourOrder[a.Reached | m.Reached << 3 | b.Reached << 6];
      refused = kNeighbourOrder[a.Refused | m.Refused << 3 | b.Refused << 6];
    } else {
      up = bits.Above(row, cy);
      down = bits.Below(row, cy);
      static constexpr int32_t kDx[8] = {0, 0, -1, 1, -1, -1, 1, 1};
      static constexpr int32_t kDy[8] = {1, -1, 0, 0, 1, -1, -1, 1};
      for (unsigned k = 0; k < 8; ++k) {
        const int32_t x = cx + kDx[k], y = cy + kDy[k];
        if (x < box.MinX || x > box.MaxX || y < box.MinY || y > box.MaxY) {
          reached |= 1u << k;  // never tried
          continue;
        }
        reached |= static_cast<unsigned>(bits.Test(y, x + 1, &PathWord::Reached)) << k;
        refused |= static_cast<unsigned>(bits.Test(y, x + 1, &PathWord::Refused)) << k;
      }
    }
    const unsigned tried = ~reached & 0xFFu;
    if (tried == 0) return false;
    // The last neighbour tried is the last step the walker is asked about, whatever the
    // answer (a cell refused for good is asked again).
    end.LastDirection = static_cast<uint8_t>(32 - __builtin_clz(tried));
    end.LastX = cx;
    end.LastY = cy;
    const unsigned open = tried & ~refused;

    // Tries the step in direction D to the neighbour (x, y), grid index i, bit row r; true
    // when that is the target, which makes it the last step asked. A cell that the step
    // cannot enter is not reached: another frontier cell may still reach it, unless
    // refusals are final.
    auto ExpandPathCell = [&](auto direction, int32_t x, int32_t y, uint8_t back, size_t i,
                              PathWord* r) {
      constexpr uint8_t D = decltype(direction)::value;
      if (!rule.template Fits<D>(cx, cy, x, y, i)) {
        if (final_refusals) PathBits::Set(r, x + 1, &PathWord::Refused);
        return false;
      }
      next.push_back({x, y});
      PathBits::Set(r, x + 1, &PathWord::Reached);
      PathBits::SetBack(r, x + 1, back);
      if (x != tx || y != ty) return false;
      end = {true, D, cx, cy};
      return true;
    };
    // Direction, neighbour, back direction.
    return ((open & 1) && ExpandPathCell(kDirection<1>, cx, cy + 1, 2, at + w, down)) ||
           ((open & 2) && ExpandPathCell(kDirection<2>, cx, cy - 1, 1, at - w, up)) ||
           ((open & 4) && ExpandPathCell(kDirection<3>, cx - 1, cy, 4, at - 1, row)) ||
           ((open & 8) && ExpandPathCell(kDirection<4>, cx + 1, cy, 3, at + 1, row)) ||
           ((open & 16) && ExpandPathCell(kDirection<5>, cx - 1, cy + 1, 7, at + w - 1, down)) ||
           ((open & 32) && ExpandPathCell(kDirection<6>, cx - 1, cy - 1, 8, at - w - 1, up)) ||
           ((open & 64) && ExpandPathCell(kDirection<7>, cx + 1, cy - 1, 5, at - w + 1, up)) ||
           ((open & 128) && ExpandPathCell(kDirection<8>, cx + 1, cy + 1, 6, at + w + 1, down));
  };

  int32_t waves = 0;
  for (;;) {
    next.clear();
    for (const auto& [cx, cy] : frontier)
      if (neighbours(cx, cy)) return end;
    if (next.empty()) return end;
    std::swap(frontier, next);
    ++waves;
    if (MaxLoop >= 1 && waves > MaxLoop) return end;
  }
}

}  // namespace velna::path_search
