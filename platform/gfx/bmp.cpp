#include "platform/gfx/bmp.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/bmp_header_write.h"
#include "platform/gfx/bmp_rle.h"

namespace velna::gfx {
namespace {

// Little-endian fields; bytes past the end of a file cut short read as 0, the way the
// readers that allow it want them (the strict ones check sizes before they read).
struct Fields {
  std::span<const uint8_t> f;
  uint8_t Byte(size_t at) const { return at < f.size() ? f[at] : uint8_t{0}; }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(Byte(at) | (Byte(at + 1) << 8)); }
  uint32_t U32(size_t at) const {
    return uint32_t{Byte(at)} | (uint32_t{Byte(at + 1)} << 8) | (uint32_t{Byte(at + 2)} << 16) |
           (uint32_t{Byte(at + 3)} << 24);
  }
};

constexpr size_t kFileHeader = 14;
constexpr uint32_t kOldestHeader = 12;  // width, height, planes and depth in 16 bits each

// File header, information header and, up to 8 bits per pixel, the colour table; sets
// `table_end` to the first byte after the table as declared. `zero_fill`: a file cut short
// reads as if the missing bytes were 0; otherwise everything read must be there.
BmpError ParseHeaders(std::span<const uint8_t> f, BmpInfo& info, size_t& table_end, bool zero_fill) {
  info = BmpInfo{};
  if (f.size() < 2 || f[0] != 'B' || f[1] != 'M') return BmpError::NotBitmap;
  if (!zero_fill && f.size() < kFileHeader + 4) return BmpError::NotBitmap;
  const Fields r{f};
  const uint32_t header = r.U32(14);
  const bool oldest = header == kOldestHeader;
  info.header_size = header;
  info.data_offset = r.U32(10);
  if (oldest) {
    if (!zero_fill && f.size() < kFileHeader + kOldestHeader) return BmpError::Damaged;
    info.bit_count = r.U16(24);
    info.compression = kBmpRgb;
  } else {
    info.bit_count = r.U16(28);
    info.compression = r.U32(30);
    if (header < 40) return BmpError::Damaged;
    if (!zero_fill && (f.size() < kFileHeader + 40 || header > f.size() - kFileHeader)) return BmpError::Damaged;
  }
  const uint16_t bits = info.bit_count;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return BmpError::Unsupported;
  if (oldest && (bits == 16 || bits == 32)) return BmpError::Unsupported;
  table_end = kFileHeader + header;
  if (bits <= 8) {
    const uint32_t max_colors = 1u << bits;
    const size_t entry = oldest ? 3 : 4;
    uint64_t declared = max_colors;
    if (!oldest) {
      if (const uint32_t used = r.U32(46); used != 0) declared = used;
    } else if (info.data_offset > table_end) {
      // The oldest header has no count: a table cut short shows in where the data start.
      declared = std::min<uint64_t>(max_colors, (info.data_offset - table_end) / entry);
    }
    // A longer table than the depth can index: its first entries are the colours.
    const auto read = static_cast<uint32_t>(std::min<uint64_t>(declared, max_colors));
    if (!zero_fill && table_end + size_t{read} * entry > f.size()) return BmpError::Damaged;
    info.colors_used = read;
    for (uint32_t i = 0; i < read; ++i) {
      const size_t at = table_end + size_t{i} * entry;
      info.colors[i] = {r.Byte(at + 2), r.Byte(at + 1), r.Byte(at), 0};
    }
    table_end += static_cast<size_t>(declared) * entry;
  }
  return BmpError::None;
}

bool CompressionFits(uint32_t compression, uint16_t bits) {
  switch (compression) {
    case kBmpRgb: return true;
    case kBmpRle8: return bits == 8;
    case kBmpRle4: return bits == 4;
    case kBmpBitFields: return bits == 16 || bits == 32;
    default: return false;
  }
}

// Size, compression, masks and where the pixel data start.
BmpError ParseLayout(std::span<const uint8_t> f, BmpInfo& info, bool zero_fill) {
  size_t table_at = 0;
  if (BmpError err = ParseHeaders(f, info, table_at, zero_fill); err != BmpError::None) return err;
  const Fields r{f};
  const bool oldest = info.header_size == kOldestHeader;
  const int32_t width = oldest ? int32_t{r.U16(18)} : static_cast<int32_t>(r.U32(18));
  const int32_t height = oldest ? int32_t{r.U16(20)} : static_cast<int32_t>(r.U32(22));
  const uint16_t bits = info.bit_count;
  const bool rle = info.compression == kBmpRle8 || info.compression == kBmpRle4;
  if (!CompressionFits(info.compression, bits)) return BmpError::Damaged;
  if (width < 1 || height == 0) return BmpError::Damaged;
  if (width > kMaxSurfaceSide || height < -kMaxSurfaceSide || height > kMaxSurfaceSide) return BmpError::TooLarge;
  if (rle && height < 0) return BmpError::Damaged;  // run-length pictures are stored bottom up
  info.width = width;
  info.top_down = height < 0;
  info.height = height < 0 ? -height : height;
  info.stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;

  if (info.compression == kBmpBitFields) {
    if (!zero_fill && kFileHeader + 40 + 12 > f.size()) return BmpError::Damaged;
    for (int i = 0; i < 3; ++i) info.masks[i] = r.U32(kFileHeader + 40 + static_cast<size_t>(i) * 4);
    if (info.header_size == 40) table_at += 12;
  } else if (bits == 16) {
    info.masks[0] = 0x7C00, info.masks[1] = 0x03E0, info.masks[2] = 0x001F;
  } else if (bits == 32) {
    info.masks[0] = 0xFF0000, info.masks[1] = 0xFF00, info.masks[2] = 0xFF;
  }
  // Some writers leave the offset 0: the data then follow the headers and the table.
  if (info.data_offset == 0) info.data_offset = static_cast<uint32_t>(std::min<size_t>(table_at, UINT32_MAX));
  if (info.data_offset < kFileHeader + info.header_size) return BmpError::Damaged;
  if (rle) {
    // The stream ends at the file's end, or earlier where the data size field says.
    const size_t present = f.size() > info.data_offset ? f.size() - info.data_offset : 0;
    info.size_field = r.U32(34);
    info.data_size = info.size_field != 0 ? std::min<size_t>(info.size_field, present) : present;
  } else {
    info.data_size = info.stride * static_cast<size_t>(info.height);
  }
  return BmpError::None;
}

}  // namespace

BmpError ParseBmpColors(std::span<const uint8_t> f, BmpInfo& info) {
  size_t table_end = 0;
  return ParseHeaders(f, info, table_end, true);
}

BmpError ParseBmpLayout(std::span<const uint8_t> f, BmpInfo& info) { return ParseLayout(f, info, false); }

BmpError ParseBmp(std::span<const uint8_t> f, BmpInfo& info) {
  if (BmpError err = ParseLayout(f, info, false); err != BmpError::None) return err;
  if (uint64_t{info.data_offset} + uint64_t{info.data_size} > f.size()) return BmpError::Damaged;
  return BmpError::None;
}

BmpError ReadBmp8(std::span<const uint8_t> file, Bmp8& out, PictureBudget* budget) {
  out = Bmp8{};
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') return BmpError::NotBitmap;
  // The depth is judged before the rest, so any picture of another depth, and a file cut
  // before its depth (which then reads as 0), reads as such.
  const Fields r{file};
  if (r.U16(r.U32(14) == kOldestHeader ? 24 : 28) != 8) return BmpError::Unsupported;
  BmpInfo info;
  if (const BmpError err = ParseLayout(file, info, true); err != BmpError::None)
    return err == BmpError::TooLarge ? err : BmpError::Damaged;
  const bool rle = info.compression == kBmpRle8;
  if (info.compression != kBmpRgb && !rle) return BmpError::Damaged;
  const uint64_t bytes = SurfaceBytes(info.width, info.height, PixelFormat::Indexed8);
  if (bytes > kMaxSurfaceBytes) return BmpError::TooLarge;
  PictureCharge charge;
  if (budget && !budget->Charge(bytes, charge)) return BmpError::OverBudget;
  const size_t w = static_cast<size_t>(info.width);
  std::vector<uint8_t> pixels(w * static_cast<size_t>(info.height), 0);
  if (rle) {
    // Read whole as the file reader gave it: a stream cut short is refused, not guessed at.
    const bool whole =
        info.data_offset < file.size() &&
        DecodeRle(file.subspan(info.data_offset, info.data_size), 8, info.width, info.height,
                  [&](int32_t x, int32_t row, uint8_t index) { pixels[static_cast<size_t>(row) * w + static_cast<size_t>(x)] = index; });
    if (!whole) return BmpError::Damaged;
  } else {
    for (int32_t i = 0; i < info.height; ++i) {
      // Rows, or parts of rows, past the end of the file stay 0.
      const uint64_t from = uint64_t{info.data_offset} + uint64_t{static_cast<uint32_t>(i)} * info.stride;
      if (from >= file.size()) break;
      const size_t n = std::min<size_t>(w, file.size() - static_cast<size_t>(from));
      const int32_t row = info.top_down ? info.height - 1 - i : i;
      std::memcpy(pixels.data() + static_cast<size_t>(row) * w, file.data() + from, n);
    }
  }
  out.width = info.width;
  out.height = info.height;
  out.colors = info.colors;
  out.bottom_up = std::move(pixels);
  out.charge = std::move(charge);
  return BmpError::None;
}

std::vector<uint8_t> WriteBmp8(int32_t width, int32_t height, std::span<const uint8_t> bottom_up,
                               const PaletteEntries& colors) {
  const size_t w = width > 0 ? static_cast<size_t>(width) : 0;
  const size_t h = height > 0 ? static_cast<size_t>(height) : 0;
  const size_t stride = (w + 3) & ~size_t{3};
  const size_t data = stride * h;
  std::vector<uint8_t> out(1078 + data, 0);
  WriteBmpHeaders(out, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 8, 1078, static_cast<uint32_t>(data));
  for (size_t i = 0; i < 256; ++i) {
    out[54 + i * 4] = colors[i].blue;
    out[55 + i * 4] = colors[i].green;
    out[56 + i * 4] = colors[i].red;
  }
  for (size_t y = 0; y < h && (y + 1) * w <= bottom_up.size(); ++y)
    std::memcpy(out.data() + 1078 + y * stride, bottom_up.data() + y * w, w);
  return out;
}

std::string_view BmpErrorText(BmpError error) {
  switch (error) {
    case BmpError::None: return "";
    case BmpError::NotBitmap: return "it is no BMP picture";
    case BmpError::Damaged: return "the picture is damaged: its sizes or its data do not fit the file";
    case BmpError::Unsupported: return "its bit depth or compression is not one a picture may have";
    case BmpError::TooLarge: return "the picture is larger than a surface can hold";
    case BmpError::OverBudget: return "the pictures loaded already fill the memory pictures may take";
  }
  return "";
}

}  // namespace velna::gfx
