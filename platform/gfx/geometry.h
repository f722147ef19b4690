#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velna::gfx {

// A position in whole pixels: the nearest, halves to the even neighbour (the default rounding).
inline int32_t RoundToPixel(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// A rectangle in pixels; right and bottom are exclusive.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  // The platform reads an all-zero rectangle as "the whole surface".
  bool IsAllZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  bool operator==(const Rect&) const = default;
};

inline Rect Intersect(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

struct Size {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const Size&) const = default;
};

}  // namespace velna::gfx
