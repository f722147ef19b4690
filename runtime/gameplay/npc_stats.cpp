// The NPC stat numbers: the same numbering as the player's where the NPC record has the
// field. Setting a stat writes the record only, except HP, which goes through the hit so the
// NPC can die.
#include <string>

#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/interpreter/script_fault.h"

namespace velna::runtime {
namespace {

// The bounds test that both stat functions rely on: an index outside the map's NPCs raises the
// out-of-range fault before any record is touched. The result refers to the record itself, so
// writes through it are lasting.
NPCRecord& Npc(RuntimeContext& ctx, int16_t NPC) {
  auto& npcs = ctx.Map.NPCs;
  if (NPC < 0 || static_cast<size_t>(NPC) >= npcs.size()) ThrowFault(kFaultOutOfRange);
  return npcs[static_cast<size_t>(NPC)];
}

// Stats 7 to 9 are one resistance, shown only under its own attribute.
bool ResistanceMatches(const NPCRecord& n, int16_t Stat) { return n.ResistAttribute == Stat - 7; }

}  // namespace

// Returns false for a number NPCs do not have and leaves Value as it was.
bool GetNPCStat(RuntimeContext& ctx, int16_t NPC, int16_t Stat, int16_t& Value) {
  NPCRecord& n = Npc(ctx, NPC);
  switch (Stat) {
    case 1: Value = n.CurrentVital; return true;
    case 2: Value = n.Vital; return true;
    case 5: Value = n.Offense; return true;
    case 6: Value = n.Defense; return true;
    case 7:
    case 8:
    case 9:
      // Under another attribute Value stays untouched although the result is true, so the caller's
      // starting value is what it gets. ResistAttribute 1, for example, answers to stat 8 only.
      if (ResistanceMatches(n, Stat)) Value = n.ResistValue;
      return true;
    case 10: Value = n.LightRadius; return true;
    // Fields that may be wider than the script's 16 bits are capped, so 40000 reads as 32767.
    case 21: Value = Saturate16(n.Experience); return true;
    case 28: Value = Saturate16(n.SkillIndex); return true;
    case 32: Value = n.MoveType; return true;
    case 33: Value = n.SkipRate; return true;
    case 34: Value = n.Hostile ? -1 : 0; return true;
    case 35: Value = Saturate16(n.Money); return true;
    case 36: Value = n.Level; return true;
    case 37: Value = Saturate16(n.AttackInterval); return true;
    case 38: Value = n.Range; return true;
    case 39: Value = n.MoveInterval; return true;
    default: return false;
  }
}

bool SetNPCStat(RuntimeContext& ctx, int16_t NPC, int16_t Stat, int16_t Value) {
  NPCRecord& n = Npc(ctx, NPC);
  switch (Stat) {
    case 1:
      // The hit takes damage, not a target, so the difference is passed: from 50 HP, setting 20 is
      // a hit of 30 and setting 60 is one of -10. The subtraction is done in 32 bits and then
      // capped to 16.
      ctx.Systems.NPCHit(ctx, NPC, Saturate16(int32_t{n.CurrentVital} - Value), false);
      return true;
    case 2: n.Vital = Value; return true;
    case 5: n.Offense = Value; return true;
    case 6: n.Defense = Value; return true;
    case 7:
    case 8:
    case 9:
      if (ResistanceMatches(n, Stat)) n.ResistValue = ClampByte(Value);
      return true;
    // Byte fields are clamped, not wrapped: 300 is stored as 255 and -5 as 0.
    case 10: n.LightRadius = ClampByte(Value); return true;
    case 21: n.Experience = Value; return true;
    case 28: n.SkillIndex = Value; return true;
    case 32: n.MoveType = ClampByte(Value); return true;
    case 33: n.SkipRate = ClampByte(Value); return true;
    // Any value but 0 means hostile, so the -1 that GetNPCStat reports can be written back.
    case 34: n.Hostile = Value != 0; return true;
    case 35: n.Money = Value; return true;
    case 36: n.Level = ClampByte(Value); return true;
    case 37: n.AttackInterval = Value; return true;
    case 38: n.Range = Value; return true;
    case 39: n.MoveInterval = Value; return true;
    default: return false;
  }
}

}  // namespace velna::runtime
