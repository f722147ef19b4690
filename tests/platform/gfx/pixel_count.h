#pragma once
#include <cstdint>

#include "platform/gfx/surface.h"

namespace velna::testsupport {

// How many pixels of the surface hold the raw value v.
inline int CountPixels(const gfx::Surface& s, uint32_t v) {
  int n = 0;
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x) n += s.GetPixel(x, y) == v;
  return n;
}

// How many pixels differ from v.
inline int CountOtherPixels(const gfx::Surface& s, uint32_t v) {
  return s.Width() * s.Height() - CountPixels(s, v);
}

}  // namespace velna::testsupport
