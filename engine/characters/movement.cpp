/*
 * Runs one frame of a character's movement. ProcessMovement tries its drivers in a fixed order:
 * pause and skip counters, scripted walk, animation, a GoThere target, and last the MoveType_
 * behaviour, which runs only when the others leave the frame free. StartWalkTo just records a walk
 * and prepares its mode; later frames carry it out in RunScriptedWalk, and EndScriptedWalk undoes
 * the mode's flags and restores the marks.
 */
#include <cstdint>

#include "engine/characters/cls_characters.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/random/random_source.h"

namespace velna {

// Count is in frames and Rate in steps per frame: 4 and 2 give up to 8 steps over four acting
// frames, and the next one ends the walk.
void clsCharacters::StartWalkTo(uint8_t vDirection, int16_t Count, bool SkipFlipping,
                                uint8_t WithTransparent, int16_t Rate) {
  LeftWalkCount_ = Count;
  WalkRate_ = Rate;
  CurrentWalkDirection_ = vDirection;
  CurrentWalkFlipping_ = SkipFlipping;
  WalkMode_ = WithTransparent;
  switch (WalkMode_) {
    case 1:
    case 2:
      // Off the grid for the walk: through characters, or as a skill through open walls.
      RemarkMyPos();
      // The marks go first: once IamNobody_ is set, ResetMyPos returns without touching the layer.
      ResetMyPos(true, false);
      IgnoreChar_ = true;
      IamNobody_ = true;
      if (WalkMode_ == 2) IamSkill_ = true;
      break;
    case 3:
      Transparent(true);
      break;
    default:
      break;
  }
}

void clsCharacters::FlipWalkImage() {
  // Left edge of each facing's block of four 64-pixel frames; diagonals share the block of 1 or 2.
  // Direction 3 at frame 2 shows 512 + 128 = 640 and goes on to frame 3.
  static constexpr int16_t kBlock[9] = {0, 0, 256, 512, 768, 0, 256, 256, 0};
  ClipX_ = Direction_ <= 8 ? kBlock[Direction_] : 0;
  ClipY_ = 0;
  switch (WalkFrame_) {
    case 0: WalkFrame_ = 1; break;
    case 1: ClipX_ = static_cast<int16_t>(ClipX_ + 64); WalkFrame_ = 2; break;
    case 2: ClipX_ = static_cast<int16_t>(ClipX_ + 128); WalkFrame_ = 3; break;
    case 3: ClipX_ = static_cast<int16_t>(ClipX_ + 192); WalkFrame_ = 0; break;
    default: break;  // before frame 0: the standing frame
  }
}

void clsCharacters::RunAwayFromUser() {
  const clsCharacters* player = Player();
  if (!player) return;
  static constexpr uint8_t kAway[9] = {0, 2, 1, 4, 3, 7, 8, 5, 6};
  const uint8_t d = DirectionByThere(player->X(), player->Y(), -1, -1, false);
  WalkStep(kAway[d], false, true, false, false, false, false);
}

// Grows by one a call up to the target, then shrinks to the base. From radius 3 with Plus 2 it
// goes 4, 5, 4, 3 and stops, or ends at 0 with the fade.
void clsCharacters::StepRadiusPulse() {
  if (!RadiusAniActive_) return;
  if (RadiusAniShrinking_) {
    if (Radius_ > 0) --Radius_;
    if (Radius_ <= RadiusAniBase_) {
      RadiusAniActive_ = false;
      if (RadiusAniWithFade_) Radius_ = 0;
    }
  } else {
    if (Radius_ < 255) ++Radius_;
    if (Radius_ >= RadiusAniTarget_) RadiusAniShrinking_ = 1;
  }
}

void clsCharacters::RunScriptedWalk() {
  // The walk frame advances at most once per frame: only the first step may flip.
  for (int16_t i = 0; i < WalkRate_; ++i) {
    const bool skip_flipping = i == 0 ? CurrentWalkFlipping_ : true;
    WalkStep(static_cast<uint8_t>(CurrentWalkDirection_), WalkMode_ == 4, WalkMode_ != 4,
             skip_flipping, false, false, true);
    ClearCrashInfos();
  }
  // Counted even when the steps were blocked, so a walk against a wall still ends.
  --LeftWalkCount_;
  if (Index_ == 0 && CurrentWithFocus_) SetFocus();
}

void clsCharacters::EndScriptedWalk() {
  switch (WalkMode_) {
    case 1: IgnoreChar_ = false; break;
    case 2: IgnoreChar_ = false; IamSkill_ = false; break;
    case 3: Transparent(false); break;
    default: break;
  }
  // Must be cleared before ResetMyPos, which would otherwise leave the character unmarked.
  IamNobody_ = false;
  RemarkMyPos();
  ResetMyPos(false, false);
  CurrentWalkDirection_ = 0;
}

int16_t clsCharacters::ProcessMovement() {
  int16_t result = 0;
  if (Died_ && CurrentAnimationIndex_ == -1) return 0;
  StepRadiusPulse();

  // A pause counts down and ends the frame; -1 lasts until changed, and another negative
  // one never reaches 0 (it stops at the 16-bit floor instead of wrapping).
  const bool paused = LeftPausePhase_ != 0;
  if (paused && LeftPausePhase_ != -1 && LeftPausePhase_ != INT16_MIN) {
    --LeftPausePhase_;
    if (LeftPausePhase_ == 0) result = 1;
  }
  if (LeftSkipCount_ > 0 && CurrentAnimationIndex_ == -1) {
    --LeftSkipCount_;
    // Chasers, fleers and host types keep their legs moving while they wait.
    if (MoveType_ == 3 || MoveType_ == 4 || MoveType_ >= 7) FlipWalkImage();
    return result;
  }
  if (paused) return result;
  // With SkipRate_ 3 the character acts on one frame in four.
  LeftSkipCount_ = SkipRate_;

  // A walk and an animation can advance in the same frame. When the walk ends here, its direction
  // becomes 0 and the character's own movement may resume at once.
  if (CurrentWalkDirection_ != 0) {
    if (LeftWalkCount_ > 0) RunScriptedWalk();
    else EndScriptedWalk();
  }
  if (CurrentAnimationIndex_ != -1) return StepAnimation();
  if (CurrentWalkDirection_ != 0) return result;

  if (GoThereDirection_ == 9) {
    FollowPath();
    return result;
  }
  if (GoThereDirection_ >= 1 && GoThereDirection_ <= 8) {
    if (BltedInThisLoop_ || Field3_) GoThereLoop();
    return result;
  }

  switch (MoveType_) {
    case 1:
      if (BltedInThisLoop_ && !Died_) FlipWalkImage();
      break;
    case 2:
      if (BltedInThisLoop_) WalkStep(static_cast<uint8_t>(Random().Below(4) + 1));
      break;
    case 3:
      if (const clsCharacters* player = Player(); player && player->Visible() && BltedInThisLoop_) {
        GoThere(player->X(), player->Y(), true, false, 0);
        GoThereLoop();
      }
      break;
    case 4:
      if (BltedInThisLoop_) RunAwayFromUser();
      break;
    case 5:
      RunMovementPattern();
      break;
    case 6:
      if (const clsCharacters* player = Player())
        Direction(DirectionByThere(player->X(), player->Y(), -1, -1, true));
      break;
    default:
      break;
  }
  return result;
}

}  // namespace velna
