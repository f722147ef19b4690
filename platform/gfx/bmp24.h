#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace velna::gfx {

// The whole surface as an uncompressed 24-bit BMP file: 54-byte header, no colour table,
// rows bottom first and padded to 4 bytes. An 8-bit surface is written in the colours its
// indexes have in `palette`; a 32-bit one as it is.
std::vector<uint8_t> WriteBmp24(const Surface& s, const PaletteEntries& palette);

}  // namespace velna::gfx
