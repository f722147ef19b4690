/*
 * Copies a rectangle of raw pixels out of a surface into a BitmapBits buffer and back again, row
 * by row. Columns counts bytes, not pixels, and is also the distance between rows in the buffer.
 */
#include <algorithm>
#include <cstring>

#include "engine/directdraw/cls_direct_draw.h"

namespace velna {
namespace {

gfx::Rect BitsRect(const gfx::Surface& s, gfx::Rect r) {
  // A right edge of 0 selects the whole surface, whatever the other three sides hold.
  if (r.right == 0) return s.Bounds();
  return gfx::Intersect(r, s.Bounds());
}

}  // namespace

void clsDirectDraw::GetSurfaceBits(BitmapBits& Bits, gfx::Rect rectangle) {
  // Without a surface, or with nothing of the rectangle on it, the caller gets an empty buffer,
  // not its old contents.
  if (!Surface_) {
    Bits.Resize(0, 0);
    return;
  }
  const gfx::Rect r = BitsRect(*Surface_, rectangle);
  if (r.Empty()) {
    Bits.Resize(0, 0);
    return;
  }
  const int32_t bpp = gfx::BytesPerPixel(Surface_->Format());
  Bits.Resize(r.Width() * bpp, r.Height());
  for (int32_t y = 0; y < r.Height(); ++y)
    std::memcpy(Bits.Bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(Bits.Columns), Surface_->Row(r.top + y) + static_cast<size_t>(r.left) * bpp,
                static_cast<size_t>(Bits.Columns));
}

void clsDirectDraw::ApplyBitmapBits(const BitmapBits& Bits, gfx::Rect rectangle) {
  if (!Surface_) return;
  const gfx::Rect r = BitsRect(*Surface_, rectangle);
  if (r.Empty() || Bits.Columns <= 0) return;
  const int32_t bpp = gfx::BytesPerPixel(Surface_->Format());
  const int32_t columns = std::min(Bits.Columns, r.Width() * bpp);
  // Counts the whole rows really held: 1000 bytes at 300 a row give 3, even if Rows says 4.
  const int32_t stored = static_cast<int32_t>(std::min<size_t>(Bits.Bytes.size() / static_cast<size_t>(Bits.Columns), INT32_MAX));
  const int32_t rows = std::min({Bits.Rows, r.Height(), stored});
  for (int32_t y = 0; y < rows; ++y)
    std::memcpy(Surface_->Row(r.top + y) + static_cast<size_t>(r.left) * bpp, Bits.Bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(Bits.Columns),
                static_cast<size_t>(columns));
}

}  // namespace velna
