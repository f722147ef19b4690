/*
 * Stores the header fields at their fixed offsets, low byte first. Fields it leaves alone,
 * compression among them, keep what `out` held, so the buffer must arrive zeroed and at its final
 * length, which becomes the file size.
 */
#include "platform/gfx/bmp_header_write.h"

#include <cstddef>

namespace velna::gfx {
namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void WriteBmpHeaders(std::vector<uint8_t>& out, uint32_t width, uint32_t height, uint16_t bits,
                     uint32_t pixels_at, uint32_t pixel_bytes) {
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  Put32(out, 10, pixels_at);
  Put32(out, 14, 40);
  Put32(out, 18, width);
  // A positive height means rows stored bottom up.
  Put32(out, 22, height);
  Put16(out, 26, 1);
  Put16(out, 28, bits);
  Put32(out, 34, pixel_bytes);
}

}  // namespace velna::gfx
