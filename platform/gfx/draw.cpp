#include "platform/gfx/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gfx/blit.h"

namespace velna::gfx {
namespace {

int32_t Sat(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void Band(Surface& s, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t raw) {
  Rect rect{Sat(l), Sat(t), Sat(r), Sat(b)};
  if (!rect.Empty()) ColorFill(s, rect, raw);
}

}  // namespace

void DrawLine(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t raw, int32_t width) {
  // A pen wider than any surface draws the same as one just wider than it.
  const int64_t w = std::clamp<int64_t>(width, 1, 2 * int64_t{kMaxSurfaceSide} + 2);
  const int64_t lo = (w - 1) / 2;
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  if (dx == 0 && dy == 0) return;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const int64_t major_from = x_major ? x1 : y1;
  const int64_t steps = x_major ? std::llabs(dx) : std::llabs(dy);
  const int64_t dir = (x_major ? dx : dy) > 0 ? 1 : -1;
  // Only the steps whose pen square can touch the surface.
  const int64_t limit = x_major ? s.Width() : s.Height();
  int64_t first = 0, last = steps - 1;  // the end point is left out
  auto step_of = [&](int64_t coord) { return (coord - major_from) * dir; };
  if (dir > 0) {
    first = std::max<int64_t>(first, step_of(-w));
    last = std::min<int64_t>(last, step_of(limit + w));
  } else {
    first = std::max<int64_t>(first, step_of(limit + w));
    last = std::min<int64_t>(last, step_of(-w));
  }
  const long double slope = static_cast<long double>(x_major ? dy : dx) / static_cast<long double>(steps);
  for (int64_t i = first; i <= last; ++i) {
    int64_t major = major_from + i * dir;
    int64_t minor = (x_major ? y1 : x1) + std::llround(slope * static_cast<long double>(i));
    int64_t px = x_major ? major : minor, py = x_major ? minor : major;
    if (w == 1) {
      if (px >= 0 && py >= 0 && px < s.Width() && py < s.Height())
        s.SetPixel(static_cast<int32_t>(px), static_cast<int32_t>(py), raw);
    } else {
      Band(s, px - lo, py - lo, px - lo + w, py - lo + w, raw);
    }
  }
}

void DrawBox(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t raw, int32_t width) {
  int64_t l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  if (l == r || t == b) return;
  const int64_t w = std::max(width, 1);
  const int64_t lo = (w - 1) / 2;
  // Bands of the pen's width centred on the outline x = l, x = r - 1, y = t, y = b - 1.
  Band(s, l - lo, t - lo, r - lo + w - 1, t - lo + w, raw);
  Band(s, l - lo, b - 1 - lo, r - lo + w - 1, b - 1 - lo + w, raw);
  Band(s, l - lo, t - lo, l - lo + w, b - lo + w - 1, raw);
  Band(s, r - 1 - lo, t - lo, r - 1 - lo + w, b - lo + w - 1, raw);
}

}  // namespace velna::gfx
