// ADDITEM, REMOVEITEM, USEITEM, ADDMONEY, SUBTRACTMONEY, ADDSKILL and SETSTAT: the script's
// front ends to the inventory, the money, the learnt skills and the stats.
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/script/script_text.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/gameplay/skills.h"
#include "runtime/interpreter/argument_checks.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/character_targets.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/world/map_entry_state.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

void LogNoSuchItem(RuntimeContext& ctx, const std::string& name) {
  LogCommandError(ctx, "지정한 아이템이 없습니다 : " + name);
}

// The money after a change; beyond 32 bits the script is at fault.
int32_t MoneyAfter(int64_t money) {
  if (money < INT32_MIN || money > INT32_MAX) ThrowFault(kFaultOverflow);
  return static_cast<int32_t>(money);
}

// The get hook runs first and may refuse the item.
void AddItem(CommandCall& c) {
  const std::string& name = c.Arg(1);
  if (FindItemIndex(c.ctx, name) == -1) {
    LogNoSuchItem(c.ctx, name);
    return;
  }
  AddItemToInventory(c.ctx, name, "", nullptr, false, false);
}

// Removes every row of the item that shows no tip; a stack showing its count, or an
// equipped item, stays.
void RemoveItem(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::string& name = c.Arg(1);
  clsLists& list = ctx.Widgets.InventoryList;
  if (CheckItemExists(ctx, name) == -1 || list.GetListsNumber() == 0) return;
  if (FindInInventory(ctx, 0, name) == -1) return;
  // A row the record does not hold stays (the removal reports it); the scan ends there
  // rather than finding the same row for ever.
  for (bool removed = true; removed;) {
    removed = false;
    for (int16_t row = 0; row < list.GetListsNumber(); ++row) {
      if (list.GetList(row) != name || !list.GetListTip(row).empty()) continue;
      const int16_t rows = list.GetListsNumber();
      RemoveInventoryRow(ctx, row);
      removed = list.GetListsNumber() < rows;
      break;
    }
  }
}

// The use event runs inside the use and, unless the second argument is other than
// "FALSE", once more after it.
void UseItemCommand(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::string& name = c.Arg(1);
  const int16_t index = FindItemIndex(ctx, name);
  if (index == -1) {
    LogNoSuchItem(ctx, name);
    return;
  }
  ctx.Interface.UseItem(ctx, index);
  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
  // The use event may have loaded other data: look the item up again.
  if (!ItemExists(ctx, index)) return;
  const std::string event = ctx.Game.Items[static_cast<size_t>(index)].UseEvent;
  if (!event.empty() && script::UpperAscii(c.Arg(2)) == "FALSE") ctx.Calls.RunEvent(ctx, event, RunEventArgs{});
}

void AddMoney(CommandCall& c) {
  int32_t& money = c.ctx.Game.Money;
  money = MoneyAfter(int64_t{money} + ToInt32(c.Arg(1)));
  RedrawShownMoney(c.ctx);
}

// Never below 0; a negative amount adds.
void SubtractMoney(CommandCall& c) {
  int32_t& money = c.ctx.Game.Money;
  const int32_t amount = ToInt32(c.Arg(1));
  money = money < amount ? 0 : MoneyAfter(int64_t{money} - amount);
  RedrawShownMoney(c.ctx);
}

void AddSkill(CommandCall& c) {
  const std::string& name = c.Arg(1);
  if (LearnSkill(c.ctx, name, false)) return;
  LogCommandError(c.ctx,
                  "지정한 스킬을 추가하는 도중에 오류가 발생했습니다. 지정한 스킬이 없거나 이미 스킬을 배운 상태입니다. "
                  ": \r\n\r\n[" +
                      name + "]");
}

// Player or NPC is decided for each entry. An NPC's HP goes through its hit and can kill
// it; when its death event enters a map the rest of the list named characters that are
// gone, and the list stops there.
void SetStat(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::vector<int16_t> list = ParseCharacterList(ctx, c.Arg(1));
  const std::string& stat_text = c.Arg(2);
  const int16_t stat = ToInt16(stat_text);
  const int16_t value = ToInt16(c.Arg(3));
  const std::string bad_stat = "옳지 않은 스탯 인덱스입니다 :" + stat_text;
  for (const int16_t n : list) {
    if (n == 0) {
      if (!ChangeStat(ctx, stat, value)) LogCommandError(ctx, bad_stat);
      if (ctx.Game.PlayerRecords[0].Vital <= 0) CheckPlayerHP(ctx);
      DrawCharacterInfoPanel(ctx, false);
      ctx.Systems.DrawStatusPanel(ctx);
      continue;
    }
    const int32_t npc = n - kPlayerSlots;
    ScriptNpcRecord(ctx, npc);
    const uint32_t entries = ctx.Entry.EntryCount;
    if (!SetNPCStat(ctx, static_cast<int16_t>(npc), stat, value)) LogCommandError(ctx, bad_stat);
    if (ctx.Entry.EntryCount != entries) return;
  }
}

constexpr CommandEntry kItemCommands[] = {
    {"ADDITEM", &AddItem},   {"REMOVEITEM", &RemoveItem},       {"USEITEM", &UseItemCommand},
    {"ADDMONEY", &AddMoney}, {"SUBTRACTMONEY", &SubtractMoney}, {"ADDSKILL", &AddSkill},
    {"SETSTAT", &SetStat},
};

}  // namespace

std::span<const CommandEntry> ItemCommands() { return kItemCommands; }

}  // namespace velna::runtime
