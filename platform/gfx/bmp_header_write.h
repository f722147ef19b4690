#pragma once
#include <cstdint>
#include <vector>

namespace velna::gfx {

// Writes the file header and a 40-byte information header (one plane, no compression) at
// the start of `out`, which already holds the whole file: pixels begin at `pixels_at`.
void WriteBmpHeaders(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint16_t bits,
                     uint32_t pixels_at, uint32_t pixel_bytes);

}  // namespace velna::gfx
