/*
 * Answers whether a rectangle is free of key pixels from a table of running counts. Follow reads
 * each pixel once to build it, and Covers only reads the table, so Follow must run again after the
 * surface changes.
 */
#include "platform/gfx/see_through.h"

#include "platform/gfx/surface.h"

namespace velna::gfx {

void SeeThrough::Follow(const std::shared_ptr<const Surface>& surface) {
  if (!surface) {
    followed_.reset();
    counts_.clear();
    width_ = height_ = 0;
    return;
  }
  // A surface gone and another made where it was is not the one followed: the weak pointer
  // has expired.
  if (!followed_.expired() && followed_.lock() == surface && version_ == surface->Version()) return;
  followed_ = surface;
  version_ = surface->Version();
  width_ = surface->Width();
  height_ = surface->Height();
  const size_t stride = static_cast<size_t>(width_) + 1;
  counts_.assign(stride * (static_cast<size_t>(height_) + 1), 0);
  const auto key = surface->ColorKey();
  for (int32_t y = 0; y < height_; ++y) {
    uint32_t row = 0;
    for (int32_t x = 0; x < width_; ++x) {
      // Without a key nothing is counted, so each non-empty rectangle inside the surface is
      // covered.
      if (key && surface->GetPixel(x, y) == *key) ++row;
      counts_[(static_cast<size_t>(y) + 1) * stride + static_cast<size_t>(x) + 1] =
          counts_[static_cast<size_t>(y) * stride + static_cast<size_t>(x) + 1] + row;
    }
  }
}

bool SeeThrough::Covers(const Rect& r) const {
  if (counts_.empty() || r.right <= r.left || r.bottom <= r.top) return false;
  if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_) return false;
  const size_t stride = static_cast<size_t>(width_) + 1;
  auto at = [&](int32_t x, int32_t y) { return counts_[static_cast<size_t>(y) * stride + static_cast<size_t>(x)]; };
  // The corner above and left was subtracted twice, so it is added back. With one key pixel at (2,
  // 1), the rectangle 1,1 to 3,2 gives 1 - 0 - 0 + 0, not covered.
  return at(r.right, r.bottom) - at(r.left, r.bottom) - at(r.right, r.top) + at(r.left, r.top) == 0;
}

}  // namespace velna::gfx
