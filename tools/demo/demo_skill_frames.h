#pragma once
#include <vector>

#include "gamedata/database/skill_record.h"

namespace velna::demo {

// Skills to look at in the skill editor's test page: a hit box of its own per direction,
// hit frames with a gap, cast and hit sounds, an explosion at launch.
inline constexpr const char* kFrostArrowSkill = "물 화살";
inline constexpr const char* kBurstSkill = "폭발 구슬";

void AddDemoSkillFrames(std::vector<SkillRecord>& skills);

}  // namespace velna::demo
