#include "engine/layer5/light_map.h"

#include <algorithm>

namespace velna {
namespace {

int16_t Sat16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

}  // namespace

void LightMap::Reset(int32_t width, int32_t height, int16_t level) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), level);
}

void LightMap::ApplyLight(int32_t cx, int32_t cy, int32_t r) {
  // The loops run over the part of each square and ring that lies on the map: a large
  // radius costs no more than the map holds. Within one light every cell is reached once,
  // so the order of the cells does not change the result.
  const int32_t x0 = std::max(cx - r + 1, 0), x1 = std::min(cx + r - 1, width_ - 1);
  const int32_t y0 = std::max(cy - r + 1, 0), y1 = std::min(cy + r - 1, height_ - 1);
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) DrawLightSpan(x, y, 6);
  for (int32_t k = 1; k <= 5; ++k) DrawLightCircle(r - 1 + k, cx, cy, static_cast<int16_t>(6 - k));
  for (int32_t j = 0; j <= 4; ++j) {
    const int32_t d = r + j;
    const auto base = static_cast<int16_t>(100 + 10 * j);
    DrawLightSpan(cx - d, cy - d, base);
    DrawLightSpan(cx + d, cy - d, static_cast<int16_t>(base + 1));
    DrawLightSpan(cx - d, cy + d, static_cast<int16_t>(base + 2));
    DrawLightSpan(cx + d, cy + d, static_cast<int16_t>(base + 3));
  }
}

void LightMap::DrawLightCircle(int32_t R, int32_t CX, int32_t CY, int16_t V) {
  const int32_t x0 = std::max(CX - R + 1, 0), x1 = std::min(CX + R - 1, width_ - 1);
  for (int32_t x = x0; x <= x1; ++x) {
    DrawLightSpan(x, CY + R, V);
    DrawLightSpan(x, CY - R, V);
  }
  const int32_t y0 = std::max(CY - R + 1, 0), y1 = std::min(CY + R - 1, height_ - 1);
  for (int32_t y = y0; y <= y1; ++y) {
    DrawLightSpan(CX - R, y, V);
    DrawLightSpan(CX + R, y, V);
  }
}

void LightMap::DrawLightSpan(int32_t X, int32_t Y, int16_t V) {
  if (!Contains(X, Y)) return;
  int16_t& cell = cells_[static_cast<size_t>(Y) * static_cast<size_t>(width_) + static_cast<size_t>(X)];
  const int32_t cur = cell;
  int32_t next;
  if (cur == 0) {
    next = V;
  } else if (cur < 100 && V >= 100) {
    next = LightLevelOf(V) >= 5 ? 800 : V - 10 * cur;
  } else if (cur >= 100 && V < 100) {
    next = V + LightLevelOf(static_cast<int16_t>(cur));
  } else if (cur < 100) {
    next = cur + V;
  } else {
    next = LightLevelOf(V) + LightLevelOf(static_cast<int16_t>(cur));
  }
  // Heaps of lights drive the sums far past every piece: they stay fully lit.
  cell = Sat16(next);
}

int16_t LightMap::LightLevelOf(int16_t V) {
  const int32_t t = (V - 100) / 10;
  switch (t) {
    case 0: return 5;
    case 1: return 4;
    case 2: return 3;
    case 3: return 2;
    case 4: return 1;
    default: return static_cast<int16_t>(t);
  }
}

bool LightMap::PieceOf(int16_t value, int32_t& column, int32_t& row) {
  if (value >= 0 && value <= 5) {
    column = 5 - value;
    row = 0;
    return true;
  }
  if (value >= 100 && value <= 153) {
    const int32_t j = (value - 100) / 10, s = (value - 100) % 10;
    if (s <= 3) {
      column = j;
      row = s + 1;
      return true;
    }
  }
  return false;
}

}  // namespace velna
