#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// Skill shots launched from a character.

// Launches a shot of the skill from the character in CasterSlot. MotionLine -1: the
// skill's own casting motion.
void ShootSkill(RuntimeContext& ctx, int16_t SkillIndex, int16_t CasterSlot, uint8_t Level, int16_t CastDelay,
                int16_t MoveInterval, int16_t Range, int16_t ShotKind, uint8_t IgnoreAlly, bool AlreadyDie,
                int16_t MotionLine);

}  // namespace velna::runtime
