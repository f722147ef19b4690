#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/characters/cls_characters.h"

#include <tuple>
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {
namespace {

// Positions come from map files and scripts as any 32-bit value: pixel positions are worked
// out wide and kept in range (such a character is far off the view anyway).
int32_t ClampToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void clsCharacters::ShowSpecificImage(int16_t vImage) {
  CurSpecImg_ = vImage;
  int32_t clip_x = (vImage % 16) * 64;
  int32_t clip_y = (vImage / 16) * 64;
  // Numbers past the sheet show its last row.
  if (CharImage_ && clip_y > CharImage_->Height() - 64) clip_y = CharImage_->Height() - 64;
  ClipX_ = static_cast<int16_t>(clip_x);
  ClipY_ = static_cast<int16_t>(std::clamp(clip_y, -32768, 32767));
}

void clsCharacters::CharImageAni(int16_t vStart, int16_t vEnd, uint8_t vDelay) {
  // The list is sized from the arguments as given; a 0 then counts as image 1.
  const size_t count = static_cast<size_t>(std::abs(int32_t{vEnd} - vStart)) + 1;
  SpecAniFrames_.assign(count, 0);
  int32_t start = vStart == 0 ? 1 : vStart;
  int32_t end = vEnd == 0 ? 1 : vEnd;
  const int32_t step = start < end ? 1 : -1;
  size_t i = 0;
  for (int32_t v = start;; v += step) {
    if (i >= count) break;
    SpecAniFrames_[i++] = v - 1;
    if (v == end) break;
  }
  CurrentAnimationIndex_ = 0;
  SpecAniDelay_ = SpecAniDelayLeft_ = vDelay;
}

void clsCharacters::SpecificImageByLine(uint8_t vLine, uint8_t vDelay, int32_t vEndPauseCount,
                                        int16_t ReturnID, bool Reverse, uint8_t StartPos,
                                        uint8_t EndPos) {
  SpecAniFrames_.clear();
  const int32_t line = vLine * 16;
  if (StartPos == 255 && EndPos == 255) {
    const int32_t b = line + (Direction_ - 1) * 4;
    SpecAniFrames_ = {b, b + 1, b + 2, b + 3};
    if (Reverse) SpecAniFrames_.insert(SpecAniFrames_.end(), {b + 2, b + 1, b});
  } else {
    // An end before the start plays the start frame alone.
    for (int32_t p = StartPos; p <= std::max(StartPos, EndPos); ++p) SpecAniFrames_.push_back(line + p);
  }
  SpecAniDelay_ = SpecAniDelayLeft_ = vDelay;
  CurrentAnimationIndex_ = 0;
  SpecAniEndPause_ = static_cast<int16_t>(vEndPauseCount);
  SpecAniReturnID_ = ReturnID;
}

int16_t clsCharacters::StepAnimation() {
  if (SpecAniDelayLeft_ > 0) {
    --SpecAniDelayLeft_;
    return 0;
  }
  int16_t result = 0;
  if (CurrentAnimationIndex_ >= 0 && static_cast<size_t>(CurrentAnimationIndex_) < SpecAniFrames_.size()) {
    SpecAniDelayLeft_ = SpecAniDelay_;
    ShowSpecificImage(static_cast<int16_t>(SpecAniFrames_[static_cast<size_t>(CurrentAnimationIndex_)]));
    ++CurrentAnimationIndex_;
    if (CurrentAnimationIndex_ == 2) {
      // The second frame of a casting motion releases its skill.
      result = SpecAniReturnID_;
      if (SpecAniReturnID_ < 0 && Layer_)
        Layer_->ActivateSkill(static_cast<int16_t>(-SpecAniReturnID_ - 1));
    }
    return result;
  }
  CurrentAnimationIndex_ = -1;
  if (!SpecAniFrames_.empty()) ShowSpecificImage(static_cast<int16_t>(SpecAniFrames_.back()));
  LeftPausePhase_ = SpecAniEndPause_;
  SpecAniEndPause_ = 0;
  SpecAniReturnID_ = 0;
  ReadyToShot_ = false;
  return result;
}

void clsCharacters::StartRadiusAni(uint8_t Plus, bool WithFade) {
  RadiusAniTarget_ = static_cast<uint8_t>(std::min(255, Radius_ + Plus));
  RadiusAniBase_ = Radius_;
  RadiusAniActive_ = true;
  RadiusAniShrinking_ = 0;
  RadiusAniWithFade_ = WithFade;
}

void clsCharacters::GetTargets(std::vector<int16_t>& out) {
  CheckThereByDirection(Direction_, -1, -1, false, false, false, true, false);
  out = TargetChars_;
}

void clsCharacters::ResetSuggestPos() {
  if (Layer_) std::tie(SuggestX_, SuggestY_) = SuggestedPos();
}

std::pair<int32_t, int32_t> clsCharacters::SuggestedPos() const {
  if (!Layer_) return {SuggestX_, SuggestY_};
  const int64_t cell = Layer_->GetTileWidth() / 4;
  return {ClampToInt32((int64_t{X_} - CrashX_ - 4 * int64_t{Layer_->GetDrawX()}) * cell),
          ClampToInt32((int64_t{Y_} - CrashY_ - 4 * int64_t{Layer_->GetDrawY()}) * cell)};
}

void clsCharacters::SetFocus() {
  if (!Layer_) return;
  // 8 pixels a fine cell: the kit's 32-pixel tiles.
  Layer_->SetCenterTo(ClampToInt32((int64_t{X_} - CrashX_) * 8),
                      ClampToInt32((int64_t{Y_} - CrashY_) * 8), 64, 64);
}

}  // namespace velna
