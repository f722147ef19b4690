#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/surface.h"

namespace velna {

// The base tiles (layers 1 and 2A) of a composed area as last drawn, so a frame whose view
// and tiles did not move is given them back in one copy instead of tile by tile. Only
// drawings that depend on nothing else are kept: opaque layer-1 tiles, no background.
class BaseTilesCache {
 public:
  // Everything the drawing of the area depends on.
  struct Inputs {
    std::shared_ptr<const gfx::Surface> target;  // the surface drawn into
    std::shared_ptr<const gfx::Surface> sheet;   // the tile sheet drawn from
    int32_t width = 0;   // pixels drawn from the upper-left corner
    int32_t height = 0;
    std::vector<int32_t> places;  // per tile: the area's geometry, the tiles and their sheet places
  };

  // Copies the kept drawing into `target` when `in` is what it was drawn from.
  bool Restore(gfx::Surface& target, const Inputs& in) const;
  // Keeps what `in` drew into the target.
  void Keep(Inputs in);
  void Forget();

 private:
  // What the kept drawing came from; the surfaces are only watched, never held.
  std::weak_ptr<const gfx::Surface> target_;
  std::weak_ptr<const gfx::Surface> sheet_;
  uint64_t sheet_version_ = 0;
  std::vector<int32_t> places_;
  std::shared_ptr<gfx::Surface> pixels_;  // the drawing, width x height, charged beside the target
};

}  // namespace velna
