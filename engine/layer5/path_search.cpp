#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/path_step_rules.h"
#include "engine/layer5/path_waves.h"

namespace velna {

using path_search::GridStepRule;
using path_search::PathBits;
using path_search::PathBox;
using path_search::RunWaves;
using path_search::WalkerStepRule;
using path_search::WaveEnd;

const PathWord* clsLayer5::PathWordOf(int32_t X, int32_t Y) const {
  if (X < 0 || X >= FineWidth_ || Y < PathRowsY0_ || Y > PathRowsY1_) return nullptr;
  const size_t per_row = static_cast<size_t>(FineWidth_ / 64 + 1);
  const size_t i = static_cast<size_t>(Y) * per_row + static_cast<size_t>((X + 1) >> 6);
  return i < PathWords_.size() ? &PathWords_[i] : nullptr;
}

bool clsLayer5::PathReached(int32_t X, int32_t Y) const {
  const PathWord* w = PathWordOf(X, Y);
  return w && ((w->Reached >> ((X + 1) & 63)) & 1) != 0;
}

uint8_t clsLayer5::PathDirection(int32_t X, int32_t Y) const {
  if (!PathReached(X, Y)) return 0;
  const PathWord* w = PathWordOf(X, Y);
  unsigned v = 0;
  for (unsigned k = 0; k < 4; ++k) v |= static_cast<unsigned>((w->Back[k] >> ((X + 1) & 63)) & 1) << k;
  return static_cast<uint8_t>(v);
}

uint8_t clsLayer5::GetReverseDirection(uint8_t vDirection) {
  static constexpr uint8_t kReverse[9] = {0, 2, 1, 4, 3, 7, 8, 5, 6};
  return vDirection <= 8 ? kReverse[vDirection] : 0;
}

bool clsLayer5::GetPathGetThere(int16_t vIndex, int32_t X, int32_t Y, std::vector<uint8_t>& vPath,
                                int16_t MaxLoop, bool ToDest, int32_t BackLimit) {
  if (vIndex < 0 || vIndex >= BoundCount_) return false;
  auto* walker = dynamic_cast<clsCharacters*>(BoundCharacters_[static_cast<size_t>(vIndex)]);
  if (!walker || FineWidth_ <= 0 || FineHeight_ <= 0) return false;
  // A step only ever ends where the body fits the map, and the start is taken before the
  // first wave: such a target is never reached, so it is refused before the whole box is
  // searched for it.
  if (!walker->CheckEdge(X, Y) || (X == walker->X() && Y == walker->Y())) return false;
  PathChar_ = vIndex;
  PathWalker_ = walker;
  PathTargetX_ = X;
  PathTargetY_ = Y;

  if (ToDest) {
    GetPathInCharacterBox(X, Y, BackLimit);
  } else {
    PathMinX_ = 0;
    PathMinY_ = 0;
    PathMaxX_ = FineWidth_ - 1;
    PathMaxY_ = FineHeight_ - 1;
  }
  if (X < PathMinX_ || X > PathMaxX_ || Y < PathMinY_ || Y > PathMaxY_) return false;

  ++PathCounter_;
  if (PathCounter_ >= 99999) PathCounter_ = 1;
  PathRowsY0_ = 0;
  PathRowsY1_ = -1;

  const int32_t sx = walker->X(), sy = walker->Y();
  if (sx < 0 || sy < 0 || sx >= FineWidth_ || sy >= FineHeight_) return false;

  // Visited marks and back directions are bits of a table that each search clears over
  // the rows of its box, so no mark of an earlier search is ever taken for this one.
  // The start is marked even where it lies outside the box.
  PathBits bits(PathWords_, FineWidth_, FineHeight_);
  PathRowsY0_ = std::min(PathMinY_, sy);
  PathRowsY1_ = std::max(PathMaxY_, sy);
  bits.ClearRows(PathRowsY0_, PathRowsY1_);
  bits.Set(sy, sx + 1, &PathWord::Reached);
  PathFrontier_.clear();
  PathFrontier_.push_back({sx, sy});

  const PathBox box{PathMinX_, PathMinY_, PathMaxX_, PathMaxY_};
  bool found = false;
  if (walker->GetBindedLayer5() == this) {
    const GridStepRule rule(*walker, Fine_);
    const WaveEnd end = RunWaves(FineWidth_, box, X, Y, PathFrontier_, PathNextFrontier_, bits,
                                 rule, rule.RefusalsAreFinal(sx, sy), MaxLoop);
    found = end.Found;
    // The grid's answers left no contacts behind: the walker gets those of the last step
    // asked, as if it had been asked each one.
    if (end.LastDirection != 0)
      walker->CheckThereByDirection(end.LastDirection, end.LastX, end.LastY);
  } else {
    found = RunWaves(FineWidth_, box, X, Y, PathFrontier_, PathNextFrontier_, bits,
                     WalkerStepRule(*walker), false, MaxLoop)
                .Found;
  }
  if (!found) return false;

  // Walk back from the target to the start, then hand the steps out start first. Each
  // cell of the trail was reached in this search, one wave after the cell it points to.
  static constexpr int32_t kBackX[9] = {0, 0, 0, -1, 1, -1, -1, 1, 1};
  static constexpr int32_t kBackY[9] = {0, 1, -1, 0, 0, 1, -1, -1, 1};
  PathSteps_.clear();
  for (int32_t x = X, y = Y; x != sx || y != sy;) {
    const uint8_t back = bits.Back(y, x + 1);
    if (back < 1 || back > 8) return false;  // a broken trail: no path
    PathSteps_.push_back(back);
    x += kBackX[back];
    y += kBackY[back];
  }
  vPath.resize(PathSteps_.size());
  for (size_t i = 0; i < PathSteps_.size(); ++i)
    vPath[i] = GetReverseDirection(PathSteps_[PathSteps_.size() - 1 - i]);
  return true;
}

void clsLayer5::GetPathInCharacterBox(int32_t X, int32_t Y, int32_t BackLimit) {
  const clsCharacters& c = *PathWalker_;
  // Wide sums: a character or a limit anywhere in the 32-bit range makes an empty box or
  // one cut at the grid's edges, never a wrapped one.
  const int64_t cx = c.X(), cy = c.Y(), back = BackLimit;
  const int64_t w = c.WidthArea(), h = c.HeightArea();
  const int64_t last_x = FineWidth_ - 1, last_y = FineHeight_ - 1;
  int64_t min_x = PathMinX_, min_y = PathMinY_, max_x = PathMaxX_, max_y = PathMaxY_;
  switch (c.DirectionByThere(X, Y, -1, -1, false)) {
    case 1: min_x = 0; min_y = cy - back; max_x = last_x; max_y = last_y; break;
    case 2: min_x = 0; min_y = 0; max_x = last_x; max_y = cy + back; break;
    case 3: min_x = 0; min_y = 0; max_x = cx + w - 1 + back; max_y = last_y; break;
    case 4: min_x = cx - back; min_y = 0; max_x = last_x; max_y = last_y; break;
    case 5: min_x = 0; min_y = cy - back; max_x = cx + w - 1 + back; max_y = last_y; break;
    case 6: min_x = 0; min_y = 0; max_x = cx + w - 1 + back; max_y = cy + h - 1 + back; break;
    case 7: min_x = cx - back; min_y = 0; max_x = last_x; max_y = cy + h - 1 + back; break;
    case 8: min_x = cx - back; min_y = cy - back; max_x = last_x; max_y = last_y; break;
    default: break;  // keeps the previous box
  }
  // Raised to 0 and lowered to the last cell; a bound past the other side only has to
  // leave the box empty.
  PathMinX_ = static_cast<int32_t>(std::clamp<int64_t>(min_x, 0, last_x + 1));
  PathMinY_ = static_cast<int32_t>(std::clamp<int64_t>(min_y, 0, last_y + 1));
  PathMaxX_ = static_cast<int32_t>(std::clamp<int64_t>(max_x, -1, last_x));
  PathMaxY_ = static_cast<int32_t>(std::clamp<int64_t>(max_y, -1, last_y));
}

}  // namespace velna
