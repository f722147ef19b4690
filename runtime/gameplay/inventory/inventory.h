#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;
class clsLists;

// The player's items: the record's names and InventoryList kept in step, equipment and its
// bonuses. FillInventoryList is declared with the game systems; UseItem,
// InventoryPageKeyDown and SelectInventoryItem with the interface.

// The first item of that name (exact, case-sensitive), or -1.
int16_t FindItemIndex(RuntimeContext& ctx, std::string_view Name);
// The first inventory entry of party member Member holding the item, or -1 (also for
// Member 8 or more and an empty inventory).
int16_t FindInInventory(RuntimeContext& ctx, uint8_t Member, std::string_view ItemName);

// Adds an item (a number converting to 16 bits, else a name) to TargetList (null: the
// inventory) after the get hook agreed, unless NoHook; the record takes it unless NoRecord;
// a potion already in the list stacks. False, nothing changed, for an item outside the
// table, a full record, or a veto.
bool AddItemToInventory(RuntimeContext& ctx, const std::string& Item, const std::string& Tip, clsLists* TargetList,
                        bool NoRecord, bool NoHook);
// Takes one piece of list row Index out of the record and, unless RecordOnly, the list.
void RemoveInventoryItem(RuntimeContext& ctx, int16_t Index, bool RecordOnly);
// Removes inventory row Index keeping the selection and WeaponSlot in step.
void RemoveInventoryRow(RuntimeContext& ctx, int16_t Index);

// Equips row Index (-1: the selected row) into Slot 1 to 5; Quiet (LOADSTAT) shows nothing
// and applies no bonuses.
void EquipSelectedItem(RuntimeContext& ctx, int16_t Slot, int16_t Index, bool Quiet);
// Takes off what Slot 1 to 5 holds (the slot empties also when no row shows the item).
void UnequipSlot(RuntimeContext& ctx, uint8_t Slot);
void ApplyItemBonuses(RuntimeContext& ctx, const std::string& ItemName);
void RemoveItemBonuses(RuntimeContext& ctx, const std::string& ItemName);

// Top-left pixel of icon Index (1-based, six to a row of 16-pixel cells) in the icon sheet.
void IconCellXY(int16_t Index, int16_t& X, int16_t& Y);

// Rebuilds the inventory list window from player record 0.
void FillInventoryList(RuntimeContext& ctx);

// The inventory page's key handler.
void InventoryPageKeyDown(RuntimeContext& ctx, int16_t KeyCode);

// Uses the item (true when used); selects an inventory row.
bool UseItem(RuntimeContext& ctx, int16_t ItemIndex);
void SelectInventoryItem(RuntimeContext& ctx, int16_t Row);

}  // namespace velna::runtime
