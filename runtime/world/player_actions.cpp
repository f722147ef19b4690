// The players' queued actions: the local input (and item use) queue the local player's
// action, and the start of the next frame carries every queued action out, in single play as
// in a session.
#include "runtime/world/player_actions.h"

#include <algorithm>
#include <string>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/session/player_action_frames.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/world/world_lookups.h"
#include "runtime/core/hook_indexes.h"

namespace velna::runtime {
namespace {


void Walk(RuntimeContext& ctx, const PlayerActionRecord& r, uint8_t slot) {
  // The character of the player who queued the walk walks: in a session every player's
  // walk arrives here and moves that player's character on every runtime. The move hook
  // is this runtime's own player's: another player's walk passed its own runtime's hook.
  const bool own = slot == ctx.Session.MyPlayerSlot;
  if (own) {
    const std::string hook = std::to_string(ctx.Game.HookEventIndexes[hook::kMove]);
    if (!RunEventWithParams(ctx, hook, {std::to_string(r.P[0])}, "", "", false)) return;
  }
  // The hook may have entered another map, so the character is looked up after it.
  if (clsCharacters* c = CharacterInSlot(ctx, slot)) {
    // Another player's held keys are not known here: its walk turns it.
    const bool keep_facing = own && BindingHeld(ctx, binding::kHoldFacing);
    for (int32_t i = 0; i < r.P[1]; ++i)
      c->WalkStep(static_cast<uint8_t>(r.P[0]), false, false, false, false, keep_facing, false);
  }
  // Each runtime's camera follows its own player.
  if (own) FocusCharacter(ctx);
}

void Fire(RuntimeContext& ctx, const PlayerActionRecord& r, size_t player) {
  const auto level = static_cast<uint8_t>(std::clamp<int16_t>(r.P[1], 0, 255));
  ctx.Systems.ShootSkill(ctx, r.P[0], static_cast<int16_t>(player), level, r.P[2], r.P[3], r.P[4], r.P[5], 255,
                         r.P[6] != 0, -1);
  if (clsCharacters* c = CharacterInSlot(ctx, static_cast<int32_t>(player))) c->ReadyToShot(true);
}

void Turn(RuntimeContext& ctx, const PlayerActionRecord& r, uint8_t slot) {
  clsCharacters* me = CharacterInSlot(ctx, slot);
  if (!me) return;
  for (int32_t i = 0; i < r.P[1]; ++i) me->Direction(static_cast<uint8_t>(r.P[0]));
}

}  // namespace

bool IsGameAuthority(const RuntimeContext& ctx) {
  return ctx.Session.NetRole.empty() || ctx.Session.NetConnected;
}

void SetPlayerInfo(RuntimeContext& ctx, uint8_t Slot, const PlayerActionRecord& Record) {
  if (Slot >= ctx.Session.PlayerActions.size()) return;
  ctx.Session.PlayerActions[Slot] = Record;
  ShareLocalAction(ctx, Slot, Record);
}

void ApplyRemoteCommands(RuntimeContext& ctx) {
  SessionState& s = ctx.Session;
  for (size_t i = 0; i < s.NetPlayers.size(); ++i) {
    const uint8_t slot = s.NetPlayers[i].Slot;
    if (slot == kFreeNetSlot || slot >= s.PlayerActions.size()) continue;
    // A copy: the events of a walk may queue new actions.
    const PlayerActionRecord r = s.PlayerActions[slot];
    switch (r.Action) {
      case kWalkAction: Walk(ctx, r, slot); break;
      case kFireAction: Fire(ctx, r, i); break;
      case kTurnAction: Turn(ctx, r, slot); break;
      default: break;
    }
    s.PlayerActions[slot].Action = kNoAction;
    s.PlayerActions[slot].Queued = 0;
  }
  s.MyAction.Action = kNoAction;
  s.MyAction.Queued = 0;
}

}  // namespace velna::runtime
