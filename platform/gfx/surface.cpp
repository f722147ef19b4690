/*
 * Makes surfaces and reads, writes, flips and copies their pixels. The makers check the size
 * first, then settle the budget charge, and only then construct, so a refused request takes no
 * pixel memory. The charge moves into the surface and lives as long as it does.
 */
#include "platform/gfx/surface.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/color.h"

namespace velna::gfx {

// The initialisers depend on member order: pitch_ needs width_, and pixels_ needs pitch_ and
// height_. An indexed surface 5 pixels wide gets a pitch of (5 + 3) & ~3 = 8.
Surface::Surface(int32_t width, int32_t height, PixelFormat format, PictureCharge charge)
    : width_(width),
      height_(height),
      format_(format),
      pitch_((static_cast<size_t>(width_) * BytesPerPixel(format) + 3) & ~size_t{3}),
      pixels_(pitch_ * static_cast<size_t>(height_), 0),
      charge_(std::move(charge)) {}

uint32_t Surface::GetPixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  if (format_ == PixelFormat::Indexed8) return Row(y)[x];
  uint32_t v;
  std::memcpy(&v, Row(y) + static_cast<size_t>(x) * 4, 4);
  return v;
}

void Surface::SetPixel(int32_t x, int32_t y, uint32_t raw) {
  // Returns before the writable Row call, so a write outside the surface does not move the version
  // on.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (format_ == PixelFormat::Indexed8) {
    Row(y)[x] = static_cast<uint8_t>(raw);
  } else {
    std::memcpy(Row(y) + static_cast<size_t>(x) * 4, &raw, 4);
  }
}

bool Surface::Flip() {
  // Only the byte counts are compared; the sides and formats are not.
  if (!attached_ || attached_->pixels_.size() != pixels_.size()) return false;
  // Both surfaces get new pixels, so both versions must move or results cached by version would go
  // stale.
  Changed();
  attached_->Changed();
  // Swaps the buffers without copying pixels. A row pointer taken earlier now points into the
  // other surface's memory; key and palette stay where they were.
  pixels_.swap(attached_->pixels_);
  return true;
}

namespace {

bool WithinSurfaceBounds(int32_t width, int32_t height, PixelFormat format) {
  return width >= 1 && height >= 1 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide &&
         SurfaceBytes(width, height, format) <= kMaxSurfaceBytes;
}

}  // namespace

std::shared_ptr<Surface> MakeSurface(int32_t width, int32_t height, PixelFormat format, PictureBudget& budget,
                                     SurfaceRefusal* why) {
  if (why) *why = SurfaceRefusal::None;
  if (!WithinSurfaceBounds(width, height, format)) {
    if (why) *why = SurfaceRefusal::TooLarge;
    return nullptr;
  }
  PictureCharge charge;
  if (!budget.Charge(SurfaceBytes(width, height, format), charge)) {
    if (why) *why = SurfaceRefusal::OverBudget;
    return nullptr;
  }
  // The constructor is private, so make_shared could not reach it; this friend calls new itself.
  return std::shared_ptr<Surface>(new Surface(width, height, format, std::move(charge)));
}

std::shared_ptr<Surface> MakeFixedBuffer(FixedBuffer, int32_t width, int32_t height, PixelFormat format) {
  if (!WithinSurfaceBounds(width, height, format)) return nullptr;
  return std::shared_ptr<Surface>(new Surface(width, height, format, PictureCharge()));
}

std::shared_ptr<Surface> MakeSurfaceBeside(const Surface& owner, int32_t width, int32_t height, PixelFormat format) {
  if (!WithinSurfaceBounds(width, height, format)) return nullptr;
  PictureCharge charge;
  // No charged bytes means a fixed buffer or a surface made beside one. The new surface then stays
  // uncharged, so its size is held to the owner's: beside 640x480 Rgb32 (1228800 bytes), an
  // indexed 640x480 (307200) passes.
  if (owner.Charge().Bytes() > 0) {
    if (!owner.Charge().ChargeBeside(SurfaceBytes(width, height, format), charge)) return nullptr;
  } else if (SurfaceBytes(width, height, format) > SurfaceBytes(owner.Width(), owner.Height(), owner.Format())) {
    return nullptr;
  }
  return std::shared_ptr<Surface>(new Surface(width, height, format, std::move(charge)));
}

std::shared_ptr<Surface> CopySurface(const Surface& from) {
  std::shared_ptr<Surface> copy = MakeSurfaceBeside(from, from.Width(), from.Height(), from.Format());
  if (!copy) return nullptr;
  // Same size and format give the same pitch, so the buffers match byte for byte. The palette
  // object is shared, not duplicated, and the attached surface and change counter are not carried
  // over.
  std::copy(from.pixels_.begin(), from.pixels_.end(), copy->pixels_.begin());
  copy->color_key_ = from.color_key_;
  copy->palette_ = from.palette_;
  return copy;
}

uint32_t RawToRgb(PixelFormat format, const PaletteEntries& palette, uint32_t raw) {
  if (format == PixelFormat::Rgb32) return Pixel32ToRgb(raw);
  // The mask keeps the index within 256 entries: 0x1FF reads entry 255.
  const PaletteEntry& e = palette[raw & 0xFF];
  return MakeRgb(e.red, e.green, e.blue);
}

uint32_t RgbToRaw(PixelFormat format, const PaletteEntries& palette, uint32_t rgb) {
  if (format == PixelFormat::Rgb32) return RgbToPixel32(rgb);
  return NearestIndex(palette, RgbRed(rgb), RgbGreen(rgb), RgbBlue(rgb));
}

}  // namespace velna::gfx
