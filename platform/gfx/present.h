#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace velna::gfx {

// Converts a surface to 0x00RRGGBB pixels for a backend: an 8-bit surface through the
// palette (flags ignored), a 32-bit one copied. `dst` holds Height() rows of `dst_pitch`
// pixels (at least Width()).
void PresentTo32(const Surface& src, const PaletteEntries& palette, uint32_t* dst, size_t dst_pitch);
// The same for `count` rows from row `first` on (clipped to the surface); `dst` is where
// row `first` goes.
void PresentRowsTo32(const Surface& src, const PaletteEntries& palette, int32_t first, int32_t count, uint32_t* dst,
                     size_t dst_pitch);

}  // namespace velna::gfx
