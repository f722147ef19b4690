#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/geometry.h"

namespace velna::gfx {

class Surface;

// Where a keyed blit of a whole surface lets what lies under it show: counts of its key
// pixels over every rectangle from its upper-left corner, so whether a rectangle is wholly
// covered takes four lookups. Kept for one surface and rebuilt when its pixels or key change.
class SeeThrough {
 public:
  // Follows `surface` (null: none); rebuilds the counts when it is another surface or its
  // pixels or key changed since.
  void Follow(const std::shared_ptr<const Surface>& surface);
  // Whether the followed surface, blitted keyed at (0, 0), covers every pixel of `r`.
  bool Covers(const Rect& r) const;

 private:
  std::weak_ptr<const Surface> followed_;
  uint64_t version_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> counts_;  // (width_ + 1) x (height_ + 1): key pixels above and left
};

}  // namespace velna::gfx
