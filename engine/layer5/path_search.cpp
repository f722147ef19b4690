#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {

uint8_t clsLayer5::GetReverseDirection(uint8_t vDirection) {
  static constexpr uint8_t kReverse[9] = {0, 2, 1, 4, 3, 7, 8, 5, 6};
  return vDirection <= 8 ? kReverse[vDirection] : 0;
}

bool clsLayer5::GetPathGetThere(int16_t vIndex, int32_t X, int32_t Y, std::vector<uint8_t>& vPath,
                                int16_t MaxLoop, bool ToDest, int32_t BackLimit) {
  if (vIndex < 0 || vIndex >= BoundCount_) return false;
  auto* walker = dynamic_cast<clsCharacters*>(BoundCharacters_[static_cast<size_t>(vIndex)]);
  if (!walker || FineWidth_ <= 0 || FineHeight_ <= 0) return false;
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

  // Visited marks are stamps of the search number. Before the number would run out, every
  // stamp is cleared, so that no cell still carries the number of an earlier search.
  if (++PathCounter_ >= 99999) {
    for (FineCell& c : Fine_) c.PathStamp = 0;
    PathCounter_ = 1;
  }

  const int32_t sx = walker->X(), sy = walker->Y();
  if (sx < 0 || sy < 0 || sx >= FineWidth_ || sy >= FineHeight_) return false;
  FineRef(sx, sy).PathDirection = 0;
  FineRef(sx, sy).PathStamp = PathCounter_;
  PathFrontier_.clear();
  PathFrontier_.push_back({sx, sy});

  bool found = false;
  int32_t waves = 0;
  while (!found) {
    PathNextFrontier_.clear();
    for (const auto& cell : PathFrontier_) {
      PathCurX_ = cell.first;
      PathCurY_ = cell.second;
      const int32_t cx = PathCurX_, cy = PathCurY_;
      ExpandPathCell(cx, cy + 1, 2, 1, found);
      if (!found) ExpandPathCell(cx, cy - 1, 1, 2, found);
      if (!found) ExpandPathCell(cx - 1, cy, 4, 3, found);
      if (!found) ExpandPathCell(cx + 1, cy, 3, 4, found);
      if (!found) ExpandPathCell(cx - 1, cy + 1, 7, 5, found);
      if (!found) ExpandPathCell(cx - 1, cy - 1, 8, 6, found);
      if (!found) ExpandPathCell(cx + 1, cy - 1, 5, 7, found);
      if (!found) ExpandPathCell(cx + 1, cy + 1, 6, 8, found);
      if (found) break;
    }
    if (found) break;
    if (PathNextFrontier_.empty()) return false;
    std::swap(PathFrontier_, PathNextFrontier_);
    ++waves;
    if (MaxLoop >= 1 && waves > MaxLoop) return false;
  }

  // Walk back from the target to the start, then hand the steps out start first.
  PathSteps_.clear();
  int32_t x = X, y = Y;
  while (x != sx || y != sy) {
    const uint8_t back = Fine(x, y).PathDirection;
    PathSteps_.push_back(back);
    switch (back) {
      case 1: y += 1; break;
      case 2: y -= 1; break;
      case 3: x -= 1; break;
      case 4: x += 1; break;
      case 5: x -= 1; y += 1; break;
      case 6: x -= 1; y -= 1; break;
      case 7: x += 1; y -= 1; break;
      case 8: x += 1; y += 1; break;
      default: return false;  // a broken trail: no path
    }
  }
  vPath.resize(PathSteps_.size());
  for (size_t i = 0; i < PathSteps_.size(); ++i)
    vPath[i] = GetReverseDirection(PathSteps_[PathSteps_.size() - 1 - i]);
  return true;
}

void clsLayer5::GetPathInCharacterBox(int32_t X, int32_t Y, int32_t BackLimit) {
  const clsCharacters& c = *PathWalker_;
  const int32_t cx = c.X(), cy = c.Y();
  const int32_t w = c.WidthArea(), h = c.HeightArea();
  const int32_t last_x = FineWidth_ - 1, last_y = FineHeight_ - 1;
  switch (c.DirectionByThere(X, Y, -1, -1, false)) {
    case 1: PathMinX_ = 0; PathMinY_ = cy - BackLimit; PathMaxX_ = last_x; PathMaxY_ = last_y; break;
    case 2: PathMinX_ = 0; PathMinY_ = 0; PathMaxX_ = last_x; PathMaxY_ = cy + BackLimit; break;
    case 3: PathMinX_ = 0; PathMinY_ = 0; PathMaxX_ = cx + w - 1 + BackLimit; PathMaxY_ = last_y; break;
    case 4: PathMinX_ = cx - BackLimit; PathMinY_ = 0; PathMaxX_ = last_x; PathMaxY_ = last_y; break;
    case 5: PathMinX_ = 0; PathMinY_ = cy - BackLimit; PathMaxX_ = cx + w - 1 + BackLimit; PathMaxY_ = last_y; break;
    case 6: PathMinX_ = 0; PathMinY_ = 0; PathMaxX_ = cx + w - 1 + BackLimit; PathMaxY_ = cy + h - 1 + BackLimit; break;
    case 7: PathMinX_ = cx - BackLimit; PathMinY_ = 0; PathMaxX_ = last_x; PathMaxY_ = cy + h - 1 + BackLimit; break;
    case 8: PathMinX_ = cx - BackLimit; PathMinY_ = cy - BackLimit; PathMaxX_ = last_x; PathMaxY_ = last_y; break;
    default: break;  // keeps the previous box
  }
  PathMinX_ = std::max(PathMinX_, 0);
  PathMinY_ = std::max(PathMinY_, 0);
  PathMaxX_ = std::min(PathMaxX_, last_x);
  PathMaxY_ = std::min(PathMaxY_, last_y);
}

void clsLayer5::ExpandPathCell(int32_t X, int32_t Y, uint8_t BackDirection, uint8_t Direction,
                               bool& Found) {
  if (X < PathMinX_ || X > PathMaxX_ || Y < PathMinY_ || Y > PathMaxY_) return;
  FineCell& cell = FineRef(X, Y);
  if (cell.PathStamp == PathCounter_) return;
  // The walker's own step test: its box, walls, open walls and the other characters.
  if (!PathWalker_->CheckThereByDirection(Direction, PathCurX_, PathCurY_)) return;
  PathNextFrontier_.push_back({X, Y});
  cell.PathStamp = PathCounter_;
  cell.PathDirection = BackDirection;
  if (X == PathTargetX_ && Y == PathTargetY_) Found = true;
}

}  // namespace velna
