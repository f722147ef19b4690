// SAVESTAT, LOADSTAT and SETCLASS: the player's whole record kept in a stat slot, restored
// from one, or replaced by a class. The windows, the equipment and the sprite are derived
// from the record, so the two that replace it rebuild them.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/keys/key_define.h"
#include "gamedata/script/script_text.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/skills.h"
#include "runtime/interpreter/character_list.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_log.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/startup/data_loading.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/world/player_name.h"

namespace velna::runtime {
namespace {

constexpr size_t kLastEntry = 7;

// A script number from 1 as an index from 0; the last slot stands for every number
// beyond it, and SETCLASS's first class likewise.
size_t EntryIndex(std::string_view text, size_t beyond) {
  const int32_t n = int32_t{ToInt16(text)} - 1;
  if (n < 0) ThrowFault(kFaultOutOfRange);
  return static_cast<size_t>(n) > kLastEntry ? beyond : static_cast<size_t>(n);
}

// The player's character takes the record's image, name and collision area, keeping its
// place and facing.
void RebuildPlayerSprite(RuntimeContext& ctx) {
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  clsCharacters& c = ScriptCharacter(ctx, ctx.Session.MyPlayerSlot);
  // Off the grid where it stands now (after a walk its old position is one step back).
  c.ClearMyPos();
  const uint8_t d = c.Direction();
  const int32_t x = c.X();
  const int32_t y = c.Y();
  const int16_t sheet = FindCharImage(ctx, p.ImageFile);
  c.Initialize(p.Name, "", ctx.Map.MapLayer.get(), x, y, CharImageSurface(ctx, sheet), true, p.WidthArea,
               p.HeightArea, p.CrashX, p.CrashY, 0);
  c.ImageName(p.ImageFile);
  c.RemarkMyPos();
  c.ResetMyPos(false, false);
  c.Direction(d);
}

void DrawPanels(RuntimeContext& ctx) {
  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
}

// The names beyond InventoryCount are not the player's (a class's starting list, left by a
// new game or SETCLASS): the kept copy drops them, so that LOADSTAT, which adds back every
// name up to the first empty one, gives back only what the player carried.
void SaveStat(CommandCall& c) {
  GameState& g = c.ctx.Game;
  PlayerRecord& kept = g.StatSlots[EntryIndex(c.Arg(1), kLastEntry)];
  kept = g.PlayerRecords[0];
  const auto carried = static_cast<size_t>(std::clamp<int32_t>(g.InventoryCount, 0, PlayerRecord::kInventorySlots));
  std::fill(kept.Inventory.begin() + static_cast<ptrdiff_t>(carried), kept.Inventory.end(), std::string());
}

// The kept record becomes the player; its inventory is added back item by item in its
// order, each through the get hook (which may refuse one), and its equipment put on again.
void LoadStat(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  GameState& g = ctx.Game;
  const size_t slot = EntryIndex(c.Arg(1), kLastEntry);
  if (g.StatSlots[slot].Name.empty()) {
    LogCommandError(ctx, "지정된 스탯 저장 엔트리에 캐릭터 정보가 없습니다 : " + c.Arg(1));
    return;
  }
  const PlayerRecord kept = g.StatSlots[slot];
  PlayerRecord& p = g.PlayerRecords[0];
  p = kept;
  PutPlayerName(ctx, kept.Name, "LOADSTAT");
  p.Inventory.fill(std::string());
  FillInventoryList(ctx);

  g.SkillListCount = 0;
  FillSkillList(ctx, false);
  clsLists& skills = ctx.Widgets.SkillList;
  for (size_t i = 0; i < p.SkillShortcuts.size(); ++i) {
    const std::string& shortcut = p.SkillShortcuts[i];
    if (shortcut.empty()) continue;
    for (int16_t row = 0; row < skills.GetListsNumber(); ++row)
      if (skills.GetList(row) == shortcut)
        skills.SetListTip(row, DikKeyName(ctx.Resources.KeyCodes[binding::kFirstShortcut + i]));
  }

  g.InventoryCount = 0;
  for (const std::string& item : kept.Inventory) {
    if (item.empty()) break;
    AddItemToInventory(ctx, item, "", nullptr, false, false);
  }
  // An equipped item that no row shows any more (gone from the item table, or refused by
  // the get hook) stays in the record rather than putting on whatever row is selected.
  for (size_t k = 0; k < p.Equipment.size(); ++k) {
    const std::string& equipped = p.Equipment[k];
    if (equipped.empty()) continue;
    const int16_t row = ctx.Widgets.InventoryList.CheckList(equipped);
    if (row >= 0) EquipSelectedItem(ctx, static_cast<int16_t>(k + 1), row, true);
  }
  RebuildPlayerSprite(ctx);
  DrawPanels(ctx);
}

// The player becomes the class; with keep "TRUE" it keeps its level, experience, points,
// equipment, stats and inventory, otherwise it starts the class with nothing carried.
void SetClass(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  GameState& g = ctx.Game;
  const size_t cls = EntryIndex(c.Arg(1), 0);
  const PlayerRecord saved = g.PlayerRecords[0];
  PlayerRecord& p = g.PlayerRecords[0];
  p = g.PlayerClasses[cls];
  p.Vital = p.MaxVital;
  p.Mana = p.MaxMana;
  p.ClassIndex = static_cast<uint8_t>(cls);
  p.ReadySkillIndex = -1;
  PutPlayerName(ctx, saved.Name.empty() ? g.PlayerClasses[p.ClassIndex].Name : saved.Name, "SETCLASS");
  if (script::UpperAscii(c.Arg(2)) == "TRUE") {
    p.Level = saved.Level;
    p.ExpRemaining = saved.ExpRemaining;
    p.BonusPoints = saved.BonusPoints;
    p.Equipment = saved.Equipment;
    p.VitalBonus = saved.VitalBonus;
    p.ManaBonus = saved.ManaBonus;
    p.OffenseBonus = saved.OffenseBonus;
    p.DefenseBonus = saved.DefenseBonus;
    p.Mana = saved.Mana;
    p.Vital = saved.Vital;
    p.MaxMana = saved.MaxMana;
    p.MaxVital = saved.MaxVital;
    p.Offense = saved.Offense;
    p.Defense = saved.Defense;
    p.WeaponSlot = saved.WeaponSlot;
    p.WeaponSkill = saved.WeaponSkill;
    p.Inventory = saved.Inventory;
  } else {
    p.WeaponSkill = -1;
    p.WeaponSlot = -1;
    p.ExpRemaining = p.ExpTable[std::min<size_t>(static_cast<size_t>(std::max(p.Level, 0)), p.ExpTable.size() - 1)];
    FillInventoryList(ctx);
    g.InventoryCount = 0;
  }
  RebuildPlayerSprite(ctx);
  g.SkillListCount = 0;
  FillSkillList(ctx, false);
  DrawPanels(ctx);
}

constexpr CommandEntry kRecordCommands[] = {
    {"SAVESTAT", &SaveStat},
    {"LOADSTAT", &LoadStat},
    {"SETCLASS", &SetClass},
};

}  // namespace

std::span<const CommandEntry> RecordCommands() { return kRecordCommands; }

}  // namespace velna::runtime
