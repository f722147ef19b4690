#include <algorithm>
#include <cstdint>

#include "engine/characters/cls_characters.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {
namespace {

// The contact lists hold the characters met in order, without immediate repeats; {-1} is
// the empty list and is overwritten in place.
void AddContact(std::vector<int16_t>& list, int16_t v) {
  if (list.back() == v) return;
  if (list.front() != -1) list.push_back(v);
  list.back() = v;
}

bool Contains(const std::vector<int16_t>& list, int16_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// The letter of a facing in a location's Directions.
char FacingLetter(uint8_t facing) {
  switch (facing) {
    case 1: return 'S';
    case 2: return 'N';
    case 3: return 'W';
    case 4: return 'E';
    default: return 0;
  }
}

}  // namespace

bool clsCharacters::CheckEdge(int32_t X, int32_t Y) const {
  if (!Layer_) return false;
  // The bound view's fine grid (4 x WidthNumber by 4 x HeightNumber cells).
  const int32_t fine_w = Layer_->FineGridWidth();
  const int32_t fine_h = Layer_->FineGridHeight();
  // Wide sums: the position may be any target a map file or script names.
  return int64_t{X} - CrashX_ >= 0 && int64_t{X} + WidthArea_ < int64_t{fine_w} - 1 &&
         int64_t{Y} - CrashY_ >= 0 && int64_t{Y} + HeightArea_ < int64_t{fine_h} - 1;
}

bool clsCharacters::CheckCell(int32_t x, int32_t y, bool SkipWritingCrashInfo, bool CharAsTarget) {
  // Only a direct-mode check can reach past the grid; outside it counts as a wall.
  if (x < 0 || y < 0 || x >= Layer_->FineGridWidth() || y >= Layer_->FineGridHeight()) {
    if (!SkipWritingCrashInfo) CurrentCrashBlock_ = true;
    return true;
  }
  const int16_t v = Layer_->GetLayerPos(x, y);
  bool blocked = false;
  if (v == -2 || (v == -3 && !IamSkill_)) {
    blocked = true;
    if (!SkipWritingCrashInfo) CurrentCrashBlock_ = true;
  } else if (v >= 0 && (IamSkill_ || v != Index_)) {
    blocked = true;
    if (!SkipWritingCrashInfo) AddContact(CharAsTarget ? TargetChars_ : CurrentCrashChar_, v);
  }
  // Locations never block; a location whose Directions hold the facing's letter is
  // crossed without contact.
  if (CrashedTileTag_ == -1) {
    CrashedTileTag_ = static_cast<int16_t>(Layer_->GetTileTag(x, y, 1) - 1);
    if (CrashedTileTag_ >= 0 && static_cast<size_t>(CrashedTileTag_) < host_.Locations.size()) {
      const char letter = FacingLetter(Direction_);
      if (letter && host_.Locations[static_cast<size_t>(CrashedTileTag_)].Directions.find(letter) !=
                        std::string::npos)
        CrashedTileTag_ = -1;
    }
  }
  return blocked;
}

bool clsCharacters::CheckThere(int32_t X, int32_t Y, bool SkipWritingCrashInfo) {
  if (!SkipWritingCrashInfo) ClearCrashInfos();
  if (!CheckEdge(X, Y)) return false;
  if (Transparent_) return true;
  bool blocked = false;
  for (int32_t y = Y; y < Y + HeightArea_; ++y)
    for (int32_t x = X; x < X + WidthArea_; ++x)
      blocked |= CheckCell(x, y, SkipWritingCrashInfo, false);
  return !blocked;
}

bool clsCharacters::CheckThereByDirection(int32_t vDirection, int32_t CustomX, int32_t CustomY,
                                          bool FindBlockExitFunc, bool SkipCheckEdge,
                                          bool SkipWritingCrashInfo, bool CharAsTarget,
                                          bool DirectMode) {
  if (!Layer_) return false;
  int32_t x = CustomX, y = CustomY;
  if (CustomX == -1 || CustomY == -1) {
    x = X_;
    y = Y_;
  }
  std::vector<int16_t>& list = CharAsTarget ? TargetChars_ : CurrentCrashChar_;
  if (!SkipWritingCrashInfo) {
    list.assign(1, -1);
    CrashedTileTag_ = -1;
    CurrentCrashBlock_ = false;
  }
  if (!DirectMode) {
    OffsetByDirection(x, y, vDirection, 1);
    if (!CheckEdge(x, y)) {
      // Walking off the map meets a location on the border cell ahead of the facing.
      const int32_t last_x = Layer_->FineGridWidth() - 1;
      const int32_t last_y = Layer_->FineGridHeight() - 1;
      int32_t ex = x, ey = y;
      switch (Direction_) {
        case 1: case 5: case 8: ey = last_y; break;
        case 2: case 6: case 7: ey = 0; break;
        case 3: ex = 0; break;
        case 4: ex = last_x; break;
        default: break;
      }
      ex = std::clamp(ex, 0, std::max(last_x, 0));
      ey = std::clamp(ey, 0, std::max(last_y, 0));
      if (last_x >= 0 && last_y >= 0)
        CrashedTileTag_ = static_cast<int16_t>(Layer_->GetTileTag(ex, ey, 1) - 1);
      return SkipCheckEdge;
    }
    if (Transparent_) return true;
  }

  const int32_t x0 = x, x1 = x + WidthArea_ - 1;
  const int32_t y0 = y, y1 = y + HeightArea_ - 1;
  const bool bottom = vDirection == 1 || vDirection == 5 || vDirection == 8;
  const bool top = vDirection == 2 || vDirection == 6 || vDirection == 7;
  const bool left = vDirection == 3 || vDirection == 5 || vDirection == 6;
  const bool right = vDirection == 4 || vDirection == 7 || vDirection == 8;
  bool blocked = false;
  auto test = [&](int32_t cx, int32_t cy) {
    if (CheckCell(cx, cy, SkipWritingCrashInfo, CharAsTarget)) {
      blocked = true;
      return FindBlockExitFunc;
    }
    return false;
  };
  if (bottom)
    for (int32_t cx = x0; cx <= x1; ++cx)
      if (test(cx, y1)) return false;
  if (top)
    for (int32_t cx = x0; cx <= x1; ++cx)
      if (test(cx, y0)) return false;
  if (left)
    for (int32_t cy = y0; cy <= y1; ++cy)
      if (test(x0, cy)) return false;
  if (right)
    for (int32_t cy = y0; cy <= y1; ++cy)
      if (test(x1, cy)) return false;

  if (blocked && IgnoreChar_ && list.front() != -1 && !CurrentCrashBlock_) blocked = false;
  return !blocked;
}

void clsCharacters::SetClipXY(uint8_t) {
  ClipX_ = static_cast<int16_t>((Direction_ - 1) * 256);
  ClipY_ = 0;
}

int16_t clsCharacters::WalkStep(uint8_t vDirection, bool SkipSliding, bool CharSliding,
                                bool SkipFlipping, bool SkipWritingCrashInfo, bool WithOutView,
                                bool SkipCheckTileTag) {
  if ((CurrentAnimationIndex_ != -1 || LeftPausePhase_ != 0) && CurrentWalkDirection_ == 0)
    return -2;
  if (!Layer_) return -2;
  if (!SkipSliding) SlidingDirection_ = 0;
  // 255 (before frame 0) and 3 both go on to frame 0.
  if (!SkipFlipping) WalkFrame_ = WalkFrame_ < 3 ? static_cast<uint8_t>(WalkFrame_ + 1) : 0;

  // Wide: a character placed at the edge of the 32-bit range steps nowhere, without wrapping.
  int64_t nx = X_, ny = Y_;
  uint8_t facing = Direction_;
  switch (vDirection) {
    case 1: ny += 1; facing = 1; LastNorth_ = false; DiagonalDirection_ = false; break;
    case 2: ny -= 1; facing = 2; LastNorth_ = true; DiagonalDirection_ = false; break;
    case 3: nx -= 1; facing = 3; LastEast_ = false; DiagonalDirection_ = false; break;
    case 4: nx += 1; facing = 4; LastEast_ = true; DiagonalDirection_ = false; break;
    case 5: nx -= 1; ny += 1; facing = 1; LastNorth_ = false; LastEast_ = false; DiagonalDirection_ = true; break;
    case 6: nx -= 1; ny -= 1; facing = 2; LastNorth_ = true; LastEast_ = false; DiagonalDirection_ = true; break;
    case 7: nx += 1; ny -= 1; facing = 2; LastNorth_ = true; LastEast_ = true; DiagonalDirection_ = true; break;
    case 8: nx += 1; ny += 1; facing = 1; LastNorth_ = false; LastEast_ = true; DiagonalDirection_ = true; break;
    default: break;
  }
  if (!WithOutView) Direction_ = facing;
  SetClipXY(vDirection);

  if (CheckThereByDirection(vDirection, -1, -1, false, false, SkipWritingCrashInfo, false, false)) {
    if (SelfCrash_ && CrashedTileTag_ != -1) Crashed_ = 2;
    if (WalkFrame_ >= 1 && WalkFrame_ <= 3) ClipX_ = static_cast<int16_t>(ClipX_ + 64 * WalkFrame_);
    // The step fits, so the new box lies on the grid.
    X(static_cast<int32_t>(nx));
    Y(static_cast<int32_t>(ny));
    ResetMyPos(false, false);
    return 0;
  }

  // Blocked. At the map edge nothing was met: no contact and no slide.
  const bool met_char = CurrentCrashChar_.front() != -1;
  if (!CurrentCrashBlock_ && !met_char) return -2;
  // Contacts fire for every step that ran into something, so that NPCs on a random walk or
  // a pattern touch the player too; only the slide depends on SkipSliding and CharSliding.
  if (!SkipSliding && CrashedTileTag_ != -1 && !SkipCheckTileTag) return 0;
  const int16_t code =
      CurrentCrashBlock_ ? int16_t{-1} : static_cast<int16_t>(CurrentCrashChar_.back() + 1);
  if (Field1_ && Contains(CurrentCrashChar_, 0)) {
    Crashed_ = 1;
    return 0;
  }
  if (!SkipSliding && SelfCrash_ && CrashedTileTag_ != -1) {
    Crashed_ = 2;
    return 0;
  }
  if (SelfCrash_ && met_char) {
    const clsCharacters* other = HostCharacter(CurrentCrashChar_.front());
    if (other && other->HaveCrash()) {
      Crashed_ = 3;
      return 0;
    }
  }
  if (SkipSliding) return -2;
  if (!CurrentCrashBlock_ && !CharSliding) return code;

  // Slide: undo the frame advance, then try the side step that the last moves prefer.
  WalkFrame_ = WalkFrame_ == 0 ? uint8_t{255} : static_cast<uint8_t>(WalkFrame_ - 1);
  auto sub = [&](uint8_t d, bool skip_sliding, bool skip_tile_tag) {
    return WalkStep(d, skip_sliding, CharSliding, false, true, WithOutView, skip_tile_tag) == 0;
  };
  if (vDirection == 1 || vDirection == 2) {
    if (LastEast_) {
      SlidingDirection_ = 4;
      if (!sub(4, true, false)) LastEast_ = false;
    } else {
      SlidingDirection_ = 3;
      if (!sub(3, true, false)) LastEast_ = true;
    }
  } else if (vDirection >= 5 && vDirection <= 8) {
    if (LastNorth_) {
      if (!sub(2, false, true)) LastEast_ = LastNorth_ = false;
      SlidingDirection_ = 2;
    } else {
      if (!sub(1, false, true)) LastEast_ = LastNorth_ = true;
      SlidingDirection_ = 1;
    }
  } else {
    if (LastNorth_) {
      SlidingDirection_ = 2;
      if (!sub(2, true, true)) LastNorth_ = false;
    } else {
      SlidingDirection_ = 1;
      if (!sub(1, true, true)) LastNorth_ = true;
    }
  }
  return code;
}

// A character moves only its own marks: it never clears another's cells nor takes them,
// whatever PreserveAlready says. A walk's cells were free anyway; a placement, a walk
// through others or a stale old position would otherwise erase the body of a character
// standing there, which others (the player too) then walk through and cannot talk to.
void clsCharacters::ResetMyPos(bool ClearOnly, bool /*PreserveAlready*/) {
  if (IamNobody_ || Transparent_ || !Layer_) return;
  Layer_->SetCharPos(Index_, PrevX_, PrevY_, X_, Y_, WidthArea_, HeightArea_, ClearOnly, true);
}

void clsCharacters::ClearMyPos() {
  if (!Layer_) return;
  Layer_->SetCharPos(Index_, X_, Y_, X_, Y_, WidthArea_, HeightArea_, true, true);
}

void clsCharacters::ClearCrashInfos() {
  CurrentCrashChar_.assign(1, -1);
  TargetChars_.assign(1, -1);
  CurrentCrashBlock_ = false;
  CrashedTileTag_ = -1;
}

bool clsCharacters::CheckCrashedChars(int16_t SpecIndex, bool InTargets) const {
  return Contains(InTargets ? TargetChars_ : CurrentCrashChar_, SpecIndex);
}

void clsCharacters::KnockBack() {
  if (!Layer_) return;
  int32_t x = X_, y = Y_;
  OffsetByDirection(x, y, clsLayer5::GetReverseDirection(Direction_), 5);
  if (CheckThere(x, y, false)) {
    X(x);
    Y(y);
    ResetMyPos(false, false);
  }
}

}  // namespace velna
