#pragma once
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/gfx/geometry.h"
#include "platform/gfx/picture_budget.h"

namespace velna::gfx {

class Surface;

// Keyed blits narrower than this copy pixel by pixel and never ask for runs: measured, a
// sprite's 64-pixel rows copy faster that way even where a row is one run.
constexpr int64_t kNarrowestRunsBlit = 128;

// The pixels a keyed blit copies from a surface, as runs of non-key pixels row by row, so
// wide rows of few runs (a skin's frame, a blank strip) are copied a run at a time instead
// of pixel by pixel. Rows of many short runs (noise, dithered sprites) keep the pixel loop,
// and no runs are kept for them: a row keeps runs only where they can win, so the runs of a
// surface hold less than a tenth of its pixels' memory.
class OpaqueRuns {
 public:
  struct Run {
    int32_t begin;
    int32_t end;  // one past the last non-key pixel
  };

  OpaqueRuns(const Surface& surface, uint32_t key);

  uint32_t Key() const { return key_; }
  // Runs of row y, left to right; none for a row whose runs never win (see Kept).
  std::span<const Run> Row(int32_t y) const {
    return {runs_.data() + row_first_[static_cast<size_t>(y)], runs_.data() + row_first_[static_cast<size_t>(y) + 1]};
  }
  // Whether row y kept its runs: false where they never cost less than the pixel loop.
  bool Kept(int32_t y) const { return shortest_blit_[static_cast<size_t>(y)] != kNever; }
  // The smallest rectangle holding every non-key pixel of `within` (a rectangle inside
  // `surface`, the one these runs were taken from); empty when there is none. Answers are
  // kept: the same sprite frames are asked about every frame.
  Rect Bounds(const Surface& surface, const Rect& within) const;
  // The memory the runs and their row tables hold.
  uint64_t Bytes() const {
    return runs_.capacity() * sizeof(Run) + row_first_.capacity() * sizeof(uint32_t) +
           shortest_blit_.capacity() * sizeof(int64_t);
  }
  // Whether copying row y's runs within a blit `width` pixels wide costs less than the
  // pixel loop does, judged by the row's count of runs and non-key pixels.
  bool CheaperThanPixels(int32_t y, int64_t width) const { return width >= shortest_blit_[static_cast<size_t>(y)]; }

  static constexpr int64_t kNever = INT64_MAX;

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
  // pixels: a picture redrawn before every blit never pays for them. A surface that holds a
  // share of a picture budget charges its runs there too, and keeps none past it. Null:
  // none (yet).
  const OpaqueRuns* For(const Surface& surface, uint32_t key, uint64_t version) const;

 private:
  void Forget() const {
    runs_.reset();
    runs_charge_ = PictureCharge();
    seen_version_ = 0;
    seen_ = false;
    refused_ = false;
  }
  mutable std::unique_ptr<const OpaqueRuns> runs_;
  mutable PictureCharge runs_charge_;
  mutable bool refused_ = false;  // the budget had no room for the runs of seen_version_
  mutable uint64_t runs_version_ = 0;
  mutable uint64_t seen_version_ = 0;
  mutable bool seen_ = false;
};

// The smallest rectangle holding every pixel a keyed blit of `within` from `surface` would
// copy (all of it, cut to the surface, when the surface has no key); empty when none.
Rect OpaqueBounds(const Surface& surface, const Rect& within);

}  // namespace velna::gfx
