/*
 * Steers a character to a target cell by straight legs or along a searched path. GoThere sets the
 * target and the next leg, and GoThereLoop takes one WalkStep of it per call. When the character
 * is stuck, the loop may ask the layer for a path, which sets GoThereDirection_ to 9. FollowPath
 * walks that path and calls GoThere again if it ends off the target. StopGoThere resets the
 * direction to 0.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/characters/cls_characters.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {

void clsCharacters::OffsetByDirection(int32_t& x, int32_t& y, int32_t d, int32_t n) {
  // The sum is taken in 64 bits so it cannot overflow before the clamp. Direction 5 with n = 3
  // turns (10, 10) into (7, 13); an unlisted direction changes nothing.
  int64_t wx = x, wy = y;
  switch (d) {
    case 1: wy += n; break;
    case 2: wy -= n; break;
    case 3: wx -= n; break;
    case 4: wx += n; break;
    case 5: wx -= n; wy += n; break;
    case 6: wx -= n; wy -= n; break;
    case 7: wx += n; wy -= n; break;
    case 8: wx += n; wy += n; break;
    default: break;
  }
  // A position at the edge of the 32-bit range stays there: far off any grid either way.
  x = static_cast<int32_t>(std::clamp<int64_t>(wx, INT32_MIN, INT32_MAX));
  y = static_cast<int32_t>(std::clamp<int64_t>(wy, INT32_MIN, INT32_MAX));
}

uint8_t clsCharacters::DirectionByThere(int32_t vX, int32_t vY, int32_t SpecX, int32_t SpecY,
                                        bool Simplization) const {
  int32_t ox = X_, oy = Y_;
  if (SpecX != -1 && SpecY != -1) {
    ox = SpecX;
    oy = SpecY;
  }
  const int64_t dx = int64_t{vX} - ox;
  const int64_t dy = int64_t{vY} - oy;
  // Equal distances resolve differently by side under Simplization: (-3, 3) gives 1, but (3, 3)
  // gives 4. A zero offset gives 1, so callers must test for arrival themselves.
  const uint8_t vertical = dy < 0 ? 2 : 1;
  if (dx < 0) {
    if (Simplization) return std::llabs(dx) <= std::llabs(dy) ? vertical : 3;
    return dy < 0 ? 6 : dy == 0 ? 3 : 5;
  }
  if (dx == 0) return dy < 0 ? 2 : 1;
  if (Simplization) return std::llabs(dx) < std::llabs(dy) ? vertical : 4;
  return dy < 0 ? 7 : dy == 0 ? 4 : 8;
}

void clsCharacters::StopGoThere() {
  GoThereDirection_ = 0;
  GoThereCount_ = 0;
  GoThereWait_ = 0;
  GoThereTargetX_ = -1;
  GoThereTargetY_ = -1;
}

void clsCharacters::GoThere(int32_t X, int32_t Y, bool DoNotUseAStar, bool UseAStarOnly,
                            int16_t gtChar) {
  const clsCharacters* player = Player();
  if (gtChar == -1 || !player) {
    GoThereTargetX_ = X;
    GoThereTargetY_ = Y;
    GoThereTargetChar_ = -1;
  } else {
    GoThereTargetX_ = player->X();
    GoThereTargetY_ = player->Y();
    GoThereTargetChar_ = 0;
  }
  const int32_t tx = GoThereTargetX_, ty = GoThereTargetY_;
  GoThereCount_ = 0;
  GoThereDirection_ = DirectionByThere(tx, ty, -1, -1, false);

  if (UseAStarOnly) {
    if (Layer_ && Layer_->GetPathGetThere(Index_, tx, ty, GoTherePath_, 0, true, 80))
      GoThereDirection_ = 9;
    else
      StopGoThere();
    GoTherePathIndex_ = 0;
    return;
  }

  GoThereNoPathSearch_ = DoNotUseAStar;
  // First a diagonal leg until the target's row or column, then a straight one.
  const int64_t dx = std::llabs(int64_t{tx} - X_);
  const int64_t dy = std::llabs(int64_t{ty} - Y_);
  // An offset of (3, 7) gives 3 diagonal steps; the next plan sees (0, 4) and gives 4 straight
  // ones.
  int64_t length = dx < dy ? dx : dy;
  if (length == 0) length = dx + dy;
  GoThereCount_ = static_cast<int16_t>(length > 32767 ? 32767 : length);
  // Comes last because it must clear the direction set above, which is 1 even when already on the
  // target.
  if (X_ == tx && Y_ == ty) StopGoThere();
}

void clsCharacters::GoThereLoop() {
  if (GoThereWait_ > 0) {
    --GoThereWait_;
    return;
  }
  const clsCharacters* player = Player();
  const int32_t tx = GoThereTargetX_, ty = GoThereTargetY_;
  GoThereLastX_ = X_;
  GoThereLastY_ = Y_;
  const int16_t r = WalkStep(GoThereDirection_, false, true, false, false, false, true);

  if (r == 0 && GoThereTargetChar_ == 0 && player) {
    // The chased player changed direction: the chase plans afresh.
    if (DirectionByThere(player->X(), player->Y(), -1, -1, false) != GoThereDirection_) {
      StopGoThere();
      return;
    }
  }
  if (r != 0) {
    // Arrived next to a character that stands on the target: face it and stop.
    if (!CheckThere(tx, ty) && CheckCrashedChars(static_cast<int16_t>(r - 1))) {
      // Undoes a slide. The setters keep the slid position in PrevX_ and PrevY_, so ResetMyPos can
      // move the marks back from there.
      X(GoThereLastX_);
      Y(GoThereLastY_);
      if (const clsCharacters* blocker = HostCharacter(r - 1))
        Direction(DirectionByThere(blocker->X(), blocker->Y(), -1, -1, true));
      ResetMyPos(false, false);
      StopGoThere();
      return;
    }
    // WalkStep returns k + 1 for character k, so 1 means the chased player blocks the way.
    if (GoThereTargetChar_ == 0 && r == 1) {
      if (player) Direction(DirectionByThere(player->X(), player->Y(), -1, -1, true));
      StopGoThere();
      return;
    }
    if (r >= 2) {
      // Two walkers sliding into each other: this one waits a frame.
      if (const clsCharacters* blocker = HostCharacter(r - 1)) {
        const uint8_t b = blocker->SlidingDirection(), s = SlidingDirection_;
        const bool pair = b >= 1 && b <= 4 && s >= 1 && s <= 4 && !(b == 1 && s == 4) &&
                          !(b == 4 && s == 1);
        if (pair) {
          SlidingDirection_ = 0;
          GoThereWait_ = 1;
        }
      }
    }
  }

  // Positions are compared because a blocked step may still have slid, and a result of 0 may be a
  // contact without movement.
  const bool stood = X_ == GoThereLastX_ && Y_ == GoThereLastY_;
  if (stood && !GoThereNoPathSearch_) {
    if (!CheckThere(tx, ty, true)) {
      StopGoThere();
      return;
    }
    // Search a way to the first spot beyond the obstacle on the line to the target.
    int32_t sx = X_, sy = Y_;
    WalkLineTo(sx, sy, tx, ty, false);
    if (Layer_ && Layer_->GetPathGetThere(Index_, sx, sy, GoTherePath_, 160, true, 80)) {
      GoThereDirection_ = 9;
      GoTherePathIndex_ = 0;
    } else {
      StopGoThere();
    }
    return;
  }

  // Slides do not shorten the leg; only a result of 0 counts.
  if (r == 0) --GoThereCount_;
  if (GoThereCount_ != 0) {
    if (GoThereNoPathSearch_ && stood) {
      // The -1 makes the target a fixed cell, so a chase replanned here no longer follows the
      // player.
      if (Field16_ || (CheckCrashedChars(0) && Field1_))
        GoThere(tx, ty, GoThereNoPathSearch_, false, -1);
      else
        StopGoThere();
    }
    return;
  }
  if (GoThereTargetChar_ == 0)
    StopGoThere();
  else
    GoThere(tx, ty, GoThereNoPathSearch_, false, -1);
}

void clsCharacters::FollowPath() {
  if (static_cast<size_t>(GoTherePathIndex_) < GoTherePath_.size() && GoTherePathIndex_ >= 0)
    WalkStep(GoTherePath_[static_cast<size_t>(GoTherePathIndex_)], true, true, false, false, false,
             false);
  // The index advances even when the step was blocked; a missed step shows up as a wrong end
  // position and leads to a new plan.
  ++GoTherePathIndex_;
  if (GoTherePathIndex_ >= 0 && static_cast<size_t>(GoTherePathIndex_) < GoTherePath_.size()) return;
  if (X_ == GoThereTargetX_ && Y_ == GoThereTargetY_)
    StopGoThere();
  else
    GoThere(GoThereTargetX_, GoThereTargetY_, false, false, -1);
}

void clsCharacters::WalkLineTo(int32_t& x, int32_t& y, int32_t tx, int32_t ty, bool Simplization) {
  if (!Layer_) return;
  if (x == -1 && y == -1) {
    x = X_;
    y = Y_;
  }
  // The direction is fixed once, so from (2, 2) towards (9, 4) the cells tried are (3, 3), (4, 4),
  // (5, 5) and so on. If none fits, x and y end just outside the grid.
  const uint8_t d = DirectionByThere(tx, ty, x, y, Simplization);
  const int32_t last_x = Layer_->FineGridWidth() - 1;
  const int32_t last_y = Layer_->FineGridHeight() - 1;
  OffsetByDirection(x, y, d, 1);
  while (x >= 0 && x <= last_x && y >= 0 && y <= last_y) {
    if (CheckThere(x, y, true)) return;
    OffsetByDirection(x, y, d, 1);
  }
}

}  // namespace velna
