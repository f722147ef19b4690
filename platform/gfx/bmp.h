#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gfx/palette.h"
#include "platform/gfx/picture_budget.h"
#include "platform/gfx/surface.h"

namespace velna::gfx {

// Windows BMP files, read from memory with every size checked against the bytes present.
enum class BmpError {
  None,
  NotBitmap,    // no "BM", or a header too short to be one
  Damaged,      // truncated, compressed where not allowed, sizes that do not fit
  Unsupported,  // a bit depth or compression this reader does not take
  TooLarge,     // the surface it would make passes kMaxSurfaceSide or kMaxSurfaceBytes
  OverBudget,   // the surface would take the program's pictures past their budget
};

// Why a picture was refused, in words for the log; "" for None.
std::string_view BmpErrorText(BmpError error);

// Compression field values.
inline constexpr uint32_t kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3;

struct BmpInfo {
  int32_t width = 0;
  int32_t height = 0;        // always positive
  bool top_down = false;     // the file's height field was negative
  uint16_t bit_count = 0;
  uint32_t compression = 0;  // kBmpRgb, kBmpRle8, kBmpRle4 or kBmpBitFields
  uint32_t header_size = 0;  // 12 for the oldest header (OS/2 1.x), else 40 or more
  uint32_t data_offset = 0;  // pixel data from the file's start
  size_t stride = 0;         // bytes per stored row, padded to 4
  size_t data_size = 0;      // bytes of pixel data: stride * height, or the run-length stream
  uint32_t size_field = 0;   // a run-length stream's size as its header gives it (0: to the file's end)
  uint32_t colors_used = 0;  // colour-table entries read (0 when none; at most 2^bit_count)
  PaletteEntries colors{};   // colour table; entries past colors_used are black
  uint32_t masks[3] = {0, 0, 0};  // red, green, blue masks of 16- and 32-bit pictures
};

// The headers and colour table. Checks that the pixel data the headers promise lies within
// the file. Takes 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, with bit fields or
// run-length encoded (8 and 4 bits, stored bottom up), and the oldest 12-byte header. A
// colour table longer than the depth allows gives its first entries.
BmpError ParseBmp(std::span<const uint8_t> file, BmpInfo& info);

// ParseBmp without the check that the pixel data are there: for a reader that judges the
// picture's size first.
BmpError ParseBmpLayout(std::span<const uint8_t> file, BmpInfo& info);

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
  PictureCharge charge;  // what the picture's 8-bit surface takes of the budget read against
};

// Reads an 8-bit picture, uncompressed (padded rows, data offset, short colour tables and
// top-down files honoured) or run-length encoded (pixels the stream leaves out are index 0).
// An uncompressed file shorter than its headers promise reads as if the missing bytes were 0,
// as record files do. NotBitmap without "BM"; Unsupported when the depth is not 8; Damaged
// for other compression, a size that the headers do not allow or a run-length stream that
// lies about its picture; TooLarge and OverBudget (with a `budget`, charged for the 8-bit
// surface of that size) before the pixels are allocated.
BmpError ReadBmp8(std::span<const uint8_t> file, Bmp8& out, PictureBudget* budget = nullptr);

// An uncompressed 8-bit file: 1078-byte header with 256 colours, rows bottom first, padded.
std::vector<uint8_t> WriteBmp8(int32_t width, int32_t height, std::span<const uint8_t> bottom_up,
                               const PaletteEntries& colors);

// Decodes any supported BMP into a new surface of `format`. For Indexed8, colours are
// matched to `reference` (the display palette): an index whose colour equals the
// reference's entry of the same index keeps it, other colours take NearestIndex. For
// Rgb32 every pixel becomes its 0x00RRGGBB colour. Pixels a run-length stream leaves out
// take colour 0. The surface is charged to `budget` and holds the charge. Null when the file
// is refused; `error` (when given) says why: TooLarge and OverBudget before anything is
// allocated, Damaged for a stream that lies about its picture.
std::shared_ptr<Surface> DecodeBmpSurface(std::span<const uint8_t> file, PixelFormat format,
                                          const PaletteEntries& reference, PictureBudget& budget,
                                          BmpError* error = nullptr);

}  // namespace velna::gfx
