/*
 * Turns a BMP in memory into a surface. The headers are parsed twice: first without looking for
 * the pixel data, so that an oversized picture is refused as too large even when its file is cut
 * short, then with that check. Only then is the surface made and charged to the budget. Run-length
 * pictures go through DecodeRle; others are read row by row, with indexes translated through a
 * table built beforehand and true colours through from_rgb.
 */
#include <bit>
#include <unordered_map>

#include "platform/gfx/blit.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/bmp_rle.h"
#include "platform/gfx/color.h"

namespace velna::gfx {
namespace {

// A channel under a bit mask, scaled to 0..255.
uint8_t Channel(uint32_t v, uint32_t mask) {
  // A picture with no bits for this channel gets 0. It must leave here, since countr_zero(0) is 32
  // and a shift by 32 is undefined.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  const uint32_t value = (v & mask) >> shift;
  // Wide channels keep their top 8 bits: a 10-bit mask has max 1023, so 1023 >> 2 gives 255.
  if (max >= 255) return static_cast<uint8_t>(value >> (std::bit_width(max) - 8));
  // Narrow ones are stretched so that full scale reaches 255: in a 5-bit channel 31 gives 255 and
  // 16 gives 131.
  return static_cast<uint8_t>(value * 255 / max);
}

}  // namespace

std::shared_ptr<Surface> DecodeBmpSurface(std::span<const uint8_t> file, PixelFormat format,
                                          const PaletteEntries& reference, PictureBudget& budget, BmpError* error) {
  auto refuse = [&](BmpError why) -> std::shared_ptr<Surface> {
    if (error) *error = why;
    return nullptr;
  };
  if (error) *error = BmpError::None;
  BmpInfo info;
  // The size is judged before anything else: a few bytes may claim a picture of any size.
  if (BmpError err = ParseBmpLayout(file, info); err != BmpError::None) return refuse(err);
  if (SurfaceBytes(info.width, info.height, format) > kMaxSurfaceBytes) return refuse(BmpError::TooLarge);
  if (BmpError err = ParseBmp(file, info); err != BmpError::None) return refuse(err);
  SurfaceRefusal refused = SurfaceRefusal::None;
  auto surface = MakeSurface(info.width, info.height, format, budget, &refused);
  if (!surface) return refuse(refused == SurfaceRefusal::OverBudget ? BmpError::OverBudget : BmpError::TooLarge);
  const uint16_t bits = info.bit_count;

  // Indexed pictures: one translation per colour-table entry.
  uint32_t index_map[256] = {};
  if (bits <= 8) {
    // Runs past colors_used, since a pixel may hold an index the file's table lacks and the black
    // entries there need a translation too.
    for (size_t i = 0; i < 256; ++i) {
      const PaletteEntry& c = info.colors[i];
      if (format == PixelFormat::Rgb32)
        index_map[i] = Pack32(c.red, c.green, c.blue);
      else if (c.red == reference[i].red && c.green == reference[i].green && c.blue == reference[i].blue)
        index_map[i] = static_cast<uint32_t>(i);
      else
        index_map[i] = NearestIndex(reference, c.red, c.green, c.blue);
    }
  }
  std::unordered_map<uint32_t, uint8_t> nearest;  // 0x00RRGGBB -> index, for true colour to 8-bit
  auto from_rgb = [&](uint8_t r, uint8_t g, uint8_t b) -> uint32_t {
    if (format == PixelFormat::Rgb32) return Pack32(r, g, b);
    const uint32_t key = Pack32(r, g, b);
    auto it = nearest.find(key);
    if (it != nearest.end()) return it->second;
    uint8_t idx = NearestIndex(reference, r, g, b);
    nearest.emplace(key, idx);
    return idx;
  };

  if (info.compression == kBmpRle8 || info.compression == kBmpRle4) {
    // What the stream leaves out shows colour 0.
    ColorFill(*surface, {}, index_map[0]);
    Surface& s = *surface;
    const int32_t top = info.height - 1;
    // Stream rows count from the bottom, so row 0 of a 10-row picture lands on y = 9. DecodeRle
    // puts nothing outside the picture, and when it fails the partly drawn surface is dropped.
    const bool whole = DecodeRle(file.subspan(info.data_offset, info.data_size), bits, info.width, info.height,
                                 [&](int32_t x, int32_t row, uint8_t index) { s.SetPixel(x, top - row, index_map[index]); });
    return whole ? surface : refuse(BmpError::Damaged);
  }

  for (int32_t y = 0; y < info.height; ++y) {
    const int32_t stored = info.top_down ? y : info.height - 1 - y;
    const uint8_t* row = file.data() + info.data_offset + static_cast<size_t>(stored) * info.stride;
    for (int32_t x = 0; x < info.width; ++x) {
      uint32_t raw = 0;
      const size_t ux = static_cast<size_t>(x);
      switch (bits) {
        // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted by 5.
        case 1: raw = index_map[(row[ux >> 3] >> (7 - (ux & 7))) & 1]; break;
        // Even x takes the high half of the byte, odd x the low half.
        case 4: raw = index_map[(row[ux >> 1] >> ((ux & 1) ? 0 : 4)) & 0xF]; break;
        case 8: raw = index_map[row[ux]]; break;
        case 24: raw = from_rgb(row[ux * 3 + 2], row[ux * 3 + 1], row[ux * 3]); break;
        case 16: {
          uint32_t v = uint32_t{row[ux * 2]} | (uint32_t{row[ux * 2 + 1]} << 8);
          raw = from_rgb(Channel(v, info.masks[0]), Channel(v, info.masks[1]), Channel(v, info.masks[2]));
          break;
        }
        default: {
          const uint8_t* p = row + ux * 4;
          uint32_t v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
          raw = from_rgb(Channel(v, info.masks[0]), Channel(v, info.masks[1]), Channel(v, info.masks[2]));
        }
      }
      surface->SetPixel(x, y, raw);
    }
  }
  return surface;
}

}  // namespace velna::gfx
