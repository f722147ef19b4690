#pragma once
#include <cstdint>

#include "platform/gfx/surface.h"

namespace velna::gfx {

// Lines and box outlines in a raw pixel value with a pen `width` pixels wide (0 counts as
// 1), centred on the geometric line; everything outside the surface is dropped. As with a
// GDI pen, a line leaves out its end point and a box covers x1..x2-1, y1..y2-1.
void DrawLine(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t raw, int32_t width);
void DrawBox(Surface& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t raw, int32_t width);

}  // namespace velna::gfx
