// The death of an NPC, the rewards of a kill, random loot and the level-up.
#include "runtime/gameplay/combat/kills_and_loot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/helpers/split_integer_list.h"
#include "engine/random/random_source.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/gameplay/panels.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/interpreter/percent_chance.h"
#include "runtime/session/session_flows.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/world/world_lookups.h"
#include "runtime/core/hook_indexes.h"

namespace velna::runtime {
namespace {

constexpr size_t kLevelUpCaption = 57;
// The level cap, and so also the highest entry of ExpTable that RaisePlayerLevel reads.
constexpr int32_t kMaxLevel = 255;
// The number of kinds per level in ItemsByLevelKind, which is one flat table with the levels in
// sequence.
constexpr size_t kItemKinds = 16;
constexpr int32_t kBodyImageHeight = 192;

// Kept to 1 or more because the loot tables are indexed by level - 1.
int32_t LootLevel(const PlayerRecord& p) { return std::clamp<int32_t>(p.Level, 1, kMaxLevel); }

// A random element of a list, never past its end.
int16_t Pick(RuntimeContext& ctx, const std::vector<int16_t>& list) {
  // The list must not be empty, or size() - 1 wraps around. A draw of 0.6 from 4 elements gives
  // 2.4, so index 2; the min below catches a product that reaches the size.
  const auto n = static_cast<float>(list.size());
  const auto k = static_cast<size_t>(SingleRnd(ctx) * n);
  return list[std::min(k, list.size() - 1)];
}

// A first element of -1 marks a list without items, just as an empty list does.
bool Listed(const std::vector<int16_t>& list) { return !list.empty() && list[0] != -1; }

void ReportMissingItem(RuntimeContext& ctx, const std::string& Name) {
  ShowRuntimeMessage(ctx, "아이템을 추가할 수 없습니다.\r\n\r\n[" + Name + "]\r\n\r\n이 아이템은 없습니다");
}

// Adds an item found by number; a number outside the item table adds nothing, silently.
void AddLoot(RuntimeContext& ctx, int16_t Item) {
  if (!ItemExists(ctx, Item)) return;
  const ItemRecord item = ctx.Game.Items[static_cast<size_t>(Item)];
  if (AddItemToInventory(ctx, std::to_string(Item), "", nullptr, false, false))
    ctx.Systems.PlaySound(ctx, item.ItemSound);
  else
    ReportMissingItem(ctx, item.Name);
}

// Makes DropCount independent draws. Mode 0 picks from the items of the player's level, mode 1
// from those of the level and a kind out of ItemTypeList, mode 2 straight from ItemSpecList. A
// failed draw only leaves the switch, so the next one still runs.
void DropLootOf(RuntimeContext& ctx, const NPCRecord& n) {
  if (n.DropCount == 0) return;
  const GameState& g = ctx.Game;
  const auto L = static_cast<size_t>(LootLevel(g.PlayerRecords[0]));
  std::vector<int16_t> list;
  if (n.DropMode == 1) SplitIntegerList(n.ItemTypeList, list);
  if (n.DropMode == 2) SplitIntegerList(n.ItemSpecList, list);
  for (int draw = 0; draw < n.DropCount; ++draw) {
    switch (n.DropMode) {
      case 0: {
        if (!PercentChance(ctx, n.DropChance)) break;
        if (L - 1 < g.ItemsByLevel.size() && Listed(g.ItemsByLevel[L - 1]))
          AddLoot(ctx, Pick(ctx, g.ItemsByLevel[L - 1]));
        break;
      }
      case 1: {
        // The kind is drawn before the chance is rolled, so a failed roll has used a random number
        // for it too. Swapping the two would change which random number serves which draw.
        const int16_t K = list.empty() ? int16_t{-1} : Pick(ctx, list);
        if (!PercentChance(ctx, n.DropChance)) break;
        if (K < 0 || static_cast<size_t>(K) >= kItemKinds) break;
        // Level 3 and kind 5 give (3 - 1) x 16 + 5 = 37.
        const size_t at = (L - 1) * kItemKinds + static_cast<size_t>(K);
        if (at < g.ItemsByLevelKind.size() && Listed(g.ItemsByLevelKind[at]))
          AddLoot(ctx, Pick(ctx, g.ItemsByLevelKind[at]));
        break;
      }
      case 2:
        // This mode does not roll DropChance: each draw from a filled list yields a pick.
        if (!list.empty()) AddLoot(ctx, Pick(ctx, list));
        break;
      default: return;
    }
  }
}

// The rewards from a copy of the NPC's record: the get hook may change the map.
void GrantRewardsOf(RuntimeContext& ctx, const NPCRecord n) {
  if (!n.DropItem.empty()) {
    const int16_t i = FindItemIndex(ctx, n.DropItem);
    if (!AddItemToInventory(ctx, n.DropItem, "", nullptr, false, false))
      ReportMissingItem(ctx, n.DropItem);
    else if (ItemExists(ctx, i))
      ctx.Systems.PlaySound(ctx, ctx.Game.Items[static_cast<size_t>(i)].ItemSound);
  }
  DropLootOf(ctx, n);
  ctx.Game.Money = Saturate32(int64_t{ctx.Game.Money} + n.Money);
  RedrawShownMoney(ctx);
  PlayerRecord& p = ctx.Game.PlayerRecords[0];
  if (n.ImageLine != 0) p.Kills = Saturate32(int64_t{p.Kills} + 1);
  // A player above the NPC's level gets less: 60 points from a level 7 NPC at player level 10
  // become 60 / (2 x 3) = 10. The division drops the fraction, so a small reward can become 0. The
  // level test also keeps the divisor from being 0.
  const int64_t gain = p.Level <= n.Level ? int64_t{n.Experience} : n.Experience / (2 * (int64_t{p.Level} - n.Level));
  p.ExpRemaining = Saturate32(int64_t{p.ExpRemaining} - gain);
  ctx.Systems.DrawStatusPanel(ctx);
  // One level at most per kill: RaisePlayerLevel overwrites the remainder with the table's value,
  // so surplus experience is lost. If the hook cancels, the remainder stays at 0 or below and the
  // next kill tries again.
  if (ctx.Game.PlayerRecords[0].ExpRemaining <= 0) RaisePlayerLevel(ctx);
}

// Each axis 0 to 2 units, then each sign: four draws in this order.
void NudgeBody(RuntimeContext& ctx, clsCharacters& c) {
  RandomSource& r = *ctx.Engine.Random;
  // A draw of 0.5 gives 2.5, cut to 2, less 1: one unit.
  int32_t dx = static_cast<int32_t>(r.Rnd() * 3 + 1) - 1;
  int32_t dy = static_cast<int32_t>(r.Rnd() * 3 + 1) - 1;
  if (static_cast<int32_t>(r.Rnd() * 2 + 1) == 1) dx = -dx;
  if (static_cast<int32_t>(r.Rnd() * 2 + 1) == 1) dy = -dy;
  c.X(c.X() + dx);
  c.Y(c.Y() + dy);
  c.ResetMyPos(false, true);
}

}  // namespace

// With a death event the rewards follow the event at once, before the body is handled; without one
// they come after it. The rewarded flag keeps the two paths from paying twice.
bool KillCharacter(RuntimeContext& ctx, int16_t NPC, bool SkipEvent, bool HoldPosition, bool Silent) {
  const NPCRecord* n = NpcRecord(ctx, NPC);
  if (!n) {
    ctx.Log("KillCharacter: no NPC " + std::to_string(NPC));
    return false;
  }
  const int32_t slot = int32_t{NPC} + 8;
  bool rewarded = false;
  if (!n->DeathEvent.empty() && !SkipEvent) {
    // The event may move the game: the rewards then come from the record as it was.
    const NPCRecord before = *n;
    // The count also reveals a fresh entry into the same map, which a comparison of maps would
    // miss.
    const uint32_t entries = ctx.Entry.EntryCount;
    // A cancelled event ends the kill here: no rewards, and the character is not killed by this
    // call.
    if (!ctx.Calls.RunEvent(ctx, before.DeathEvent, {{}, ScriptNumberText(slot), ""})) return false;
    const bool moved = ctx.Entry.EntryCount != entries;
    // Without a move the current record is used, so changes the event made to the drops or the
    // money count.
    const NPCRecord* now = moved ? nullptr : NpcRecord(ctx, NPC);
    GrantRewardsOf(ctx, now ? *now : before);
    // Tested a second time because hooks run by the rewards can move the game as well.
    if (moved || ctx.Entry.EntryCount != entries) return true;
    n = NpcRecord(ctx, NPC);
    const clsCharacters* c = CharacterInSlot(ctx, slot);
    // The event may have finished the NPC off itself or given it HP again. Either way nothing is
    // left to do, and the rewards stay granted.
    if (!n || (c && c->Died()) || n->CurrentVital >= 1) return false;
    rewarded = true;
  }

  if (!Silent) ctx.Systems.PlaySound(ctx, n->DeathSound);
  clsCharacters& c = ScriptCharacter(ctx, slot);
  if (!Silent) {
    const clsDirectDraw* image = c.GetCharImage();
    // Only an image at least this high is switched to a body; with a lower one, or none, the
    // character is hidden.
    if (image && image->Height() >= kBodyImageHeight) {
      if (!HoldPosition) NudgeBody(ctx, c);
      c.SpecificImageByLine(2, 0, 0, 0, false, 0, 4);
    } else {
      c.Visible(false);
    }
  }
  c.KillMe();
  c.RemarkMyPos();
  c.ResetMyPos(true, true);
  if (!rewarded) GrantRewardsOf(ctx, *n);
  // Looked up again, since the rewards can run hooks that replace the characters and leave c
  // dangling.
  if (clsCharacters* after = CharacterInSlot(ctx, slot)) after->VisibleCharMark(false);
  return false;
}

void GrantKillRewards(RuntimeContext& ctx, int16_t NPC) {
  if (const NPCRecord* n = NpcRecord(ctx, NPC)) GrantRewardsOf(ctx, *n);
}

void DropLoot(RuntimeContext& ctx, int16_t NPC) {
  // A copy, because DropLootOf only holds a reference and adding items may change the map's
  // records. GrantRewardsOf takes its own copy.
  if (const NPCRecord* n = NpcRecord(ctx, NPC)) DropLootOf(ctx, NPCRecord(*n));
}

void RaisePlayerLevel(RuntimeContext& ctx) {
  if (ctx.Game.PlayerRecords[0].Level >= kMaxLevel) return;
  const std::string hook = std::to_string(ctx.Game.HookEventIndexes[hook::kLevelUp]);
  // The hook is told the level about to be reached, and nothing has changed yet if it cancels.
  if (!RunEventWithParams(ctx, hook, {ScriptNumberText(int64_t{ctx.Game.PlayerRecords[0].Level} + 1)}, "", "",
                          false))
    return;
  PlayerRecord& p = ctx.Game.PlayerRecords[0];
  // Computed from the level as it stands after the hook, which may have altered it; the clamp
  // keeps the table index below in range.
  p.Level = std::clamp<int32_t>(p.Level + 1, 1, kMaxLevel);
  // Indexed by the new level: going from 4 to 5 loads entry 5.
  p.ExpRemaining = p.ExpTable[static_cast<size_t>(p.Level)];
  p.MaxVital = Saturate32(int64_t{p.MaxVital} + p.VitalPerLevel);
  p.MaxMana = Saturate32(int64_t{p.MaxMana} + p.ManaPerLevel);
  p.Offense = Saturate32(int64_t{p.Offense} + p.OffensePerLevel);
  p.Defense = Saturate32(int64_t{p.Defense} + p.DefensePerLevel);
  // The refill must follow the raised maxima: 100 base HP, 10 per level and a bonus of 5 refill to
  // 115.
  p.Vital = Saturate32(int64_t{p.MaxVital} + p.VitalBonus);
  p.Mana = Saturate32(int64_t{p.MaxMana} + p.ManaBonus);
  p.BonusPoints = Saturate16(int64_t{p.BonusPoints} + p.BonusPerLevel);
  ctx.Systems.ShowBalloonMessage(ctx, ScriptNumberText(p.Level) + " " + ctx.Game.SystemCaptions[kLevelUpCaption], 10,
                                 1, 0, true);
  ctx.Systems.PlaySound(ctx, ctx.Game.GameInfo.LevelUpSound);
  // The whole panel goes first, as it covers the status part that the next call draws.
  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
  if (ctx.Ui.InfoPanelOpen && ctx.Game.PlayerRecords[0].BonusPoints > 0) SetPause(ctx, true, "", true);
}

}  // namespace velna::runtime
