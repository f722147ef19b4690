// The player's skill shots and the skills in flight: PrepareSkillShot turns a request to
// fire into the local player's queued action, ProcessSkills moves the skills of the map view
// and applies their hits.
#include "runtime/world/skill_shots.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/helpers/apply_rate_by_level.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/world/player_actions.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

constexpr int16_t kManaStat = 3;
constexpr uint8_t kNoManaCaption = 59;

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Whether a number (as a reference text holds it) names an entry of the table.
bool NamesEntry(double number, bool (*exists)(const RuntimeContext&, int32_t), const RuntimeContext& ctx) {
  return std::floor(number) == number && number >= 0 && number <= INT16_MAX &&
         exists(ctx, static_cast<int32_t>(number));
}

// The weapon's mastery for the player's class; 0 for a weapon type or class beyond the tables.
int32_t Mastery(RuntimeContext& ctx, const PlayerRecord& player, const ItemRecord& weapon) {
  if (player.ClassIndex >= ctx.Game.PlayerClasses.size() || weapon.WeaponType >= PlayerRecord::kWeaponTypes) return 0;
  return ctx.Game.PlayerClasses[player.ClassIndex].WeaponMastery[weapon.WeaponType];
}

}  // namespace

void PrepareSkillShot(RuntimeContext& ctx, const std::string& SkillRef, const std::string& WeaponRef,
                      uint8_t ShotSource, int16_t Harmless, bool PayMana) {
  GameState& g = ctx.Game;
  // 1. The skill.
  int32_t k = -1;
  if (const auto number = ParseNumber(SkillRef)) {
    if (*number == -1) return;
    if (!NamesEntry(*number, &SkillExists, ctx)) {
      ShowRuntimeMessage(ctx, "런타임 오류 :\r\n\r\n스킬이 없습니다 : [" + SkillRef +
                                  "]\r\n\r\n이 스킬을 발사할 수 없습니다");
      return;
    }
    k = static_cast<int32_t>(*number);
  } else if (!SkillRef.empty()) {
    k = ctx.Systems.FindSkill(ctx, SkillRef);
    if (!SkillExists(ctx, k)) return;
  } else {
    return;
  }
  if (ShotSource > kShotThroughWeapon) return;

  // 2. The weapon item; one outside the items is no weapon.
  int32_t w = -1;
  if (const auto number = ParseNumber(WeaponRef)) {
    if (NamesEntry(*number, &ItemExists, ctx)) w = static_cast<int32_t>(*number);
  } else if (!WeaponRef.empty()) {
    w = ctx.Systems.FindItemIndex(ctx, WeaponRef);
    if (!ItemExists(ctx, w)) w = -1;
  }

  PlayerRecord& player = g.PlayerRecords[0];
  const SkillRecord& S = g.Skills[static_cast<size_t>(k)];
  // 3. Mana, spent before the weapon is checked: a shot that then lacks its weapon keeps
  // it spent.
  if (PayMana) {
    if (player.Mana < S.ManaCost) {
      ctx.Systems.ShowBalloonMessage(ctx, ctx.Game.SystemCaptions[kNoManaCaption], 3, 1, 3, false);
      return;
    }
    if (!ctx.Run.Invincible) ctx.Systems.ChangeStat(ctx, kManaStat, player.Mana - S.ManaCost);
    ctx.Systems.DrawStatusPanel(ctx);
  }

  // 4. The weapon a weapon shot needs.
  if (ShotSource != kShotSkill && w == -1) {
    ShowRuntimeMessage(ctx, "지정된 무기가 없습니다 : " + WeaponRef + "\r\n\r\n이 스킬을 발사할 수 없습니다 : \"" +
                                SkillRef + "\"");
    return;
  }

  // 5. The launch values.
  const int16_t L = Clamp16(player.Level);
  PlayerActionRecord& a = ctx.Session.MyAction;
  auto& P = a.P;
  switch (ShotSource) {
    case kShotSkill:
      P[2] = ApplyRateByLevel(S.CastTime, Clamp16(-S.CastTimePerLevel), L);
      P[3] = ApplyRateByLevel(S.MoveInterval, S.MoveIntervalPerLevel, L);
      P[4] = S.Range;
      P[5] = 1;
      break;
    case kShotWeapon: {
      const ItemRecord& W = g.Items[static_cast<size_t>(w)];
      P[2] = Clamp16(std::max<int32_t>(W.CastSpeed - Mastery(ctx, player, W), 0));
      P[3] = W.SkillMoveInterval;
      P[4] = W.SkillRange;
      P[5] = 0;
      break;
    }
    default: {
      const ItemRecord& W = g.Items[static_cast<size_t>(w)];
      // Only the sum is raised to 0: a mastery above the weapon's speed shortens the skill.
      const int16_t y = Clamp16(std::max<int32_t>(S.CastTime + W.CastSpeed - Mastery(ctx, player, W), 0));
      P[2] = ApplyRateByLevel(y, Clamp16(-S.CastTimePerLevel), L);
      P[3] = Clamp16(ApplyRateByLevel(S.MoveInterval, S.MoveIntervalPerLevel, L) + W.SkillMoveInterval);
      P[4] = Clamp16(S.Range + W.SkillRange);
      P[5] = 2;
      break;
    }
  }
  a.Action = kFireAction;
  a.PlayerSlot = ctx.Session.MyPlayerSlot;
  a.Queued = -1;
  P[0] = static_cast<int16_t>(k);
  P[1] = L;
  P[6] = Harmless;
}

void ProcessSkills(RuntimeContext& ctx, std::vector<int16_t>& FinishedSkills) {
  FinishedSkills.assign(1, -1);
  clsLayer5* view = ctx.Map.MapLayer.get();
  if (!view) return;
  std::vector<int16_t> crashed{-1};
  view->ProcessSkillLoop(crashed, FinishedSkills);
  if (crashed.empty() || crashed.front() == -1) return;
  const GameState& g = ctx.Game;
  std::vector<int16_t> touched;
  for (const int16_t s : crashed) {
    if (s < 0 || s > view->GetBindingSkillsNumber()) continue;
    const std::shared_ptr<clsCharacters> K = view->GetBindingSkill(s);
    if (!K) continue;
    const int16_t k = K->Index();
    if (!SkillExists(ctx, k)) continue;
    const SkillRecord& S = g.Skills[static_cast<size_t>(k)];
    // Read before the hits: their events may load other tables.
    const bool radiate = S.Radiate;
    const uint8_t light = S.MotionRepeat ? 4 : 2;
    // Skills with a splash play no hit sound here.
    if (S.SplashRange == 0) ctx.Systems.PlaySound(ctx, S.HitSound);
    K->GetCurrentCrashChar(touched);
    if (touched.empty()) touched.assign(1, -1);
    int32_t lit = -1;
    const int16_t caster = K->Field4();
    if (!K->Died()) {
      if (touched.front() == 0) {
        // Another player's skill (slots 1 to 7) does nothing to the player, nor does the
        // skill of an NPC that is gone.
        if (caster >= kPlayerSlots && NpcRecord(ctx, caster - kPlayerSlots))
          ctx.Systems.DamagePlayer(ctx, static_cast<int16_t>(caster - kPlayerSlots), k);
      } else if (touched.front() != -1 && caster == 0) {
        for (const int16_t h : touched) {
          // The player's skill does nothing to the other players, nor to NPCs that are gone.
          if (h < kPlayerSlots || !NpcRecord(ctx, h - kPlayerSlots)) continue;
          // A death that enters another map drops the rest of the frame's hits and the list
          // of ended skills: they belong to the map that was left.
          if (ctx.Systems.DamageNPC(ctx, static_cast<int16_t>(h - kPlayerSlots), k, K->Field8(), false)) {
            FinishedSkills.assign(1, -1);
            return;
          }
          if (radiate) lit = h;
        }
      }
    }
    if (clsCharacters* t = CharacterInSlot(ctx, lit)) t->StartRadiusAni(light, true);
  }
}

}  // namespace velna::runtime
