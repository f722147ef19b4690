// The examine key: talks to the NPC in front of the player or examines the location there.
#include "runtime/gameplay/action_key.h"

#include <string>

#include "engine/characters/cls_characters.h"
#include "gamedata/map/npc_record.h"
#include "records/location_record.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/world/map_entry_state.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

// Events may enter another map, which replaces the characters: fetch the player again.
void ForgetPlayerContact(RuntimeContext& ctx) {
  if (clsCharacters* p = CharacterInSlot(ctx, 0)) p->ClearCrashInfos();
}

void ExamineNpc(RuntimeContext& ctx, const clsCharacters& player, int32_t c) {
  // Another player's character has no record to examine.
  if (c < kPlayerSlots) return;
  const NPCRecord* N = NpcRecord(ctx, c - kPlayerSlots);
  if (!N || N->SurveyEvent.empty()) return;
  const std::string event = N->SurveyEvent;
  clsCharacters* npc = CharacterInSlot(ctx, c);
  const bool attends = N->AutoAttention == 1 && npc;
  uint8_t facing = 0;
  if (attends) {
    facing = npc->Direction();
    npc->Direction(npc->DirectionByThere(player.X(), player.Y(), -1, -1, true));
  }
  const uint32_t entries = ctx.Entry.EntryCount;
  ctx.Calls.RunEvent(ctx, event, RunEventArgs{{}, std::to_string(c), ""});
  ForgetPlayerContact(ctx);
  // After a map change that NPC, if any, is another one: leave it as it stands.
  if (!attends || ctx.Entry.EntryCount != entries) return;
  const NPCRecord* again = NpcRecord(ctx, c - kPlayerSlots);
  clsCharacters* same = CharacterInSlot(ctx, c);
  if (again && again->AutoAttention == 1 && same) same->Direction(facing);
}

}  // namespace

void ActionKey(RuntimeContext& ctx) {
  clsCharacters* player = CharacterInSlot(ctx, 0);
  if (!player || player->CheckThereByDirection(player->Direction(), -1, -1, false, false, false, false, false)) return;
  const int32_t c = player->CrashedChar();
  if (c != -1) {
    ExamineNpc(ctx, *player, c);
    return;
  }
  const int16_t t = player->CrashedTileTag();
  if (t == -1) return;
  // The engine keeps the location's index (the cell's tag - 1).
  const LocationRecord* place = MapLocation(ctx, t);
  if (!place || place->SurveyEvent.empty()) return;
  const std::string event = place->SurveyEvent;
  ctx.Calls.RunEvent(ctx, event, RunEventArgs{});
  ForgetPlayerContact(ctx);
}

}  // namespace velna::runtime
