// An NPC's attack decision, once a frame for each drawn hostile NPC: a melee NPC strikes the
// player it bumps into, a ranged one fires along its column or row when the player stands
// within its range there.
#include "runtime/gameplay/combat/npc_attack.h"

#include <cstdlib>

#include "engine/characters/cls_characters.h"
#include "gamedata/map/npc_record.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/combat/shoot_skill.h"
#include "runtime/world/map_entry_state.h"
#include "runtime/world/world_lookups.h"
#include "engine/characters/directions.h"

namespace velna::runtime {
namespace {

// Field10 of an NPC: its melee contact with the player.
constexpr int16_t kNoMeleeContact = 0;
constexpr int16_t kMeleeContactGoesOn = 1;
constexpr int16_t kMeleeContactBegun = 2;

// FrameWidth / FrameHeight by direction: south, north, west, east.
constexpr size_t kNorthFrame = 1, kEastFrame = 3;

// Launching runs no event, so the records stay valid across it.
void Fire(RuntimeContext& ctx, const NPCRecord& R, int32_t NPC) {
  ctx.Systems.ShootSkill(ctx, static_cast<int16_t>(R.SkillIndex), static_cast<int16_t>(NPC + kPlayerSlots), R.Level,
                         static_cast<int16_t>(R.AttackInterval), R.MoveInterval, R.Range, 0, 255, false,
                         static_cast<int16_t>(R.ImageLine - 1));
}

void Melee(RuntimeContext& ctx, const NPCRecord& R, int32_t NPC, clsCharacters& C) {
  if (C.CheckThereByDirection(C.Direction(), -1, -1, false, false, false, false, false)) {
    C.Field10(kNoMeleeContact);
    return;
  }
  if (C.CurrentCrashBlock()) return;
  C.Field10(C.Field10() == kNoMeleeContact ? kMeleeContactBegun : kMeleeContactGoesOn);
  if (!C.CheckCrashedChars(0, false)) return;
  const bool begun = C.Field10() == kMeleeContactBegun;
  Fire(ctx, R, NPC);
  if (begun) C.LeftPausePhase(1);
}

void Ranged(RuntimeContext& ctx, const NPCRecord& R, const SkillRecord& S, int32_t NPC, clsCharacters& C,
            const clsCharacters& P) {
  const int32_t half_w = S.FrameWidth[kNorthFrame] / 2;
  const int32_t centre_x = C.X() + C.WidthArea() / 2;
  uint8_t dir = 0;
  int32_t distance = 0;
  if (!(P.X() + P.WidthArea() <= centre_x - half_w || P.X() >= centre_x + half_w)) {
    dir = P.Y() > C.Y() ? direction::kSouth : direction::kNorth;
    distance = std::abs(P.Y() - C.Y());
  } else {
    const int32_t h = S.FrameHeight[kEastFrame];
    const int32_t centre_y = C.Y() - C.HeightArea() + C.HeightArea() / 2;
    if ((centre_y <= P.Y() && P.Y() < centre_y + h) || (P.Y() <= centre_y && centre_y < P.Y() + P.HeightArea())) {
      dir = P.X() > C.X() ? direction::kEast : direction::kWest;
      distance = std::abs(P.X() - C.X());
    }
  }
  if (dir == 0 || distance > R.Range) return;
  if (C.Direction() != dir) C.Direction(dir);
  Fire(ctx, R, NPC);
  C.StopGoThere();
}

}  // namespace

void DecideNPCAttack(RuntimeContext& ctx, int32_t NPC) {
  const NPCRecord* R = NpcRecord(ctx, NPC);
  if (!R || R->ImageLine == 0 || !SkillExists(ctx, R->SkillIndex)) return;
  clsCharacters* C = CharacterInSlot(ctx, NPC + kPlayerSlots);
  const clsCharacters* P = CharacterInSlot(ctx, 0);
  if (!C || !P) return;
  const SkillRecord& S = ctx.Game.Skills[static_cast<size_t>(R->SkillIndex)];
  if (S.Range == 0)
    Melee(ctx, *R, NPC, *C);
  else
    Ranged(ctx, *R, S, NPC, *C, *P);
}

}  // namespace velna::runtime
