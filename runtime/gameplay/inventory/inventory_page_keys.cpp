// The inventory page's keys: use or equip, drop with a second key press, the item
// information box, item shortcuts, closing the page.
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/gameplay/panels.h"
#include "runtime/gameplay/skills.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/core/runtime_context.h"
#include "runtime/world/world_lookups.h"
#include "runtime/gameplay/game_captions.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/core/hook_indexes.h"
#include "runtime/gameplay/basic_sound.h"

namespace velna::runtime {
namespace {

// Each bar area is 206 by 80 pixels; ClearUnderLetterbox fills one from y 0 to 79 and one from y
// 400 to 479.
constexpr int32_t kLetterboxAreaWidth = 206;
constexpr int32_t kLetterboxAreaHeight = 80;

void Say(RuntimeContext& ctx, const std::string& Text) { ShowItemWindowMessage(ctx, Text); }
// The item of the selected row, or -1 when the row names no item of the table.
int16_t SelectedItem(RuntimeContext& ctx) {
  // The list row holds only a name, so the table index comes from a search by name.
  const int16_t i = FindItemIndex(ctx, ctx.Widgets.InventoryList.SelectedList());
  return ItemExists(ctx, i) ? i : int16_t{-1};
}

void RedrawWindowFromSkin(RuntimeContext& ctx) {
  ResourceState& r = ctx.Resources;
  if (r.InventoryWindowSurface && r.InventorySkin) r.InventoryWindowSurface->BLTFast(*r.InventorySkin, 0, 0);
}

// The parts of the window under the letterbox bars.
void ClearUnderLetterbox(RuntimeContext& ctx) {
  clsDirectDraw* s = ctx.Resources.InventoryWindowSurface.get();
  if (!s) return;
  s->BltColorFill(0, 0, kLetterboxAreaWidth, kLetterboxAreaHeight, 0);
  s->BltColorFill(0, 400, kLetterboxAreaWidth, kLetterboxAreaHeight, 0);
}

void ClosePage(RuntimeContext& ctx) {
  GameplayState& g = ctx.Gameplay;
  // A drop waiting for its second key press ends with the page; otherwise the first press after
  // reopening would already remove an item.
  g.DropPending = false;
  CloseInventoryWindow(ctx);
  // ItemDropped is reset at the start of each key press, so the balloon appears only when the
  // press that closes the page also dropped an item, which happens when the drop took the last
  // row.
  if (g.ItemDropped) ctx.Systems.ShowBalloonMessage(ctx, Caption(ctx, 79), 5, 0, 0, false);
  if (ctx.Layers.LetterboxOn) ClearUnderLetterbox(ctx);
}

void Drop(RuntimeContext& ctx) {
  GameplayState& g = ctx.Gameplay;
  clsLists& list = ctx.Widgets.InventoryList;
  // Read before the removal, because afterwards the selection names another row or none.
  const std::string text = list.SelectedList();
  // Second press: the checks below were passed on the first one, so the piece is removed straight
  // away.
  if (g.DropPending) {
    RemoveInventoryRow(ctx, list.SelectedIndex());
    g.DropPending = false;
    g.ItemDropped = true;
    Say(ctx, text + Caption(ctx, 70));
    return;
  }
  const int16_t i = SelectedItem(ctx);
  // First press: an equipped item is refused with caption 36. Items without a price, unique items
  // and names outside the table get caption 68; testing i < 0 first keeps the index valid.
  if (list.SelectedTip() == Caption(ctx, kEquippedCaption)) {
    Say(ctx, Caption(ctx, 36));
  } else if (i < 0 || ctx.Game.Items[static_cast<size_t>(i)].Price == 0 ||
             ctx.Game.Items[static_cast<size_t>(i)].Kind == kUniqueKind) {
    Say(ctx, Caption(ctx, 68));
  } else {
    g.DropPending = true;
    Say(ctx, Caption(ctx, 69));
  }
}

void SetItemShortcut(RuntimeContext& ctx, size_t Shortcut) {
  const int16_t i = SelectedItem(ctx);
  if (i < 0 || ctx.Game.Items[static_cast<size_t>(i)].Kind != kPotionKind) return;
  const std::string text = ctx.Widgets.InventoryList.SelectedList();
  // The shortcut stores the potion's name rather than its row, so it does not depend on the order
  // of the list.
  ctx.Game.PlayerRecords[0].ItemShortcuts[Shortcut] = text;
  Say(ctx, text + Caption(ctx, 45));
  ctx.Systems.PlaySound(ctx, ctx.Game.Items[static_cast<size_t>(i)].ItemSound);
}

// The skill an item names; -1 for an item that names none (no report for armour).
int16_t ItemSkill(RuntimeContext& ctx, const ItemRecord& I) {
  return I.SkillName.empty() ? int16_t{-1} : FindSkill(ctx, I.SkillName);
}

// Asks the change hook with the present weapon skill and the new one; false is a veto. Equip
// passes -1 as the new skill when an item is taken off.
bool AskEquipHook(RuntimeContext& ctx, int16_t NewSkill) {
  const PlayerRecord& p = ctx.Game.PlayerRecords[0];
  return RunEventWithParams(ctx, std::to_string(ctx.Game.HookEventIndexes[hook::kChange]),
                            {"28", "", ScriptNumberText(p.WeaponSkill), ScriptNumberText(NewSkill)}, "", "", false);
}

void UsePotionOrUnique(RuntimeContext& ctx, int16_t Index, const ItemRecord& I) {
  // Taken before UseItem, since the item's event may change the list and the selection.
  const std::string text = ctx.Widgets.InventoryList.SelectedList();
  const bool used = UseItem(ctx, Index);
  // A vetoed use or a failed recharge ends here, so the potion is not consumed.
  if (!used) return;
  // A potion loses one piece, while a unique item stays in the inventory and only reports its use.
  if (I.Kind != kUniqueKind) {
    // The item's event may have changed the inventory: the row is found again by name.
    const int16_t row = ctx.Widgets.InventoryList.CheckList(I.Name);
    if (row >= 0) RemoveInventoryRow(ctx, row);
    Say(ctx, I.Name + Caption(ctx, 43));
    ctx.Systems.PlaySound(ctx, I.ItemSound);
  } else if (ctx.Widgets.InventoryList.GetListsNumber() >= 1) {
    Say(ctx, text + Caption(ctx, 43));
  }
}

void Equip(RuntimeContext& ctx, int16_t Index, const ItemRecord& I) {
  if (!I.UseEvent.empty()) {
    // The window is closed while the item's event runs and opened again whatever the event
    // answers, so a refusal also leaves the page on screen.
    CloseInventoryWindow(ctx);
    const bool go_on = ctx.Calls.RunEvent(ctx, I.UseEvent, {});
    ctx.Interface.OpenInventoryWindow(ctx);
    if (!go_on) return;
  }
  clsLists& list = ctx.Widgets.InventoryList;
  // The kind serves as the slot number. ConfirmItemRow sends only kinds 1 to 5 here, so slot - 1
  // cannot wrap below zero.
  const uint8_t slot = I.Kind;
  const bool weapon = slot == kWeaponKind;
  const bool slot_used = !ctx.Game.PlayerRecords[0].Equipment[slot - 1u].empty();
  bool agreed = false;
  // Confirming a row already marked as equipped takes the item off; any other row is equipped in
  // its place.
  if (slot_used && list.SelectedTip() == Caption(ctx, kEquippedCaption)) {
    agreed = AskEquipHook(ctx, -1);
    if (agreed) {
      UnequipSlot(ctx, slot);
      PlayerRecord& p = ctx.Game.PlayerRecords[0];
      // All three go to -1 together; UseItem reads WeaponSlot -1 as no weapon to recharge.
      if (weapon) p.WeaponSkill = p.WeaponSlot = p.WeaponItem = -1;
    }
  } else {
    const int16_t skill = ItemSkill(ctx, I);
    agreed = AskEquipHook(ctx, skill);
    if (agreed) {
      // The old item must go first. If the new row were marked before this, two rows of the same
      // kind would carry the equipped tip and UnequipSlot could clear the new one.
      if (slot_used) UnequipSlot(ctx, slot);
      EquipSelectedItem(ctx, slot, -1, false);
      PlayerRecord& p = ctx.Game.PlayerRecords[0];
      if (weapon) {
        p.WeaponSkill = skill;
        // WeaponSlot is a row of the list and WeaponItem an index of the item table. Rows shift
        // when items go, which is why RemoveInventoryRow adjusts WeaponSlot.
        p.WeaponSlot = list.SelectedIndex();
        p.WeaponItem = Index;
      }
    }
  }
  // After a veto nothing has changed, so there is no sound and no redraw.
  if (!agreed) return;
  ctx.Systems.PlaySound(ctx, I.ItemSound);
  DrawCharacterInfoPanel(ctx, false);
  ctx.Systems.DrawStatusPanel(ctx);
  // ConfirmItemRow blacked out the bar areas before coming here, so the background, money line and
  // slots are drawn again.
  if (ctx.Layers.LetterboxOn) {
    RedrawWindowFromSkin(ctx);
    DrawMoneyLabel(ctx, 0);
    ctx.Systems.DrawEquipmentSlots(ctx);
  }
}

void ConfirmItemRow(RuntimeContext& ctx) {
  if (ctx.Layers.LetterboxOn) ClearUnderLetterbox(ctx);
  const int16_t index = SelectedItem(ctx);
  if (index < 0) return;
  // A copy, because the item's event may change the table while the item is still in use.
  const ItemRecord I = ctx.Game.Items[static_cast<size_t>(index)];
  if (ctx.Game.PlayerRecords[0].Level < I.Level) {
    PlayBasicSound(ctx);
    Say(ctx, Caption(ctx, 33));
  } else if (I.Kind == kPotionKind || I.Kind == kUniqueKind) {
    UsePotionOrUnique(ctx, index, I);
  } else if (I.Kind <= kEquipmentSlots) {
    Equip(ctx, index, I);
  }
}

}  // namespace

void InventoryPageKeyDown(RuntimeContext& ctx, int16_t KeyCode) {
  GameplayState& g = ctx.Gameplay;
  InterfaceState& ui = ctx.Ui;
  clsLists& list = ctx.Widgets.InventoryList;
  // Reset for every key, so the flag speaks only of the press being handled.
  g.ItemDropped = false;
  // While the information box is shown it takes all keys: three of them close it and restore the
  // window, the rest are swallowed.
  if (ui.ItemInfoShown) {
    if (IsBoundKey(ctx, KeyCode, binding::kCancel) || IsBoundKey(ctx, KeyCode, binding::kCloseMessage2) || IsBoundKey(ctx, KeyCode, binding::kCloseMessage1)) {
      RedrawWindowFromSkin(ctx);
      list.Refresh();
      ui.ItemInfoShown = false;
      ctx.Systems.DrawEquipmentSlots(ctx);
      DrawMoneyLabel(ctx, 0);
      Say(ctx, Caption(ctx, g.InventoryEmptied ? 0 : 1));
    }
    return;
  }
  // Closing is tested before the other actions and returns at once, so the check for an empty list
  // at the end is skipped.
  if (IsBoundKey(ctx, KeyCode, binding::kSkillsWindow) || IsBoundKey(ctx, KeyCode, binding::kCancel) || IsBoundKey(ctx, KeyCode, binding::kInventoryWindow)) {
    ClosePage(ctx);
    return;
  }
  if (IsBoundKey(ctx, KeyCode, binding::kDropItem)) {
    Drop(ctx);
  } else if (IsBoundKey(ctx, KeyCode, binding::kItemInfo)) {
    DrawItemInfoBox(ctx, list.SelectedList());
    ui.ItemInfoShown = true;
  } else if (IsBoundKey(ctx, KeyCode, binding::kConfirm)) {
    ConfirmItemRow(ctx);
  } else {
    bool shortcut = false;
    for (size_t s = 0; s < binding::kItemShortcutCount; ++s) {
      if (IsBoundKey(ctx, KeyCode, binding::kFirstItemShortcut + s)) {
        SetItemShortcut(ctx, s);
        shortcut = true;
        break;
      }
    }
    if (!shortcut) {
      // A key with no function on this page takes back a drop waiting for confirmation and
      // restores the normal message.
      g.DropPending = false;
      Say(ctx, Caption(ctx, 1));
    }
  }
  // Dropping or using the last item leaves no row to select, so the page closes itself after the
  // action.
  if (list.SelectedIndex() == -1 || list.GetListsNumber() < 1) {
    g.InventoryEmptied = 1;
    ClosePage(ctx);
  }
}

}  // namespace velna::runtime
