// Items by name, equipment and the bonuses equipment gives.
#include <array>
#include <cstdlib>
#include <string>

#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/game_captions.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/world/world_lookups.h"

namespace velna::runtime {
namespace {

// Captions shown after equipping and taking off slot 1 to 5.
constexpr std::array<size_t, kEquipmentSlots> kEquipCaptions{26, 24, 22, 28, 30};
// Both tables are indexed by slot minus one: slot 3 shows caption 22 when equipped and 23 when
// taken off.
constexpr std::array<size_t, kEquipmentSlots> kUnequipCaptions{27, 25, 23, 29, 31};

// Passing this test makes Slot - 1 a valid index into Equipment and both caption tables; 0 and
// negative slots fail it.
bool ValidSlot(int32_t Slot) { return Slot >= 1 && Slot <= static_cast<int32_t>(kEquipmentSlots); }

// Adds (Sign 1) or takes away (Sign -1) an item's bonuses through the stats.
void ChangeBonuses(RuntimeContext& ctx, const ItemRecord& I, int32_t Sign) {
  // A reference, so each sum below starts from the bonus as it stands at that moment.
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  ChangeStat(ctx, 16, p.VitalBonus + Sign * I.Vital);
  ChangeStat(ctx, 17, p.ManaBonus + Sign * I.Mana);
  ChangeStat(ctx, 18, p.OffenseBonus + Sign * I.Offense);
  ChangeStat(ctx, 19, p.DefenseBonus + Sign * I.Defense);
  ChangeStat(ctx, 7, p.ResistFire + Sign * I.ResistFire);
  ChangeStat(ctx, 8, p.ResistIce + Sign * I.ResistIce);
  ChangeStat(ctx, 9, p.ResistLightning + Sign * I.ResistLightning);
  // SightNegative alone decides the direction and the stored sign is dropped. With Sight 3 and
  // SightNegative set, equipping adds -3 and taking off adds 3, so the two cancel out.
  const int32_t sight = std::abs(int32_t{I.Sight});
  ChangeStat(ctx, 20, p.SightBonus + (I.SightNegative ? -Sign : Sign) * sight);
  // The radius is set again last, once the new sight bonus is in the record.
  SetPlayerRadius(ctx);
}

}  // namespace

int16_t FindItemIndex(RuntimeContext& ctx, std::string_view Name) {
  const GameState& g = ctx.Game;
  // Both limits are checked, so an ItemCount larger than the table cannot lead past its end. With
  // duplicate names the lowest index wins.
  for (int32_t i = 0; i < g.ItemCount && static_cast<size_t>(i) < g.Items.size(); ++i)
    if (g.Items[static_cast<size_t>(i)].Name == Name) return static_cast<int16_t>(i);
  return -1;
}

int16_t FindInInventory(RuntimeContext& ctx, uint8_t Member, std::string_view ItemName) {
  const GameState& g = ctx.Game;
  // InventoryCount is one number for the whole game state, so the loop below also stops at the end
  // of this member's own list.
  if (g.InventoryCount == 0 || Member >= 8 || Member >= g.PlayerRecords.size()) return -1;
  const auto& inventory = g.PlayerRecords[Member].Inventory;
  for (int32_t i = 0; i < g.InventoryCount && static_cast<size_t>(i) < inventory.size(); ++i)
    if (inventory[static_cast<size_t>(i)] == ItemName) return static_cast<int16_t>(i);
  return -1;
}

void ApplyItemBonuses(RuntimeContext& ctx, const std::string& ItemName) {
  const int16_t i = FindItemIndex(ctx, ItemName);
  if (i < 0) return;
  // Working on a copy keeps the item's numbers fixed through the whole series of ChangeStat calls.
  const ItemRecord item = ctx.Game.Items[static_cast<size_t>(i)];
  ChangeBonuses(ctx, item, 1);
}

void RemoveItemBonuses(RuntimeContext& ctx, const std::string& ItemName) {
  const int16_t i = FindItemIndex(ctx, ItemName);
  if (i < 0) return;
  const ItemRecord item = ctx.Game.Items[static_cast<size_t>(i)];
  ChangeBonuses(ctx, item, -1);
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  // Losing a maximum bonus can leave the current value too high: 120 HP with the maximum back at
  // 100 becomes 100. The zero checks come after the maximum checks, so a negative result still
  // ends at 0.
  if (p.Vital > TotalMaxVital(ctx)) ChangeStat(ctx, 1, TotalMaxVital(ctx));
  if (p.Mana > TotalMaxMana(ctx)) ChangeStat(ctx, 3, TotalMaxMana(ctx));
  if (p.Vital < 0) ChangeStat(ctx, 1, 0);
  if (p.Mana < 0) ChangeStat(ctx, 3, 0);
}

void EquipSelectedItem(RuntimeContext& ctx, int16_t Slot, int16_t Index, bool Quiet) {
  clsLists& list = ctx.Widgets.InventoryList;
  if (Index == -1) Index = list.SelectedIndex();
  // The equipped caption in the row's tip is what marks the row as worn; UnequipSlot and the
  // inventory page's keys compare against it.
  list.SetListTip(Index, Caption(ctx, kEquippedCaption));
  const std::string text = list.GetList(Index);
  if (ValidSlot(Slot)) ctx.Game.PlayerRecords[0].Equipment[static_cast<size_t>(Slot - 1)] = text;
  ctx.Systems.DrawEquipmentSlots(ctx);
  if (Quiet) return;
  if (ValidSlot(Slot)) ShowItemWindowMessage(ctx, text + Caption(ctx, kEquipCaptions[static_cast<size_t>(Slot - 1)]));
  ApplyItemBonuses(ctx, text);
}

void UnequipSlot(RuntimeContext& ctx, uint8_t Slot) {
  if (!ValidSlot(Slot)) return;
  const size_t s = Slot - 1u;
  // Copied because the slot is cleared below, while the closing message may still need the name.
  const std::string name = ctx.Game.PlayerRecords[0].Equipment[s];
  RemoveItemBonuses(ctx, name);
  clsLists& list = ctx.Widgets.InventoryList;
  int16_t row = -1;
  for (int16_t i = 0; i < list.GetListsNumber(); ++i) {
    // Worn items of other slots carry the same tip, so the item's kind must match too. Kinds 1 to
    // 5 are also the slot numbers.
    if (list.GetListTip(i) != Caption(ctx, kEquippedCaption)) continue;
    const int16_t item = FindItemIndex(ctx, list.GetList(i));
    if (ItemExists(ctx, item) && ctx.Game.Items[static_cast<size_t>(item)].Kind == Slot) {
      row = i;
      break;
    }
  }
  // A slot whose item no row shows (a record edited by a script) still empties.
  if (row >= 0) list.SetListTip(row, "");
  ctx.Game.PlayerRecords[0].Equipment[s].clear();
  ctx.Systems.DrawEquipmentSlots(ctx);
  ShowItemWindowMessage(ctx, (row >= 0 ? list.GetList(row) : name) + Caption(ctx, kUnequipCaptions[s]));
}

}  // namespace velna::runtime
