#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"

namespace velna::gfx {

// Windows BMP files, read from memory with every size checked against the bytes present.
enum class BmpError {
  None,
  NotBitmap,    // no "BM", or a header too short to be one
  Damaged,      // truncated, compressed where not allowed, sizes that do not fit
  Unsupported,  // a bit depth or compression this reader does not take
};

struct BmpInfo {
  int32_t width = 0;
  int32_t height = 0;        // always positive
  bool top_down = false;     // the file's height field was negative
  uint16_t bit_count = 0;
  uint32_t compression = 0;  // 0 none, 3 bit fields
  uint32_t data_offset = 0;  // pixel data from the file's start
  size_t stride = 0;         // bytes per stored row, padded to 4
  uint32_t colors_used = 0;  // colour-table entries present (0 when none)
  PaletteEntries colors{};   // colour table; entries past colors_used are black
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue masks of 16- and 32-bit pictures
};

// The headers and colour table. Checks that the pixel data the headers promise lies within
// the file. Takes 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or with bit fields.
BmpError ParseBmp(std::span<const uint8_t> file, BmpInfo& info);

// The headers and colour table alone, for readers that want only the colours: the pixel
// data, their size and their compression are not looked at, and bytes past the end of a
// file cut short read as 0 (a cut colour table gives black entries). Fills bit_count (also
// when refusing the file), compression, colors_used and colors.
BmpError ParseBmpColors(std::span<const uint8_t> file, BmpInfo& info);

// An 8-bit picture as stored: palette indexes, `width` bytes a row, bottom row first.
struct Bmp8 {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bottom_up;  // width * height bytes
  PaletteEntries colors{};
};

// Reads an uncompressed 8-bit picture (padded rows, data offset, short colour tables and
// top-down files honoured). NotBitmap without "BM"; Unsupported when the depth field (its
// bytes past the end of a short file read as 0) is not 8; else Damaged as ParseBmp.
BmpError ReadBmp8(std::span<const uint8_t> file, Bmp8& out);

// An uncompressed 8-bit file: 1078-byte header with 256 colours, rows bottom first, padded.
std::vector<uint8_t> WriteBmp8(int32_t width, int32_t height, std::span<const uint8_t> bottom_up,
                               const PaletteEntries& colors);

// Decodes any supported BMP into a new surface of `format`. For Indexed8, colours are
// matched to `reference` (the display palette): an index whose colour equals the
// reference's entry of the same index keeps it, other colours take NearestIndex. For
// Rgb32 every pixel becomes its 0x00RRGGBB colour. Null when the file is refused.
std::shared_ptr<Surface> DecodeBmpSurface(std::span<const uint8_t> file, PixelFormat format,
                                          const PaletteEntries& reference);

}  // namespace velna::gfx
