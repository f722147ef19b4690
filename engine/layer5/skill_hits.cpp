/*
 * Keeps the list of hit effects. A single front entry whose HitFrame is -1 stands for an empty
 * list, so AddSkillHit reuses that entry before it appends, and RebuildSkillList leaves one behind
 * when nothing remains.
 */
#include "engine/layer5/cls_layer5.h"

namespace velna {

void clsLayer5::AddSkillHit(int32_t X, int32_t Y, std::span<const int16_t> HitImage, bool Repeat) {
  if (SkillHits_.empty()) SkillHits_.resize(1);
  if (SkillHits_.front().HitFrame != -1) SkillHits_.emplace_back();
  SkillHitEntry& e = SkillHits_.front().HitFrame != -1 ? SkillHits_.back() : SkillHits_.front();
  e.HitX = X;
  e.HitY = Y;
  e.HitFrame = 0;
  // Missing hit images show nothing.
  auto image = [&](size_t i) { return i < HitImage.size() ? HitImage[i] : int16_t{-1}; };
  if (Repeat)
    e.HitFrames = {image(0), image(1), image(2), image(3), image(2), image(1), image(0)};
  else
    e.HitFrames = {image(0), image(1), image(2), image(3)};
}

void clsLayer5::RebuildSkillList(const std::vector<int16_t>& Finished) {
  // A list of one entry is emptied without looking at Finished.
  if (SkillHits_.size() <= 1) {
    SkillHits_.resize(1);
    SkillHits_.front().HitFrame = -1;
    return;
  }
  size_t kept = 0;
  // Survivors close up in order: with four entries and Finished holding 1, entries 2 and 3 move to
  // 1 and 2.
  for (size_t h = 0; h < SkillHits_.size(); ++h) {
    if (CheckList(Finished, static_cast<int16_t>(h))) continue;
    if (kept != h) SkillHits_[kept] = std::move(SkillHits_[h]);
    ++kept;
  }
  if (kept == 0) {
    SkillHits_.resize(1);
    SkillHits_.front() = SkillHitEntry{};
    return;
  }
  SkillHits_.resize(kept);
}

}  // namespace velna
