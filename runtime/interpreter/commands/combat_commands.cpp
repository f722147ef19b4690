// SETHOSTILE, SHOTSKILL, KILLHIM, REBIRTH and DAMAGE: the commands that let a script take
// part in fights. An entry that names a player slot where an NPC is meant is a fault of the
// event; the entries before it keep what they did.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "gamedata/map/npc_record.h"
#include "gamedata/script/script_text.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/combat/kills_and_loot.h"
#include "runtime/gameplay/combat/shoot_skill.h"
#include "runtime/gameplay/skills.h"
#include "runtime/interpreter/blocking_wait.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/character_targets.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/interpreter/wait_list.h"
#include "runtime/world/map_entry_state.h"
#include "runtime/world/skill_shots.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

// The shot flags as the engine takes them: a byte that is not 0 is set.
constexpr uint8_t kByteTrue = 255;

// A 32-bit number that must fit the narrower width of a shot value.
template <typename T>
T Narrow(int32_t v) {
  if (v < INT16_MIN || v > INT16_MAX || (sizeof(T) == 1 && (v < 0 || v > 255))) ThrowFault(kFaultOverflow);
  return static_cast<T>(v);
}

void SetHostile(CommandCall& c) { SetBattleMode(c.ctx, ToBoolean(c.Arg(1))); }

// Replaces the damage of the hit whose hook is running.
void Damage(CommandCall& c) {
  c.ctx.Combat.DamageOverride = ToInt16(c.Arg(1));
  c.ctx.Combat.DamageOverrideSet = true;
}

// The player shoots at once with mode 0, goes through its own preparation (weapon, mana,
// action record) with "1" to "3", and fires a harmless skill shot with anything else.
void PlayerShot(CommandCall& c, int16_t skill) {
  RuntimeContext& ctx = c.ctx;
  const std::string& mode = c.Arg(5);
  if (ToInt16(mode) == 0) {
    const SkillRecord& S = ctx.Game.Skills[static_cast<size_t>(skill)];
    const uint8_t level = Narrow<uint8_t>(ctx.Game.PlayerRecords[0].Level);
    ctx.Systems.ShootSkill(ctx, skill, 0, level, 0, S.MoveInterval, S.Range, 0, 0, true, -1);
  } else if (mode == "1" || mode == "2" || mode == "3") {
    PrepareSkillShot(ctx, c.Arg(2), c.Arg(4), static_cast<uint8_t>(mode[0] - '1'), 0, ToBoolean(c.Arg(6)));
  } else {
    PrepareSkillShot(ctx, c.Arg(2), "", kShotSkill, -1, false);
  }
}

void ShotSkill(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const int16_t skill = ctx.Systems.FindSkill(ctx, c.Arg(2));
  // An empty skill table has no skill 0 to fall back on.
  if (!SkillExists(ctx, skill)) ThrowFault(kFaultOutOfRange);
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  for (const int16_t n : list) {
    ScriptCharacter(ctx, n);
    if (n == 0) {
      PlayerShot(c, skill);
    } else {
      const NPCRecord& r = ScriptNpcRecord(ctx, n - kPlayerSlots);
      const int16_t k = ToInt16(c.Arg(5));
      const bool in_range = k >= 1 && k <= 3;
      const SkillRecord& S = ctx.Game.Skills[static_cast<size_t>(skill)];
      ctx.Systems.ShootSkill(ctx, skill, n, r.Level, Narrow<int16_t>(r.AttackInterval), S.MoveInterval, S.Range, 0,
                             in_range ? kByteTrue : 0, !in_range, -1);
    }
    AddToWaitList(c.run.Waits, n);
  }
  if (WaitArgBlocks(c.Arg(3))) BlockScript(ctx, c.run, kWaitSkills, list.front());
}

// A list that begins with the player kills nobody. The kill runs the get and level-up hooks
// (loot, experience); when one of them enters a map the rest of the list named characters
// that are gone, and the list stops there.
void KillHim(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  const bool quiet = ToBoolean(c.Arg(3));
  for (const int16_t n : list) {
    if (list.front() == 0) continue;
    clsCharacters& ch = ScriptCharacter(ctx, n);
    if (ch.Died()) continue;
    const int32_t npc = ch.Index() - kPlayerSlots;
    ScriptNpcRecord(ctx, npc);
    const uint32_t entries = ctx.Entry.EntryCount;
    KillCharacter(ctx, static_cast<int16_t>(npc), true, true, quiet);
    if (ctx.Entry.EntryCount != entries) {
      ClearWaitList(c.run.Waits);
      return;
    }
    clsCharacters& dead = ScriptCharacter(ctx, n);
    AddToWaitList(c.run.Waits, n);
    dead.Field2(true);
    dead.Field16(false);
  }
  if (WaitArgBlocks(c.Arg(2))) BlockScript(ctx, c.run, kWaitAnimation, list.front());
}

// Heals and stands up every listed NPC, living or dead.
void Rebirth(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  for (const int16_t n : ParseCharacterList(ctx, c.Arg(1))) {
    NPCRecord& r = ScriptNpcRecord(ctx, n - kPlayerSlots);
    r.CurrentVital = r.Vital;
    clsCharacters& ch = ScriptCharacter(ctx, n);
    ch.Died(false);
    ch.Visible(true);
    ch.SkipRate(r.SkipRate);
    ch.MoveType(r.MoveType);
    ch.CurrentAnimationIndex(0);
    // Setting the direction again shows its standing image.
    ch.Direction(ch.Direction());
    ch.ResetSuggestPos();
    ch.StopSpecAni();
    ch.ResetMyPos(false, false);
    ch.RemarkMyPos();
  }
}

constexpr CommandEntry kCombatCommands[] = {
    {"SETHOSTILE", &SetHostile}, {"SHOTSKILL", &ShotSkill}, {"KILLHIM", &KillHim},
    {"REBIRTH", &Rebirth},       {"DAMAGE", &Damage},
};

}  // namespace

std::span<const CommandEntry> CombatCommands() { return kCombatCommands; }

}  // namespace velna::runtime
