// The local player's keys each frame: walking and turning, the event keys 5 to 8, the
// weapon attack, the ready skill, the chat key and the skill shortcuts. What the keys ask
// for is put into MyAction and queued at the end, to be carried out at the start of the next
// frame.
#include "runtime/world/player_input.h"

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/world/player_actions.h"
#include "runtime/world/skill_shots.h"
#include "runtime/world/world_lookups.h"
#include "runtime/core/hook_indexes.h"

namespace velna::runtime {
namespace {

constexpr uint8_t kNoReadySkillCaption = 52;
constexpr uint8_t kWrongWeaponCaption = 76;

// The equipped weapon's row in the inventory list, or -1 when no weapon is equipped (also
// for a row past the end of the inventory).
int16_t WeaponRow(RuntimeContext& ctx) {
  const int16_t slot = ctx.Game.PlayerRecords[0].WeaponSlot;
  return slot >= 0 && slot < ctx.Game.InventoryCount ? slot : int16_t{-1};
}

// Character 0 free to act: not pausing and playing no animation.
bool PlayerFree(RuntimeContext& ctx) {
  const clsCharacters* c0 = CharacterInSlot(ctx, 0);
  return c0 && c0->LeftPausePhase() == 0 && c0->CurrentAnimationIndex() == -1;
}

// Attacks and skills on a menu page only with the hold key.
bool KeysReachField(RuntimeContext& ctx) {
  return ctx.Ui.MenuPage == 0 || BindingHeld(ctx, binding::kHoldFacing);
}

// The shot hook and the skill's own event; false when either vetoes the shot. The weapon's
// name and row are read for each: the hook may have changed them.
bool ShotAllowed(RuntimeContext& ctx, const std::string& source, int16_t k) {
  GameState& g = ctx.Game;
  const std::string name = g.Skills[static_cast<size_t>(k)].Name;
  const std::string event = std::to_string(g.Skills[static_cast<size_t>(k)].EventIndex);
  const std::string skill = std::to_string(k);
  auto weapon = [&g] { return g.PlayerRecords[0].Equipment[0]; };
  auto row = [&g] { return std::to_string(g.PlayerRecords[0].WeaponSlot); };
  const std::string hook = std::to_string(g.HookEventIndexes[hook::kShoot]);
  if (!RunEventWithParams(ctx, hook, {source, name, skill, weapon(), row()}, "", "", false)) return false;
  return RunEventWithParams(ctx, event, {name, skill, weapon(), row()}, "", "", false);
}

void FireReadySkill(RuntimeContext& ctx) {
  GameState& g = ctx.Game;
  const PlayerRecord& player = g.PlayerRecords[0];
  const int16_t r = player.ReadySkillIndex;
  if (!SkillExists(ctx, r)) {
    ctx.Systems.ShowBalloonMessage(ctx, ctx.Game.SystemCaptions[kNoReadySkillCaption], 3, 1, 3, false);
    return;
  }
  const uint8_t w = g.Skills[static_cast<size_t>(r)].WeaponType;
  if (w != 0 && (WeaponRow(ctx) == -1 || !ItemExists(ctx, player.WeaponItem) ||
                 g.Items[static_cast<size_t>(player.WeaponItem)].WeaponType != w - 1)) {
    ctx.Systems.ShowBalloonMessage(ctx, ctx.Game.SystemCaptions[kWrongWeaponCaption], 3, 1, 3, false);
    return;
  }
  const uint8_t source = w == 0 ? kShotSkill : kShotThroughWeapon;
  if (!ShotAllowed(ctx, std::to_string(source), r)) return;
  const PlayerRecord& now = g.PlayerRecords[0];
  PrepareSkillShot(ctx, std::to_string(r), source == kShotSkill ? std::string() : std::to_string(now.WeaponItem),
                   source, 0, true);
}

// Step 2: walking or turning.
void WalkOrTurn(RuntimeContext& ctx) {
  const bool north = BindingHeld(ctx, binding::kNorth);
  const bool south = BindingHeld(ctx, binding::kSouth);
  const bool west = BindingHeld(ctx, binding::kWest);
  const bool east = BindingHeld(ctx, binding::kEast);
  uint8_t d = 0;
  if (north) {
    d = west ? 6 : east ? 7 : 2;
  } else if (south) {
    d = west ? 5 : east ? 8 : 1;
  } else if (west) {
    d = 3;
  } else if (east) {
    d = 4;
  }
  if (d == 0) return;
  const clsCharacters* P = CharacterInSlot(ctx, ctx.Session.MyPlayerSlot);
  if (!P) return;
  SessionState& s = ctx.Session;
  PlayerActionRecord& a = s.MyAction;
  const bool hold = BindingHeld(ctx, binding::kHoldFacing);
  if ((P->CurrentAnimationIndex() != -1 || BindingHeld(ctx, binding::kWeaponAttack)) && !hold) {
    if (d == P->Direction()) return;
    a.Action = kTurnAction;
    a.PlayerSlot = s.MyPlayerSlot;
    a.Queued = -1;
    a.P[0] = d;
    a.P[1] = 1;
    return;
  }
  a.Action = kWalkAction;
  a.PlayerSlot = s.MyPlayerSlot;
  a.Queued = -1;
  a.P[0] = d;
  // Three steps a frame is a debugging aid of single play.
  a.P[1] = BindingHeld(ctx, binding::kFastMove) && ctx.Run.DebugMode && s.NetRole.empty() ? 3 : 1;
}

// Step 3: the first held event key whose hook is bound runs it.
void EventKeys(RuntimeContext& ctx) {
  for (size_t i = 0; i < binding::kEventKeyCount; ++i) {
    const int16_t hook = ctx.Game.HookEventIndexes[hook::kFirstPolledKeyEvent + i];
    if (BindingHeld(ctx, binding::kFirstEventKey + i) && hook != -1 && ctx.Ui.MenuPage == 0 && PlayerFree(ctx) &&
        !ctx.Run.WaitKeyRelease) {
      ctx.Calls.RunEvent(ctx, std::to_string(hook), RunEventArgs{});
      return;
    }
  }
}

enum class InputStep { Next, End };

// Step 4: the weapon's own attack.
InputStep WeaponAttack(RuntimeContext& ctx) {
  GameState& g = ctx.Game;
  const PlayerRecord& player = g.PlayerRecords[0];
  const int16_t k = player.WeaponSkill;
  if (!(KeysReachField(ctx) && PlayerFree(ctx) && BindingHeld(ctx, binding::kWeaponAttack) &&
        !ctx.Run.WaitKeyRelease && SkillExists(ctx, k) && WeaponRow(ctx) != -1))
    return InputStep::Next;
  if (!g.BattleMode && !g.Skills[static_cast<size_t>(k)].AllWays) return InputStep::End;
  const int16_t row = WeaponRow(ctx);
  if (ctx.Systems.GetListTag(ctx, MenuList::Inventory, row) == 0) {
    if (ItemExists(ctx, player.WeaponItem)) {
      const ItemRecord& W = g.Items[static_cast<size_t>(player.WeaponItem)];
      ctx.Systems.ShowBalloonMessage(ctx, W.NotEnoughText, 5, 1, 3, true);
      ctx.Systems.PlaySound(ctx, W.NotEnoughSound);
    }
    return InputStep::End;
  }
  if (!ShotAllowed(ctx, std::to_string(kShotWeapon), k)) return InputStep::End;
  // The events may have changed the weapon and its uses.
  const PlayerRecord& now = g.PlayerRecords[0];
  const int16_t now_row = WeaponRow(ctx);
  const int16_t uses = now_row == -1 ? -1 : ctx.Systems.GetListTag(ctx, MenuList::Inventory, now_row);
  PrepareSkillShot(ctx, std::to_string(k), std::to_string(now.WeaponItem), kShotWeapon, 0, false);
  // -1 counts no uses; a count already at 0 stays there rather than turning into -1.
  if (uses > 0) ctx.Systems.SetListTag(ctx, MenuList::Inventory, now_row, static_cast<int16_t>(uses - 1));
  return InputStep::End;
}

// Step 5: the ready skill.
InputStep ReadySkillKey(RuntimeContext& ctx) {
  GameState& g = ctx.Game;
  const int16_t r = g.PlayerRecords[0].ReadySkillIndex;
  if (!(KeysReachField(ctx) && PlayerFree(ctx) && BindingHeld(ctx, binding::kReadySkill) &&
        !ctx.Run.WaitKeyRelease && SkillExists(ctx, r)))
    return InputStep::Next;
  if (g.BattleMode || g.Skills[static_cast<size_t>(r)].AllWays) FireReadySkill(ctx);
  return InputStep::End;
}

// Step 6: the chat key, else the skill shortcuts.
void ChatAndShortcuts(RuntimeContext& ctx) {
  if (BindingHeld(ctx, binding::kDropChatLine)) {
    ctx.Systems.ScrollChat(ctx);
    return;
  }
  if (!(KeysReachField(ctx) && PlayerFree(ctx) && !ctx.Run.WaitKeyRelease)) return;
  for (size_t i = 0; i < binding::kShortcutCount; ++i) {
    if (!BindingHeld(ctx, binding::kFirstShortcut + i)) continue;
    const std::string name = ctx.Game.PlayerRecords[0].SkillShortcuts[i];
    if (name.empty() || !ctx.Game.BattleMode) return;
    ctx.Systems.ReadySkill(ctx, false, name);
    FireReadySkill(ctx);
    return;
  }
}

}  // namespace

void ProcessPlayerInput(RuntimeContext& ctx) {
  // Keys act only in the game's own window, and not while a text prompt takes the typing.
  if (!ctx.Window().HasFocus() || ctx.Run.KeysBlocked || ctx.Ui.SystemMenuOpen || ctx.Run.Paused ||
      ctx.Run.InTriggerLoop || ctx.Ui.InputBoxShown)
    return;
  WalkOrTurn(ctx);
  EventKeys(ctx);
  if (WeaponAttack(ctx) == InputStep::Next && ReadySkillKey(ctx) == InputStep::Next) ChatAndShortcuts(ctx);
  // A shot set up above has replaced the walk or turn. A joiner queues it for its own slot,
  // and SetPlayerInfo sends it on to the master, which tells the others.
  if (ctx.Session.MyAction.Queued == -1) SetPlayerInfo(ctx, ctx.Session.MyPlayerSlot, ctx.Session.MyAction);
}

}  // namespace velna::runtime
