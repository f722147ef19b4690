#include "engine/layer5/base_tiles_cache.h"

#include <cstring>

namespace velna {
namespace {

void CopyArea(gfx::Surface& to, const gfx::Surface& from, int32_t width, int32_t height) {
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(gfx::BytesPerPixel(from.Format()));
  for (int32_t y = 0; y < height; ++y) std::memcpy(to.Row(y), from.Row(y), bytes);
}

}  // namespace

bool BaseTilesCache::Restore(gfx::Surface& target, const Inputs& in) const {
  if (!pixels_ || !in.target || !in.sheet || &target != in.target.get()) return false;
  // An expired pointer never equals a live one: a surface made where a dropped one was is
  // another surface.
  if (target_.lock() != in.target || sheet_.lock() != in.sheet || sheet_version_ != in.sheet->Version()) return false;
  if (pixels_->Width() != in.width || pixels_->Height() != in.height || places_ != in.places) return false;
  if (target.Format() != pixels_->Format() || target.Width() < in.width || target.Height() < in.height) return false;
  CopyArea(target, *pixels_, in.width, in.height);
  return true;
}

void BaseTilesCache::Keep(Inputs in) {
  const bool keepable = in.target && in.sheet && in.width > 0 && in.height > 0 &&
                        in.target->Width() >= in.width && in.target->Height() >= in.height;
  if (!keepable) return Forget();
  const gfx::Surface& target = *in.target;
  // A view that scrolls keeps a drawing every frame: the same memory serves.
  if (!pixels_ || pixels_->Width() != in.width || pixels_->Height() != in.height || pixels_->Format() != target.Format())
    pixels_ = gfx::MakeSurfaceBeside(target, in.width, in.height, target.Format());
  // No room beside the target: the area is drawn tile by tile.
  if (!pixels_) return Forget();
  CopyArea(*pixels_, target, in.width, in.height);
  target_ = in.target;
  sheet_ = in.sheet;
  sheet_version_ = in.sheet->Version();
  places_ = std::move(in.places);
}

void BaseTilesCache::Forget() {
  pixels_.reset();
  target_.reset();
  sheet_.reset();
  places_.clear();
}

}  // namespace velna
