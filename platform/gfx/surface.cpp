#include "platform/gfx/surface.h"

#include <cstring>

#include "platform/gfx/color.h"

namespace velna::gfx {

Surface::Surface(int32_t width, int32_t height, PixelFormat format)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      format_(format),
      pitch_((static_cast<size_t>(width_) * BytesPerPixel(format) + 3) & ~size_t{3}),
      pixels_(pitch_ * static_cast<size_t>(height_), 0) {}

uint32_t Surface::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (format_ == PixelFormat::Indexed8) return Row(y)[x];
  uint32_t v;
  std::memcpy(&v, Row(y) + static_cast<size_t>(x) * 4, 4);
  return v;
}

void Surface::SetPixel(int32_t x, int32_t y, uint32_t raw) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (format_ == PixelFormat::Indexed8) {
    Row(y)[x] = static_cast<uint8_t>(raw);
  } else {
    std::memcpy(Row(y) + static_cast<size_t>(x) * 4, &raw, 4);
  }
}

bool Surface::Flip() {
  if (!attached_ || attached_->pixels_.size() != pixels_.size()) return false;
  Changed();
  attached_->Changed();
  pixels_.swap(attached_->pixels_);
  return true;
}

std::shared_ptr<Surface> MakeSurface(int32_t width, int32_t height, PixelFormat format) {
  if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
  if (SurfaceBytes(width, height, format) > kMaxSurfaceBytes) return nullptr;
  return std::make_shared<Surface>(width, height, format);
}

uint32_t RawToRgb(PixelFormat format, const PaletteEntries& palette, uint32_t raw) {
  if (format == PixelFormat::Rgb32) return Pixel32ToRgb(raw);
  const PaletteEntry& e = palette[raw & 0xFF];
  return MakeRgb(e.red, e.green, e.blue);
}

uint32_t RgbToRaw(PixelFormat format, const PaletteEntries& palette, uint32_t rgb) {
  if (format == PixelFormat::Rgb32) return RgbToPixel32(rgb);
  return NearestIndex(palette, RgbRed(rgb), RgbGreen(rgb), RgbBlue(rgb));
}

}  // namespace velna::gfx
