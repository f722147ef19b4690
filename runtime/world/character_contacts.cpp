// The world's reaction to what the characters touch: each drawn character takes its step,
// hostile NPCs try to attack, and the contacts the engine recorded while they walked run
// the events of the NPCs and locations involved.
#include "runtime/world/character_contacts.h"

#include <string>

#include "engine/characters/cls_characters.h"
#include "platform/fs/same_name.h"
#include "gamedata/map/npc_record.h"
#include "records/location_record.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

// Contact codes the engine leaves in a character's Crashed.
constexpr uint8_t kNoContact = 0;
constexpr uint8_t kActiveContact = 1;    // the NPC walked into the player
constexpr uint8_t kLocationContact = 2;  // stopped by a location's cell
constexpr uint8_t kCharacterContact = 3; // stopped by another character

// Me and Him name character slots as decimal text without blanks.
std::string SlotText(int32_t slot) { return std::to_string(slot); }

// The event name is a copy: the event may enter another map, which replaces the records
// the name was read from.
void Run(RuntimeContext& ctx, std::string event, std::string me, std::string him) {
  if (event.empty()) return;
  ctx.Calls.RunEvent(ctx, event, RunEventArgs{{}, std::move(me), std::move(him)});
}

// A hostile NPC free to act attempts an attack every second such frame, in battle mode.
void AttackStep(RuntimeContext& ctx, clsCharacters& ch, const NPCRecord& r, int32_t npc) {
  if (!r.Hostile || !ctx.Game.BattleMode || ch.CurrentAnimationIndex() != -1 || ch.Died() ||
      ch.LeftPausePhase() != 0 || ch.GetLeftSkipCount() != 0)
    return;
  if (ch.ReadyToAttack()) {
    ch.ReadyToAttack(false);
    ctx.Systems.DecideNPCAttack(ctx, npc);
  } else {
    ch.ReadyToAttack(true);
  }
}

// Runs the event of the contact character c recorded. The contact is cleared first, so an
// event that moves the character again starts from a clean state. While a scripted
// movement runs, contacts wait.
void ContactEvent(RuntimeContext& ctx, clsCharacters& ch, int32_t c) {
  if (ctx.Run.InTriggerLoop) return;
  switch (ch.Crashed()) {
    case kActiveContact: {
      const NPCRecord* r = c >= kPlayerSlots ? NpcRecord(ctx, c - kPlayerSlots) : nullptr;
      if (!r) return;
      ch.Crashed(kNoContact);
      // The player's side of the same contact must not fire too.
      if (clsCharacters* player = CharacterInSlot(ctx, ctx.Session.MyPlayerSlot)) player->ClearCrashInfos();
      Run(ctx, r->ActiveCrashEvent, SlotText(c), "");
      return;
    }
    case kLocationContact: {
      const LocationRecord* l = MapLocation(ctx, ch.CrashedTileTag());
      if (!l) return;
      ch.Crashed(kNoContact);
      Run(ctx, l->CrashEvent, "", SlotText(c));
      return;
    }
    case kCharacterContact: {
      const int32_t o = ch.CrashedChar();
      const NPCRecord* r = o >= kPlayerSlots ? NpcRecord(ctx, o - kPlayerSlots) : nullptr;
      if (!r) return;
      ch.Crashed(kNoContact);
      Run(ctx, r->CrashEvent, SlotText(o), SlotText(c));
      return;
    }
    default:
      return;
  }
}

}  // namespace

bool CheckCharacterContacts(RuntimeContext& ctx) {
  const std::string map = ctx.Map.CurrentMapName;
  // The list as it is now; an event may shorten it (a redraw inside a wait refills it).
  const size_t last = ctx.Map.BltedCharacters.size();
  for (size_t k = 0; k < last && k < ctx.Map.BltedCharacters.size(); ++k) {
    const int32_t c = ctx.Map.BltedCharacters[k];
    clsCharacters* ch = CharacterInSlot(ctx, c);
    if (!ch || !ch->Visible()) continue;
    ch->ProcessMovement();
    if (c >= kPlayerSlots) {
      if (const NPCRecord* r = NpcRecord(ctx, c - kPlayerSlots)) AttackStep(ctx, *ch, *r, c - kPlayerSlots);
    }
    ContactEvent(ctx, *ch, c);
    // The rest of the list belongs to the map that was left.
    if (!fs::SameGameName(ctx.Map.CurrentMapName, map)) return false;
  }
  return true;
}

void CheckPositionEvents(RuntimeContext& ctx) {
  clsCharacters* p = CharacterInSlot(ctx, ctx.Session.MyPlayerSlot);
  if (!p) return;
  const int32_t o = p->CrashedChar();
  if (o >= kPlayerSlots) {
    const NPCRecord* r = NpcRecord(ctx, o - kPlayerSlots);
    if (r && !r->CrashEvent.empty()) {
      p->ClearCrashInfos();
      Run(ctx, r->CrashEvent, SlotText(o), "");
      p = CharacterInSlot(ctx, ctx.Session.MyPlayerSlot);
      if (!p) return;
    }
  }
  // Read after the NPC's event: a cleared contact leaves no location.
  const LocationRecord* l = MapLocation(ctx, p->CrashedTileTag());
  if (!l || l->CrashEvent.empty()) return;
  static constexpr char kFacingLetters[] = {'S', 'N', 'W', 'E'};
  const uint8_t d = p->Direction();
  // The location lets characters walking that way pass.
  if (d >= 1 && d <= 4 && l->Directions.find(kFacingLetters[d - 1]) != std::string::npos) return;
  p->ClearCrashInfos();
  Run(ctx, l->CrashEvent, "", "");
}

}  // namespace velna::runtime
