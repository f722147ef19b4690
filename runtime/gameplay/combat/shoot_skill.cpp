// Launching a skill shot: the skill's record and the shot's numbers go to the map view's
// skill list, which flies the shot and reports its hits (ProcessSkills).
#include "runtime/gameplay/combat/shoot_skill.h"

#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

// The view flies shots only from characters it has bound.
bool BoundToView(RuntimeContext& ctx, const clsLayer5& view, int16_t slot) {
  const clsCharacters* c = CharacterInSlot(ctx, slot);
  return c && slot < view.BoundCharacterCount() && view.BoundCharacter(slot) == c;
}

}  // namespace

void ShootSkill(RuntimeContext& ctx, int16_t SkillIndex, int16_t CasterSlot, uint8_t /*Level*/, int16_t CastDelay,
                int16_t MoveInterval, int16_t Range, int16_t ShotKind, uint8_t IgnoreAlly, bool AlreadyDie,
                int16_t MotionLine) {
  if (!SkillExists(ctx, SkillIndex)) {
    ctx.Log("ShootSkill: no skill " + std::to_string(SkillIndex) + "; nothing is fired");
    return;
  }
  clsLayer5* view = ctx.Map.MapLayer.get();
  if (!view || !BoundToView(ctx, *view, CasterSlot)) {
    ctx.Log("ShootSkill: no character " + std::to_string(CasterSlot) + " on the map; nothing is fired");
    return;
  }
  const SkillRecord& S = ctx.Game.Skills[static_cast<size_t>(SkillIndex)];
  uint8_t radius = 0;
  if (S.Radiate) {
    ScriptCharacter(ctx, CasterSlot).StartRadiusAni(S.MotionRepeat ? 4 : 2, false);
    radius = 1;
  }
  const int16_t motion = MotionLine == -1 ? S.MotionLine : MotionLine;
  view->AddSkill(CasterSlot, SkillIndex, true, static_cast<uint8_t>(motion), static_cast<uint8_t>(CastDelay),
                 S.MotionRepeat, S.FloatImage, S.FrameX, S.FrameY, S.FrameWidth, S.FrameHeight,
                 static_cast<uint8_t>(S.ImageLine), static_cast<uint8_t>(MoveInterval), S.TransparentWall, S.HitImage,
                 S.HitImages, S.HitRepeat, S.Piercing, IgnoreAlly != 0, Range, S.NoHitGo, ShotKind, S.SplashRange,
                 S.HitSameTime.Raw(), radius, AlreadyDie);
  ctx.Systems.PlaySound(ctx, S.CastSound);
}

}  // namespace velna::runtime
