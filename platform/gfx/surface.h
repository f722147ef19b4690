#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/opaque_runs.h"
#include "platform/gfx/palette.h"
#include "platform/gfx/picture_budget.h"

namespace velna::gfx {

// Indexed8: one palette index a pixel. Rgb32: one uint32_t a pixel, 0x00RRGGBB.
enum class PixelFormat : uint8_t { Indexed8, Rgb32 };

constexpr int BytesPerPixel(PixelFormat f) { return f == PixelFormat::Indexed8 ? 1 : 4; }

// The program's own fixed buffers: the only surfaces made without a charge to its picture
// budget. Each is as large as the screen or a window on it, whatever a game's files say;
// every other surface is charged when it is made (MakeSurface).
enum class FixedBuffer : uint8_t {
  ScreenPage,    // the primary surface and the pages it flips with
  BackBuffer,    // the runtime's back buffer, where each frame is composed
  ShownFrame,    // a frame the runtime's window shows over the game (its message box)
  WindowPixels,  // a window's own pixels: a platform message box, an editor picture box
};

// Why a surface was not made.
enum class SurfaceRefusal : uint8_t {
  None,
  TooLarge,    // a side not 1..kMaxSurfaceSide, or memory past kMaxSurfaceBytes
  OverBudget,  // the program's picture budget has no room for it
};

class Surface;
std::shared_ptr<Surface> MakeSurface(int32_t width, int32_t height, PixelFormat format, PictureBudget& budget,
                                     SurfaceRefusal* why);
std::shared_ptr<Surface> MakeFixedBuffer(FixedBuffer which, int32_t width, int32_t height, PixelFormat format);
std::shared_ptr<Surface> MakeSurfaceBeside(const Surface& owner, int32_t width, int32_t height, PixelFormat format);

// A software surface: pixel memory, a source colour key, an attached palette and, for a
// flipping primary, the attached back buffer. Rows are `Pitch()` bytes apart (the row
// length rounded up to 4 bytes), so code that walks the memory must honour the pitch.
//
// Made only by MakeSurface (charged) and MakeFixedBuffer, and never copied, so no surface
// escapes the budget.
class Surface {
 public:
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  PixelFormat Format() const { return format_; }
  size_t Pitch() const { return pitch_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  // Raw pixel memory, Height() rows of Pitch() bytes. The writable forms count as a change.
  uint8_t* Row(int32_t y) {
    Changed();
    return pixels_.data() + static_cast<size_t>(y) * pitch_;
  }
  const uint8_t* Row(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
  std::span<uint8_t> Bytes() {
    Changed();
    return pixels_;
  }
  std::span<const uint8_t> Bytes() const { return pixels_; }

  // Raw pixel values (an index or 0x00RRGGBB). Outside the surface: reads 0, writes nothing.
  uint32_t GetPixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, uint32_t raw);

  // Source colour key: pixels of this raw value are skipped by keyed blits from here.
  void SetColorKey(std::optional<uint32_t> key) {
    Changed();
    color_key_ = key;
  }
  std::optional<uint32_t> ColorKey() const { return color_key_; }

  void SetPalette(std::shared_ptr<Palette> palette) {
    Changed();
    palette_ = std::move(palette);
  }
  const std::shared_ptr<Palette>& GetPalette() const { return palette_; }

  void SetAttached(std::shared_ptr<Surface> back) {
    Changed();
    attached_ = std::move(back);
  }
  const std::shared_ptr<Surface>& GetAttached() const { return attached_; }

  // Exchanges the pixel memory with the attached back buffer (a page flip).
  bool Flip();

  // A count shared by the surfaces of one owner, moved on by every write access to any of
  // them (a read through a writable accessor counts too), so the owner can tell that none
  // of its pictures changed without looking at their pixels. Null: not counted.
  void CountChangesIn(std::shared_ptr<uint64_t> changes) {
    changes_ = std::move(changes);
    Changed();
  }
  const std::shared_ptr<uint64_t>& ChangeCount() const { return changes_; }

  // Moved on by every write access: the same version means the same pixels and key.
  uint64_t Version() const { return version_; }

  // The runs a keyed blit from here copies, for these pixels and `key`; null until they
  // are worth keeping (see OpaqueRunsSlot).
  const OpaqueRuns* KeyedRuns(uint32_t key) const { return runs_.For(*this, key, version_); }

  // Its share of the program's picture budget, held while it lives; empty for a fixed buffer.
  uint64_t ChargedBytes() const { return charge_.Bytes(); }
  const PictureCharge& Charge() const { return charge_; }

 private:
  friend std::shared_ptr<Surface> MakeSurface(int32_t, int32_t, PixelFormat, PictureBudget&, SurfaceRefusal*);
  friend std::shared_ptr<Surface> MakeFixedBuffer(FixedBuffer, int32_t, int32_t, PixelFormat);
  friend std::shared_ptr<Surface> MakeSurfaceBeside(const Surface&, int32_t, int32_t, PixelFormat);
  friend std::shared_ptr<Surface> CopySurface(const Surface&);
  // Width and height 1 or more, checked by the makers.
  Surface(int32_t width, int32_t height, PixelFormat format, PictureCharge charge);

  void Changed() {
    ++version_;
    if (changes_) ++*changes_;
  }

  int32_t width_;
  int32_t height_;
  PixelFormat format_;
  size_t pitch_;
  std::vector<uint8_t> pixels_;
  std::optional<uint32_t> color_key_;
  std::shared_ptr<Palette> palette_;
  std::shared_ptr<Surface> attached_;
  std::shared_ptr<uint64_t> changes_;
  uint64_t version_ = 0;  // moved on by every write access, as changes_ is
  OpaqueRunsSlot runs_;
  PictureCharge charge_;
};

// Largest side and pixel memory a surface may have; larger requests fail like a platform
// out of memory, so no one picture or size from a file can exhaust memory. What all the
// pictures of a program hold together is bounded by its PictureBudget.
inline constexpr int32_t kMaxSurfaceSide = 16384;
inline constexpr uint64_t kMaxSurfaceBytes = uint64_t{256} << 20;

// The pixel memory a surface of that size takes (rows padded to 4 bytes).
constexpr uint64_t SurfaceBytes(int32_t width, int32_t height, PixelFormat format) {
  if (width < 1 || height < 1) return 0;
  return ((uint64_t(width) * uint64_t(BytesPerPixel(format)) + 3) & ~uint64_t{3}) * uint64_t(height);
}

// A new blank (zeroed) surface charged to `budget` before its memory is taken, holding the
// charge while it lives; null when a side is not 1..kMaxSurfaceSide, the memory would pass
// kMaxSurfaceBytes or the budget has no room (`why`, when given, says which).
std::shared_ptr<Surface> MakeSurface(int32_t width, int32_t height, PixelFormat format, PictureBudget& budget,
                                     SurfaceRefusal* why = nullptr);

// One of the program's fixed buffers, blank and uncharged; null past a surface's bounds.
std::shared_ptr<Surface> MakeFixedBuffer(FixedBuffer which, int32_t width, int32_t height, PixelFormat format);

// A blank surface kept beside `owner` (a copy of some of its pixels): charged beside its
// charge (PictureCharge::ChargeBeside). Beside a fixed buffer it is charged to nothing and
// may be no larger. Null when refused.
std::shared_ptr<Surface> MakeSurfaceBeside(const Surface& owner, int32_t width, int32_t height, PixelFormat format);

// A copy of `from`'s pixels, key and palette, made beside it (MakeSurfaceBeside).
std::shared_ptr<Surface> CopySurface(const Surface& from);

// The colour a raw pixel value shows: the palette's entry for an index, the unpacked colour
// for 0x00RRGGBB. Returned as an RGB long.
uint32_t RawToRgb(PixelFormat format, const PaletteEntries& palette, uint32_t raw);
// The raw value for an RGB long: the nearest palette index (see NearestIndex), or 0x00RRGGBB.
uint32_t RgbToRaw(PixelFormat format, const PaletteEntries& palette, uint32_t rgb);

}  // namespace velna::gfx
