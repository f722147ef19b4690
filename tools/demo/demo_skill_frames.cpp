/*
 * Builds two skill records and appends them to the caller's list. Both start from one base that
 * holds the shared timing, image and icon values, then set their own damage, range, sounds and hit
 * box. Existing entries stay as they are, so a second call adds both skills again.
 */
#include "tools/demo/demo_skill_frames.h"

namespace velna::demo {

namespace {

SkillRecord Flying(const char* name, const char* description) {
  SkillRecord s;
  s.Name = name;
  s.Description = description;
  s.DamagePerLevel = 10;
  s.MotionLine = 1;
  s.CastTime = 2;
  s.CastTimePerLevel = 5;
  s.FloatImage = true;
  s.ImageLine = 1;
  s.MoveInterval = 2;
  s.MoveIntervalPerLevel = 20;
  s.HitImage = true;
  s.IconIndex = 10;
  return s;
}

}  // namespace

void AddDemoSkillFrames(std::vector<SkillRecord>& skills) {
  SkillRecord arrow = Flying(kFrostArrowSkill, "가늘고 긴 물줄기를 쏩니다.");
  arrow.Attribute = 2;
  arrow.ManaCost = 3;
  arrow.Damage = 9;
  arrow.Range = 12;
  arrow.Piercing = true;
  arrow.CastSound = "fire.wav";
  arrow.HitSound = "hit.wav";
  arrow.HitImages = {2, -1, 3, 4};
  arrow.HitRepeat = true;
  // Long and thin along the flight: tall going south/north, wide going west/east.
  arrow.FrameX = {3, 3, 1, 1};
  arrow.FrameY = {1, 1, 3, 3};
  // Entry i of the four Frame arrays belongs to one direction. Both shapes keep the same centre: 3
  // + 2/2 = 4 by 1 + 6/2 = 4, and 1 + 6/2 = 4 by 3 + 2/2 = 4.
  arrow.FrameWidth = {2, 2, 6, 6};
  arrow.FrameHeight = {6, 6, 2, 2};
  skills.push_back(arrow);

  SkillRecord burst = Flying(kBurstSkill, "닿는 곳 주위를 함께 태웁니다.");
  burst.Attribute = 1;
  burst.ManaCost = 6;
  burst.Damage = 14;
  burst.Range = 6;
  burst.KnockBack = true;
  burst.HitSameTime = Bool16::FromRaw(1);
  burst.SplashRange = 3;
  burst.SplashRangePerLevel = 10;
  burst.CastSound = "fire.wav";
  burst.HitSound = "hit.wav";
  burst.HitImages = {1, 2, 3, 4};
  burst.NoHitGo = true;
  burst.FrameX = {2, 2, 2, 2};
  burst.FrameY = {2, 2, 2, 2};
  burst.FrameWidth = {4, 4, 4, 4};
  burst.FrameHeight = {4, 4, 4, 4};
  skills.push_back(burst);
}

}  // namespace velna::demo
