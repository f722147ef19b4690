#include "platform/gfx/bmp.h"

#include <cstring>

namespace velna::gfx {
namespace {

uint16_t U16(std::span<const uint8_t> f, size_t at) { return static_cast<uint16_t>(f[at] | (f[at + 1] << 8)); }
uint32_t U32(std::span<const uint8_t> f, size_t at) {
  return uint32_t{f[at]} | (uint32_t{f[at + 1]} << 8) | (uint32_t{f[at + 2]} << 16) | (uint32_t{f[at + 3]} << 24);
}
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kFileHeader = 14;
constexpr uint32_t kRgb = 0, kBitFields = 3;

}  // namespace

namespace {

// File header, information header and, up to 8 bits per pixel, the colour table; sets
// `table_end` to the first byte after the table.
BmpError ParseHeaders(std::span<const uint8_t> f, BmpInfo& info, size_t& table_end) {
  info = BmpInfo{};
  if (f.size() < kFileHeader + 4 || f[0] != 'B' || f[1] != 'M') return BmpError::NotBitmap;
  const uint32_t header = U32(f, 14);
  if (header < 40) return header == 12 ? BmpError::Unsupported : BmpError::Damaged;
  if (f.size() < kFileHeader + 40 || header > f.size() - kFileHeader) return BmpError::Damaged;
  info.bit_count = U16(f, 28);
  info.compression = U32(f, 30);
  info.data_offset = U32(f, 10);
  const uint16_t bits = info.bit_count;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return BmpError::Unsupported;
  table_end = kFileHeader + header;
  if (bits <= 8) {
    const uint32_t max_colors = 1u << bits;
    uint32_t used = U32(f, 46);
    if (used == 0) used = max_colors;
    if (used > max_colors) return BmpError::Damaged;
    if (table_end + size_t{used} * 4 > f.size()) return BmpError::Damaged;
    info.colors_used = used;
    for (uint32_t i = 0; i < used; ++i) {
      size_t at = table_end + size_t{i} * 4;
      info.colors[i] = {f[at + 2], f[at + 1], f[at], 0};
    }
    table_end += size_t{used} * 4;
  }
  return BmpError::None;
}

}  // namespace

BmpError ParseBmpColors(std::span<const uint8_t> f, BmpInfo& info) {
  info = BmpInfo{};
  if (f.size() < 2 || f[0] != 'B' || f[1] != 'M') return BmpError::NotBitmap;
  // Only the colours are wanted, so a file cut short is read as the record files are:
  // every byte past its end is 0.
  auto at = [&](size_t i) -> uint32_t { return i < f.size() ? f[i] : 0u; };
  auto u16 = [&](size_t i) { return static_cast<uint16_t>(at(i) | (at(i + 1) << 8)); };
  auto u32 = [&](size_t i) { return at(i) | (at(i + 1) << 8) | (at(i + 2) << 16) | (at(i + 3) << 24); };
  info.bit_count = u16(28);
  info.compression = u32(30);
  info.data_offset = u32(10);
  const uint32_t header = u32(14);
  if (header < 40) return header == 12 ? BmpError::Unsupported : BmpError::Damaged;
  const uint16_t bits = info.bit_count;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return BmpError::Unsupported;
  if (bits <= 8) {
    const uint32_t max_colors = 1u << bits;
    uint32_t used = u32(46);
    if (used == 0) used = max_colors;
    if (used > max_colors) return BmpError::Damaged;
    info.colors_used = used;
    const size_t table = kFileHeader + size_t{header};
    for (uint32_t i = 0; i < used; ++i) {
      const size_t e = table + size_t{i} * 4;
      info.colors[i] = {static_cast<uint8_t>(at(e + 2)), static_cast<uint8_t>(at(e + 1)),
                        static_cast<uint8_t>(at(e)), 0};
    }
  }
  return BmpError::None;
}

BmpError ParseBmp(std::span<const uint8_t> f, BmpInfo& info) {
  size_t table_at = 0;
  if (BmpError err = ParseHeaders(f, info, table_at); err != BmpError::None) return err;
  const uint32_t header = U32(f, 14);
  const int32_t width = static_cast<int32_t>(U32(f, 18));
  const int32_t height = static_cast<int32_t>(U32(f, 22));
  const uint16_t bits = info.bit_count;
  if (info.compression != kRgb && !(info.compression == kBitFields && (bits == 16 || bits == 32)))
    return BmpError::Damaged;
  if (width < 1 || width > kMaxSurfaceSide || height == 0 || height < -kMaxSurfaceSide || height > kMaxSurfaceSide)
    return BmpError::Damaged;
  info.width = width;
  info.top_down = height < 0;
  info.height = height < 0 ? -height : height;
  info.stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;

  if (bits > 8 && info.compression == kBitFields) {
    if (kFileHeader + 40 + 12 > f.size()) return BmpError::Damaged;
    for (int i = 0; i < 3; ++i) info.masks[i] = U32(f, kFileHeader + 40 + static_cast<size_t>(i) * 4);
    if (header == 40) table_at += 12;
  } else if (bits == 16) {
    info.masks[0] = 0x7C00, info.masks[1] = 0x03E0, info.masks[2] = 0x001F;
  } else if (bits == 32) {
    info.masks[0] = 0xFF0000, info.masks[1] = 0xFF00, info.masks[2] = 0xFF;
  }
  // Some writers leave the offset 0: the data then follow the headers and the table.
  if (info.data_offset == 0) info.data_offset = static_cast<uint32_t>(table_at);
  if (info.data_offset < kFileHeader + 40) return BmpError::Damaged;
  const uint64_t need = uint64_t{info.data_offset} + uint64_t{info.stride} * static_cast<uint64_t>(info.height);
  if (need > f.size()) return BmpError::Damaged;
  return BmpError::None;
}

BmpError ReadBmp8(std::span<const uint8_t> file, Bmp8& out) {
  out = Bmp8{};
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') return BmpError::NotBitmap;
  // The depth field is judged before the rest, its bytes past a short file's end as 0, so
  // any picture of another depth, and a file cut before its depth, reads as such.
  const uint8_t depth_low = file.size() > 28 ? file[28] : 0, depth_high = file.size() > 29 ? file[29] : 0;
  if (depth_low != 8 || depth_high != 0) return BmpError::Unsupported;
  BmpInfo info;
  if (ParseBmp(file, info) != BmpError::None) return BmpError::Damaged;
  if (info.compression != kRgb) return BmpError::Damaged;
  out.width = info.width;
  out.height = info.height;
  out.colors = info.colors;
  const size_t w = static_cast<size_t>(info.width);
  out.bottom_up.resize(w * static_cast<size_t>(info.height));
  for (int32_t i = 0; i < info.height; ++i) {
    const size_t from = info.data_offset + static_cast<size_t>(i) * info.stride;
    const int32_t row = info.top_down ? info.height - 1 - i : i;
    std::memcpy(out.bottom_up.data() + static_cast<size_t>(row) * w, file.data() + from, w);
  }
  return BmpError::None;
}

std::vector<uint8_t> WriteBmp8(int32_t width, int32_t height, std::span<const uint8_t> bottom_up,
                               const PaletteEntries& colors) {
  const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  const size_t h = height > 0 ? static_cast<size_t>(height) : 0;
  const size_t stride = (w + 3) & ~size_t{3};
  const size_t data = stride * h;
  std::vector<uint8_t> out(1078 + data, 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(out.size()));
  Put32(out, 10, 1078);
  Put32(out, 14, 40);
  Put32(out, 18, static_cast<uint32_t>(w));
  Put32(out, 22, static_cast<uint32_t>(h));
  Put16(out, 26, 1);
  Put16(out, 28, 8);
  Put32(out, 34, static_cast<uint32_t>(data));
  for (size_t i = 0; i < 256; ++i) {
    out[54 + i * 4] = colors[i].blue;
    out[55 + i * 4] = colors[i].green;
    out[56 + i * 4] = colors[i].red;
  }
  for (size_t y = 0; y < h && (y + 1) * w <= bottom_up.size(); ++y)
    std::memcpy(out.data() + 1078 + y * stride, bottom_up.data() + y * w, w);
  return out;
}

}  // namespace velna::gfx
