#pragma once
#include <cstdint>

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"

namespace velna::gfx {

// Every operation here clips against both surfaces (and the optional clip rectangle): it
// draws the part that fits, never reads outside the source nor writes outside the
// destination. An all-zero rectangle means the whole surface; any other empty rectangle
// draws nothing. Source and destination may be one surface. Surfaces of different pixel
// formats do not blit (false). The result is false when the call was refused, true
// otherwise (also when clipping left nothing to draw).

// Copies src_rect of src to (dx, dy) without stretching; keyed skips the source's key.
bool BltFast(Surface& dst, int32_t dx, int32_t dy, const Surface& src, Rect src_rect, bool keyed);

// Copies src_rect of src into dst_rect, stretching (nearest pixel).
bool Blt(Surface& dst, Rect dst_rect, const Surface& src, Rect src_rect, bool keyed,
         const Rect* clip = nullptr);

// Mirrors the rectangle top to bottom in place.
void MirrorVertical(Surface& s, Rect rect);

// Fills the rectangle with a raw pixel value.
void ColorFill(Surface& s, Rect rect, uint32_t raw, const Rect* clip = nullptr);

}  // namespace velna::gfx
