// The player's numbered stats: what each number reads and writes, the change hook that may
// veto a change, and the panels redrawn after it.
#include "runtime/gameplay/player_stats.h"

#include <string>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/gameplay/panels.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/core/hook_indexes.h"

namespace velna::runtime {
namespace {


PlayerRecord& Player(RuntimeContext& ctx) { return ctx.Game.PlayerRecords[0]; }

// The change hook with the reported number, the old and the new value; true: go ahead.
bool AskChangeHook(RuntimeContext& ctx, int16_t Reported, int64_t Old, int64_t New) {
  // The hook is an event named by its number. HP going from 50 to 30 passes " 1", "-20", " 50" and
  // " 30": the stat, the difference, the old value and the new one.
  const std::string hook = std::to_string(ctx.Game.HookEventIndexes[hook::kChange]);
  return RunEventWithParams(ctx, hook,
                            {ScriptNumberText(Reported), ScriptNumberText(New - Old), ScriptNumberText(Old),
                             ScriptNumberText(New)},
                            "", "", false);
}

// Gives reading and writing stat 22 the same bounds test; null means the level has no entry.
int32_t* ExpTableEntry(PlayerRecord& p) {
  // The level comes from data: one outside the table reads 0 and writes nothing.
  if (p.Level < 0 || p.Level >= static_cast<int32_t>(p.ExpTable.size())) return nullptr;
  return &p.ExpTable[static_cast<size_t>(p.Level)];
}

// HP or MP: applied when the hook agreed, or when the debug switch is on and the value goes
// down; then kept to 0 .. the total maximum, read after the hook (which may have changed it).
void ChangeCurrent(RuntimeContext& ctx, int16_t Stat, int32_t& Field, int32_t (*TotalMax)(RuntimeContext&),
                   int16_t Value) {
  // The hook sees the value as requested, before the limits below: a request for 150 with a
  // maximum of 100 is reported as 150 and stored as 100.
  const bool agreed = AskChangeHook(ctx, Stat, Field, Value);
  if (!agreed && !(ctx.Run.Invincible && Value < Field)) return;
  Field = Value;
  if (Field < 0) Field = 0;
  if (const int32_t cap = TotalMax(ctx); Field > cap) Field = cap;
}

}  // namespace

int32_t TotalMaxVital(RuntimeContext& ctx) {
  const PlayerRecord& p = Player(ctx);
  // Added in 64 bits and then capped, so a large maximum plus a large bonus cannot overflow.
  return Saturate32(int64_t{p.MaxVital} + p.VitalBonus);
}

int32_t TotalMaxMana(RuntimeContext& ctx) {
  const PlayerRecord& p = Player(ctx);
  return Saturate32(int64_t{p.MaxMana} + p.ManaBonus);
}

// Passes the player's total sight on to the map character, capped to a byte: 200 plus 100 gives
// 255. ChangeStat calls it after writing either part, as the character would otherwise keep its
// old radius.
void SetPlayerRadius(RuntimeContext& ctx) {
  const PlayerRecord& p = Player(ctx);
  ScriptCharacter(ctx, ctx.Session.MyPlayerSlot).Radius(ClampByte(int{p.Sight} + p.SightBonus));
}

// Numbers 2, 4, 5, 6 and 10 read totals with the bonus, 11 to 15 the bare values and 16 to 20 the
// bonuses. Everything is gathered in 64 bits and capped to 16 at the end. An unknown number
// returns false and leaves Value alone.
bool GetStat(RuntimeContext& ctx, int16_t Stat, int16_t& Value) {
  PlayerRecord& p = Player(ctx);
  int64_t v = 0;
  switch (Stat) {
    case 0: v = p.FaceIndex; break;
    case 1: v = p.Vital; break;
    case 2: v = int64_t{p.MaxVital} + p.VitalBonus; break;
    case 3: v = p.Mana; break;
    case 4: v = int64_t{p.MaxMana} + p.ManaBonus; break;
    case 5: v = int64_t{p.Offense} + p.OffenseBonus; break;
    case 6: v = int64_t{p.Defense} + p.DefenseBonus; break;
    case 7: v = p.ResistFire; break;
    case 8: v = p.ResistIce; break;
    case 9: v = p.ResistLightning; break;
    case 10: v = int{p.Sight} + p.SightBonus; break;
    case 11: v = p.MaxVital; break;
    case 12: v = p.MaxMana; break;
    case 13: v = p.Offense; break;
    case 14: v = p.Defense; break;
    case 15: v = p.Sight; break;
    case 16: v = p.VitalBonus; break;
    case 17: v = p.ManaBonus; break;
    case 18: v = p.OffenseBonus; break;
    case 19: v = p.DefenseBonus; break;
    case 20: v = p.SightBonus; break;
    case 21: v = p.ExpRemaining; break;
    case 22: {
      const int32_t* e = ExpTableEntry(p);
      v = e ? *e : 0;
      break;
    }
    case 23: v = p.BonusPoints; break;
    case 24: v = p.VitalPerLevel; break;
    case 25: v = p.ManaPerLevel; break;
    case 26: v = p.OffensePerLevel; break;
    case 27: v = p.DefensePerLevel; break;
    case 28: v = p.WeaponSkill; break;
    case 29: v = p.ReadySkillIndex; break;
    case 30: v = p.WeaponItem; break;
    case 31: v = p.Kills; break;
    default:
      // Numbers 32 to 41 are the weapon masteries, entries 0 to 9, so 35 reads entry 3.
      if (Stat < 32 || Stat > 41) return false;
      v = p.WeaponMastery[static_cast<size_t>(Stat - 32)];
  }
  Value = Saturate16(v);
  return true;
}

// Writes one stat, for most of the fighting values only when the change hook agrees. True means
// the number exists, not that the change was made: a refused change returns true as well. Setting
// HP to 0 here starts no death check; that is CheckPlayerHP's work.
bool ChangeStat(RuntimeContext& ctx, int16_t Stat, int32_t Value32) {
  // This range test is also what keeps the default case below within the ten weapon masteries.
  if (Stat < 0 || Stat > 41) return false;
  PlayerRecord& p = Player(ctx);
  const int16_t Value = Saturate16(Value32);
  const auto total_sight = [&p] { return int{p.Sight} + p.SightBonus; };
  switch (Stat) {
    case 1: ChangeCurrent(ctx, 1, p.Vital, TotalMaxVital, Value); break;
    case 3: ChangeCurrent(ctx, 3, p.Mana, TotalMaxMana, Value); break;
    case 2:
    case 11:
      // Numbers 2 and 11 both write the bare maximum, and the hook hears either as 2.
      if (AskChangeHook(ctx, 2, TotalMaxVital(ctx), Value)) {
        p.MaxVital = Value;
        // A maximum below 1 sets the maximum and the current HP to 1 without asking the hook
        // again. HP standing above a lowered maximum is not cut here; CheckPlayerHP does that.
        if (Value < 1) p.MaxVital = p.Vital = 1;
      }
      break;
    case 4:
    case 12:
      if (AskChangeHook(ctx, 4, TotalMaxMana(ctx), Value)) {
        p.MaxMana = Value;
        if (Value < 1) p.MaxMana = p.Mana = 1;
      }
      break;
    case 5:
    case 13:
      if (AskChangeHook(ctx, 5, int64_t{p.Offense} + p.OffenseBonus, Value)) p.Offense = Value;
      break;
    case 6:
    case 14:
      if (AskChangeHook(ctx, 6, int64_t{p.Defense} + p.DefenseBonus, Value)) p.Defense = Value;
      break;
    case 7:
      if (AskChangeHook(ctx, 7, p.ResistFire, Value)) p.ResistFire = Value;
      break;
    case 8:
      if (AskChangeHook(ctx, 8, p.ResistIce, Value)) p.ResistIce = Value;
      break;
    case 9:
      if (AskChangeHook(ctx, 9, p.ResistLightning, Value)) p.ResistLightning = Value;
      break;
    case 10:
    case 15:
      // Base sight is written without asking the hook, unlike the sight bonus in case 20.
      p.Sight = ClampByte(Value);
      SetPlayerRadius(ctx);
      break;
    case 16:
      // Bonuses are reported under the number of the total they belong to, so the hook hears 2
      // here and not 16.
      if (AskChangeHook(ctx, 2, TotalMaxVital(ctx), Value)) p.VitalBonus = Value;
      break;
    case 17:
      if (AskChangeHook(ctx, 4, TotalMaxMana(ctx), Value)) p.ManaBonus = Value;
      break;
    case 18:
      if (AskChangeHook(ctx, 5, int64_t{p.Offense} + p.OffenseBonus, Value)) p.OffenseBonus = Value;
      break;
    case 19:
      if (AskChangeHook(ctx, 6, int64_t{p.Defense} + p.DefenseBonus, Value)) p.DefenseBonus = Value;
      break;
    case 20:
      if (AskChangeHook(ctx, 10, total_sight(), Value)) {
        p.SightBonus = ClampByte(Value);
        SetPlayerRadius(ctx);
      }
      break;
    // From here on the values are stored as they come, with no hook and no limit beyond the 16-bit
    // cap above.
    case 0: p.FaceIndex = Value; break;
    case 21: p.ExpRemaining = Value; break;
    case 22:
      if (int32_t* e = ExpTableEntry(p)) *e = Value;
      break;
    case 23: p.BonusPoints = Value; break;
    case 24: p.VitalPerLevel = Value; break;
    case 25: p.ManaPerLevel = Value; break;
    case 26: p.OffensePerLevel = Value; break;
    case 27: p.DefensePerLevel = Value; break;
    case 28: p.WeaponSkill = Value; break;
    case 29: p.ReadySkillIndex = Value; break;
    case 30: p.WeaponItem = Value; break;
    case 31: p.Kills = Value; break;
    default: p.WeaponMastery[static_cast<size_t>(Stat - 32)] = Value; break;
  }
  // Both panels are redrawn even after a refusal, since the hook's event may itself have changed
  // what they show.
  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
  return true;
}

}  // namespace velna::runtime
