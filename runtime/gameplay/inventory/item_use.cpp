// Using an item: its event (which may veto), its stat changes, the recharge of the weapon
// and the skill an item may fire.
#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/helpers/apply_rate_by_level.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/game_captions.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/gameplay/skills.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/widgets/menu_page_lists.h"
#include "runtime/world/player_actions.h"
#include "runtime/world/world_lookups.h"
#include "runtime/core/hook_indexes.h"
#include "runtime/gameplay/basic_sound.h"

namespace velna::runtime {
namespace {

constexpr size_t kNoFittingWeaponCaption = 77;
constexpr uint8_t kFireAction = 2;

// Tests the first four key codes; one held key is enough to keep UseItem from preparing a shot.
bool MoveKeyHeld(RuntimeContext& ctx) {
  for (size_t k = 0; k < 4; ++k)
    if (ctx.Input.DIKey.KeyStatus(ctx.Resources.KeyCodes[k])) return true;
  return false;
}

// The item's skill goes into MyAction when the shoot hook agrees.
void PrepareItemSkill(RuntimeContext& ctx, const ItemRecord& I) {
  const int16_t S = FindSkill(ctx, I.SkillName);
  // An item naming no known skill prepares nothing, and the hook is not asked.
  if (!SkillExists(ctx, S)) return;
  const SkillRecord& skill = ctx.Game.Skills[static_cast<size_t>(S)];
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  const std::string hook = std::to_string(ctx.Game.HookEventIndexes[hook::kShoot]);
  if (!RunEventWithParams(ctx, hook,
                          {"3", skill.Name, ScriptNumberText(S), p.Equipment[0], ScriptNumberText(p.WeaponSlot)}, "",
                          "", false))
    return;
  // The level is saturated to 16 bits because the action's parameters and the rate calculation
  // take it in that size.
  const int16_t level = Saturate16(p.Level);
  PlayerActionRecord& a = ctx.Session.MyAction;
  a.Action = kFireAction;
  a.PlayerSlot = ctx.Session.MyPlayerSlot;
  a.Queued = -1;
  // In order: skill, level, cast time, move interval, range and two fixed values. The cast time's
  // rate per level is passed negated and the move interval's is not, so positive rates pull the
  // two in opposite directions.
  a.P = {S,
         level,
         ApplyRateByLevel(skill.CastTime, static_cast<int16_t>(-skill.CastTimePerLevel), level),
         ApplyRateByLevel(skill.MoveInterval, skill.MoveIntervalPerLevel, level),
         skill.Range,
         2,
         0};
  // Only the game authority passes the action on at once; otherwise it just stays in MyAction.
  if (IsGameAuthority(ctx)) SetPlayerInfo(ctx, 0, a);
}

}  // namespace

bool UseItem(RuntimeContext& ctx, int16_t ItemIndex) {
  if (!ItemExists(ctx, ItemIndex)) return false;
  // A copy: the item's event may load other data.
  const ItemRecord I = ctx.Game.Items[static_cast<size_t>(ItemIndex)];
  // An event that answers false stops the use before any stat changes.
  if (!I.UseEvent.empty() && !ctx.Calls.RunEvent(ctx, I.UseEvent, {})) return false;

  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  // The item's numbers go to the base stats 1, 3, 5 and 6, not to the bonus stats 16 to 19 that
  // equipment uses, so no later step takes them back.
  ChangeStat(ctx, 1, p.Vital + I.Vital);
  ChangeStat(ctx, 3, p.Mana + I.Mana);
  ChangeStat(ctx, 5, p.Offense + I.Offense);
  ChangeStat(ctx, 6, p.Defense + I.Defense);
  ChangeStat(ctx, 7, p.ResistFire + I.ResistFire);
  ChangeStat(ctx, 8, p.ResistIce + I.ResistIce);
  ChangeStat(ctx, 9, p.ResistLightning + I.ResistLightning);
  // The sums above may overshoot: 90 HP plus 30 with a maximum of 100 is set back to 100. An item
  // with negative numbers is stopped at 0 by the last two checks.
  if (p.Vital > TotalMaxVital(ctx)) ChangeStat(ctx, 1, TotalMaxVital(ctx));
  if (p.Mana > TotalMaxMana(ctx)) ChangeStat(ctx, 3, TotalMaxMana(ctx));
  if (p.Vital < 0) ChangeStat(ctx, 1, 0);
  if (p.Mana < 0) ChangeStat(ctx, 3, 0);
  bool result = true;

  if (I.Recharge) {
    // A recharge needs an equipped weapon of the item's own weapon type; the earlier tests keep
    // the table index valid for the last one.
    const bool fits = p.WeaponSlot != -1 && ItemExists(ctx, p.WeaponItem) &&
                      ctx.Game.Items[static_cast<size_t>(p.WeaponItem)].WeaponType == I.WeaponType;
    if (fits) {
      // The row's tag goes back to the weapon's full number of uses, whatever was left; the item's
      // own MaxSkillUses plays no part.
      const int16_t uses = ctx.Game.Items[static_cast<size_t>(p.WeaponItem)].MaxSkillUses;
      ctx.Widgets.InventoryList.SetListTag(p.WeaponSlot, uses);
    } else {
      ShowItemWindowMessage(ctx, Caption(ctx, kNoFittingWeaponCaption));
      PlayBasicSound(ctx);
      // False tells UsePotionOrUnique to keep the potion.
      result = false;
    }
  }

  clsCharacters* me = CharacterInSlot(ctx, ctx.Session.MyPlayerSlot);
  // A shot is prepared only in battle mode, for an item with skill uses, with the character
  // neither pausing nor about to shoot and no movement key held.
  const bool can_fire = me && me->LeftPausePhase() == 0 && ctx.Game.BattleMode && I.MaxSkillUses != 0 &&
                        !me->ReadyToShot() && !MoveKeyHeld(ctx);
  if (can_fire) {
    // The result is not touched here, so the use counts even when the shoot hook refuses the shot.
    PrepareItemSkill(ctx, I);
  } else if (me) {
    // A failed recharge stays a failure whatever the character is doing.
    result = result && me->LeftPausePhase() <= 0 && !me->ReadyToShot();
  }
  ctx.Systems.DrawStatusPanel(ctx);
  return result;
}

}  // namespace velna::runtime
