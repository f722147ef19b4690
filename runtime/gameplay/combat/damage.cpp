// The damage of skill hits on the player and on NPCs, the hit hooks that may replace it,
// and the NPC's hit mark.
#include "runtime/gameplay/combat/damage.h"

#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/helpers/apply_rate_by_level.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/combat/kills_and_loot.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/widgets/text_chars.h"
#include "runtime/world/timers.h"
#include "runtime/world/world_lookups.h"
#include "runtime/core/hook_indexes.h"

namespace velna::runtime {
namespace {

constexpr int16_t kHitMarkFrames = 57;
constexpr int16_t kRepeatHitMarkFrames = 3;

// D - D / 100 x Percent in floating point, halves to even.
int64_t LessPercent(int64_t D, int64_t Percent) {
  return RoundHalfEven(static_cast<double>(D) - static_cast<double>(D) / 100.0 * static_cast<double>(Percent));
}

// The player's resistance R per cent against an attack of D points.
int64_t ResistedByPlayer(int64_t D, int64_t R) {
  if (R >= 100) return -(D / 2);
  if (R <= 0) return D + D / 2;
  return LessPercent(D, R);
}

// Clears the override and runs hook k with the six hit texts; false: the hook cancelled.
bool RunHitHook(RuntimeContext& ctx, size_t k, const std::string& NPCName, int16_t NPC, int64_t D,
                const SkillRecord& skill, int16_t SkillIndex, int64_t Left, bool Skip) {
  ctx.Combat.DamageOverride = 0;
  ctx.Combat.DamageOverrideSet = false;
  return RunEventWithParams(ctx, std::to_string(ctx.Game.HookEventIndexes[k]),
                            {NPCName, ScriptNumberText(int64_t{NPC} + 8), ScriptNumberText(D), skill.Name,
                             ScriptNumberText(SkillIndex), ScriptNumberText(Left)},
                            "", "", Skip);
}

int64_t Overridden(RuntimeContext& ctx, int64_t D) {
  return ctx.Combat.DamageOverrideSet ? Saturate16(ctx.Combat.DamageOverride) : D;
}

// The skill a shot carries: a copy, since the hook may change the tables.
bool SkillOf(RuntimeContext& ctx, int16_t SkillIndex, SkillRecord& skill, const char* who) {
  if (!SkillExists(ctx, SkillIndex)) {
    ctx.Log(std::string(who) + ": no skill " + std::to_string(SkillIndex) + "; the hit is ignored");
    return false;
  }
  skill = ctx.Game.Skills[static_cast<size_t>(SkillIndex)];
  return true;
}

// The player's offense with the weapon; a weapon number outside the item table adds 0.
int64_t WeaponDamage(RuntimeContext& ctx) {
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  int64_t d = int64_t{p.Offense} + p.OffenseBonus;
  if (ItemExists(ctx, p.WeaponItem)) d += ctx.Game.Items[static_cast<size_t>(p.WeaponItem)].DamageBonus;
  return d;
}

void ShowHitMark(RuntimeContext& ctx, int16_t NPC) {
  DrawNPCMark(ctx, NPC);
  clsCharacters& c = ScriptCharacter(ctx, int32_t{NPC} + 8);
  const int32_t timer = int32_t{c.Field15()} - 1;
  if (timer >= 0) {
    // A further hit while the mark shows: it goes soon after.
    if (static_cast<size_t>(timer) < ctx.Game.Timers.size())
      ctx.Game.Timers[static_cast<size_t>(timer)].Count = kRepeatHitMarkFrames;
    return;
  }
  c.VisibleCharMark(true);
  const int16_t slot = AddTimer(ctx, kHitMarkTimer, kHitMarkFrames, static_cast<int16_t>(NPC + 8), "");
  c.Field15(Saturate16(int32_t{slot} + 1));
}

}  // namespace

void DamagePlayer(RuntimeContext& ctx, int16_t NPC, int16_t SkillIndex) {
  if (ctx.Run.Invincible) return;
  const NPCRecord* caster = NpcRecord(ctx, NPC);
  if (!caster) {
    ctx.Log("DamagePlayer: no NPC " + std::to_string(NPC) + "; the hit is ignored");
    return;
  }
  SkillRecord skill;
  if (!SkillOf(ctx, SkillIndex, skill, "DamagePlayer")) return;
  const std::string name = caster->Name;
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  int64_t D = caster->Offense;
  switch (skill.Attribute) {
    case 0: D -= int64_t{p.Defense} + p.DefenseBonus; break;
    case 1: D = ResistedByPlayer(D, p.ResistFire); break;
    case 2: D = ResistedByPlayer(D, p.ResistIce); break;
    case 3: D = ResistedByPlayer(D, p.ResistLightning); break;
    default: break;
  }
  D = Saturate16(D);
  if (D < 0) D = 1;
  if (!RunHitHook(ctx, hook::kHitTaken, name, NPC, D, skill, SkillIndex, int64_t{p.Vital} - D, false)) return;
  D = Overridden(ctx, D);

  const PlayerRecord& after = ctx.Game.PlayerRecords[0];
  ChangeStat(ctx, 1, Saturate32(int64_t{after.Vital} - D));
  if (after.Vital > TotalMaxVital(ctx)) ChangeStat(ctx, 1, TotalMaxVital(ctx));
  if (skill.KnockBack) {
    ScriptCharacter(ctx, 0).KnockBack();
    FocusCharacter(ctx);
  }
  CheckPlayerHP(ctx);
  if (D != 0 && !ctx.Ui.SystemMenuOpen) ctx.Systems.PlaySound(ctx, ctx.Game.PlayerRecords[0].HitSound);
  ctx.Systems.DrawStatusPanel(ctx);
}

bool DamageNPC(RuntimeContext& ctx, int16_t NPC, int16_t SkillIndex, int16_t Mode, bool Quiet) {
  const NPCRecord* target = NpcRecord(ctx, NPC);
  if (!target) {
    ctx.Log("DamageNPC: no NPC " + std::to_string(NPC) + "; the hit is ignored");
    return false;
  }
  if (!target->Hostile) return false;
  SkillRecord skill;
  if (!SkillOf(ctx, SkillIndex, skill, "DamageNPC")) return false;
  if (skill.WeaponType == 0) Mode = 1;

  const int16_t level = Saturate16(ctx.Game.PlayerRecords[0].Level);
  const int64_t by_skill = ApplyRateByLevel(skill.Damage, skill.DamagePerLevel, level);
  int64_t D = Mode == 0 ? WeaponDamage(ctx) : Mode == 1 ? by_skill : by_skill + WeaponDamage(ctx);
  D = Saturate16(D);

  if (skill.Attribute == 0) {
    D -= target->Defense;
  } else if (skill.Attribute == int{target->ResistAttribute} + 1) {
    D = target->ResistValue == 100 ? -(D / 2) : LessPercent(D, target->ResistValue);
  } else if (target->ResistValue != 0) {
    // An NPC that resists one element takes half as much again from the others.
    D = LessPercent(D, -50);
  }
  D = Saturate16(D);
  if (D <= 0) D = 1;

  const std::string name = target->Name;
  if (!RunHitHook(ctx, hook::kHit, name, NPC, D, skill, SkillIndex, int64_t{target->CurrentVital} - D, Quiet))
    return false;
  D = Overridden(ctx, D);
  // The hook may have changed the map.
  if (!NpcRecord(ctx, NPC)) return false;
  if (skill.KnockBack) ScriptCharacter(ctx, int32_t{NPC} + 8).KnockBack();
  return ctx.Systems.NPCHit(ctx, NPC, static_cast<int16_t>(D), Quiet);
}

bool NPCHit(RuntimeContext& ctx, int16_t NPC, int16_t Damage, bool NoKill) {
  NPCRecord* n = NpcRecord(ctx, NPC);
  if (!n) {
    ctx.Log("NPCHit: no NPC " + std::to_string(NPC) + "; the hit is ignored");
    return false;
  }
  n->CurrentVital = Saturate16(int32_t{n->CurrentVital} - Damage);
  if (n->CurrentVital > n->Vital) n->CurrentVital = n->Vital;
  bool result = false;
  if (n->CurrentVital < 1 && !NoKill) {
    const bool hold = n->HoldDie;
    result = KillCharacter(ctx, NPC, false, hold, false);
  } else if (Damage > 0) {
    ctx.Systems.PlaySound(ctx, n->HitSound);
  }
  // The mark shows also after a death, but not on the map a death event moved to.
  if (!result && NpcRecord(ctx, NPC)) ShowHitMark(ctx, NPC);
  return result;
}

}  // namespace velna::runtime
