#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/gfx/geometry.h"

namespace velna::gfx {

class Surface;

// Keyed blits narrower than this copy pixel by pixel and never ask for runs: measured, a
// sprite's 64-pixel rows copy faster that way even where a row is one run.
constexpr int64_t kNarrowestRunsBlit = 128;

// The pixels a keyed blit copies from a surface, as runs of non-key pixels row by row, so
// wide rows of few runs (a skin's frame, a blank strip) are copied a run at a time instead
// of pixel by pixel. Rows of many short runs (noise, dithered sprites) keep the pixel loop.
class OpaqueRuns {
 public:
  struct Run {
    int32_t begin;
    int32_t end;  // one past the last non-key pixel
  };

  OpaqueRuns(const Surface& surface, uint32_t key);

  uint32_t Key() const { return key_; }
  // Runs of row y, left to right.
  std::span<const Run> Row(int32_t y) const {
    return {runs_.data() + row_first_[static_cast<size_t>(y)], runs_.data() + row_first_[static_cast<size_t>(y) + 1]};
  }
  // The smallest rectangle holding every non-key pixel of `within` (a rectangle inside the
  // surface); empty when there is none. Answers are kept: the same sprite frames are asked
  // about every frame.
  Rect Bounds(const Rect& within) const;
  // Whether copying row y's runs within a blit `width` pixels wide costs less than the
  // pixel loop does, judged by the row's count of runs and non-key pixels.
  bool CheaperThanPixels(int32_t y, int64_t width) const { return width >= shortest_blit_[static_cast<size_t>(y)]; }

 private:
  uint32_t key_;
  std::vector<Run> runs_;
  std::vector<uint32_t> row_first_;
  std::vector<int64_t> shortest_blit_;  // per row: the narrowest blit the runs win in
  mutable std::vector<std::pair<Rect, Rect>> bounds_;  // asked, answer; sorted by what was asked
};

// A surface's runs for its current pixels and key, kept between blits. Copying a surface
// copies none: the copy's pixels change on their own from then on.
class OpaqueRunsSlot {
 public:
  OpaqueRunsSlot() = default;
  OpaqueRunsSlot(const OpaqueRunsSlot&) {}
  OpaqueRunsSlot& operator=(const OpaqueRunsSlot&) {
    Forget();
    return *this;
  }

  // The runs for `key` at pixel version `version`. Built at the second use of the same
  // pixels: a picture redrawn before every blit never pays for them. Null: none (yet).
  const OpaqueRuns* For(const Surface& surface, uint32_t key, uint64_t version) const;

 private:
  void Forget() const {
    runs_.reset();
    seen_version_ = 0;
    seen_ = false;
  }
  mutable std::unique_ptr<const OpaqueRuns> runs_;
  mutable uint64_t runs_version_ = 0;
  mutable uint64_t seen_version_ = 0;
  mutable bool seen_ = false;
};

// The smallest rectangle holding every pixel a keyed blit of `within` from `surface` would
// copy (all of it, cut to the surface, when the surface has no key); empty when none.
Rect OpaqueBounds(const Surface& surface, const Rect& within);

}  // namespace velna::gfx
