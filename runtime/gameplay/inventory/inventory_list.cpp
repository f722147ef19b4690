// The inventory record and InventoryList kept in step: filling, adding (potions stack),
// removing one piece, removing a row, the selection.
#include <algorithm>
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/game_captions.h"
#include "runtime/gameplay/inventory/inventory.h"
#include "runtime/gameplay/number_texts.h"
#include "runtime/gameplay/panel_text.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/widgets/menu_page_lists.h"
#include "runtime/world/world_lookups.h"
#include "runtime/core/hook_indexes.h"

namespace velna::runtime {
namespace {


// A name the item table does not hold counts as no potion.
bool IsPotion(RuntimeContext& ctx, const std::string& Name) {
  const int16_t i = FindItemIndex(ctx, Name);
  return ItemExists(ctx, i) && ctx.Game.Items[static_cast<size_t>(i)].Kind == kPotionKind;
}

bool RecordFull(RuntimeContext& ctx) {
  return ctx.Game.InventoryCount >= static_cast<int16_t>(PlayerRecord::kInventorySlots);
}

}  // namespace

void IconCellXY(int16_t Index, int16_t& X, int16_t& Y) {
  int32_t n = Index;
  // A multiple of six is the last cell of its row. Without the step back, index 6 would land one
  // row too low, as 6 / 6 is 1; with it, 5 / 6 gives row 0 and the cell is (80, 0). Index 7 gives
  // (0, 16).
  if (n % 6 == 0) {
    n -= 1;
    X = 80;
  } else {
    X = static_cast<int16_t>((n % 6 - 1) * 16);
  }
  Y = static_cast<int16_t>(n / 6 * 16);
  // Negative indexes would give negative pixels; they are held at the sheet's edge.
  if (X < 0) X = 0;
  if (Y < 0) Y = 0;
}

void FillInventoryList(RuntimeContext& ctx) {
  const ScreenComponentRecord& c = Component(ctx, 10);
  const auto colour = [](int32_t v) { return static_cast<uint32_t>(v); };
  ctx.Widgets.InventoryList.InitializeList(ctx, {}, {}, ctx.Resources.InventorySkin.get(), 0, 0, c.Width, c.Height,
                                           Caption(ctx, 5) + " ", true, ctx.Resources.ItemIcons.get(),
                                           colour(c.BackColor), colour(c.ForeColor), colour(c.Color3),
                                           colour(c.Color4), colour(c.Color5), c.FontName);
}

bool AddItemToInventory(RuntimeContext& ctx, const std::string& Item, const std::string& Tip, clsLists* TargetList,
                        bool NoRecord, bool NoHook) {
  clsLists& list = TargetList ? *TargetList : ctx.Widgets.InventoryList;
  GameState& g = ctx.Game;
  int16_t index = -1;
  // A number is tried first, so an item whose name reads as a 16-bit number is not found by that
  // name here.
  if (const auto number = TryInt16(Item)) {
    index = *number;
  } else {
    index = FindItemIndex(ctx, Item);
  }
  // Refused before the hook runs: nothing of the game changes.
  if (!ItemExists(ctx, index)) return false;
  if (!NoRecord && RecordFull(ctx)) return false;
  // The name is copied before the hook event runs and is used afterwards for the record and the
  // list.
  const std::string name = g.Items[static_cast<size_t>(index)].Name;
  if (!NoHook &&
      !RunEventWithParams(ctx, std::to_string(g.HookEventIndexes[hook::kGet]), {name}, "", "", false))
    return false;
  // The hook may have filled the record itself.
  if (!NoRecord && RecordFull(ctx)) return false;
  const ItemRecord& I = g.Items[static_cast<size_t>(index)];

  if (!NoRecord) {
    // InventoryCount is also the index of the next free entry. Each piece takes an entry of its
    // own, even a potion that shares a list row: three equal potions are three entries and one row
    // with tag 3.
    g.PlayerRecords[0].Inventory[static_cast<size_t>(g.InventoryCount)] = name;
    ++g.InventoryCount;
  }
  // A potion added with NoRecord gets a new row instead of joining a stack, so a stack's tag
  // counts only pieces put into the record.
  const int16_t stack = I.Kind == kPotionKind && !NoRecord ? list.CheckList(name) : int16_t{-1};
  if (stack >= 0) {
    // The sum is made in 32 bits and then saturated, so a full tag stays at 32767 instead of
    // turning negative.
    const int16_t tag = Saturate16(int32_t{list.GetListTag(stack)} + 1);
    list.SetListTag(stack, tag);
    list.SetListTip(stack, std::to_string(tag));
  } else {
    int16_t x = 0, y = 0;
    IconCellXY(I.IconIndex, x, y);
    // The tag means pieces for potions and unique items and remaining skill uses for other items;
    // -1 marks an item with neither.
    int16_t tag = -1;
    if (I.Kind == kPotionKind || I.Kind == kUniqueKind)
      tag = 1;
    else if (I.MaxSkillUses != 0)
      tag = I.MaxSkillUses;
    list.AddItem(name, Tip, -1, tag, x, y);
  }
  // The first row is selected at once, since the inventory page closes itself when the selection
  // is -1.
  if (list.GetListsNumber() == 1) list.SelectedIndex(0);
  list.Refresh();
  return true;
}

void RemoveInventoryItem(RuntimeContext& ctx, int16_t Index, bool RecordOnly) {
  clsLists& list = ctx.Widgets.InventoryList;
  GameState& g = ctx.Game;
  auto& record = g.PlayerRecords[0].Inventory;
  const std::string text = list.GetList(Index);
  // The search stops at the name, at the first empty entry or at the end of the record. In the
  // last two cases j is not below InventoryCount, and the call returns with record and list
  // unchanged.
  size_t j = 0;
  while (j < record.size() && !record[j].empty() && record[j] != text) ++j;
  if (static_cast<int32_t>(j) >= g.InventoryCount) {
    ShowRuntimeMessage(ctx, "안돼 (\?\?\?)");
    return;
  }
  // The later entries move down one place so the record keeps no gap: A, B, C without B becomes A,
  // C. The last entry has been moved from, so it is cleared explicitly.
  std::move(record.begin() + static_cast<ptrdiff_t>(j) + 1, record.end(), record.begin() + static_cast<ptrdiff_t>(j));
  record.back().clear();
  if (!RecordOnly) {
    const int16_t tag = list.GetListTag(Index);
    // A stack loses one piece and keeps its row. Going from 3 to 2 shows "2"; going from 2 to 1
    // empties the tip. Every other row is removed whole.
    if (IsPotion(ctx, text) && tag > 1) {
      list.SetListTag(Index, static_cast<int16_t>(tag - 1));
      list.SetListTip(Index, tag - 1 == 1 ? "" : std::to_string(tag - 1));
    } else {
      list.RemoveItem(Index);
    }
  }
  --g.InventoryCount;
  // Menu pages 2 and 4 are left for page 0 once the last piece is gone; other pages stay as they
  // are.
  if ((ctx.Ui.MenuPage == 2 || ctx.Ui.MenuPage == 4) && g.InventoryCount == 0) ctx.Ui.MenuPage = 0;
}

void RemoveInventoryRow(RuntimeContext& ctx, int16_t Index) {
  clsLists& list = ctx.Widgets.InventoryList;
  const int16_t old = list.SelectedIndex();
  // Row counts before and after tell whether a row went, which the removal itself does not report.
  const int16_t rows_before = list.GetListsNumber();
  list.SelectedIndex(Index);
  RemoveInventoryItem(ctx, list.SelectedIndex(), false);
  // The weapon's row moves up only when a row above it really went: a shrunk stack or the
  // list's own clamping of the selection moves nothing.
  const bool row_went = list.GetListsNumber() != rows_before;
  int16_t& weapon = ctx.Game.PlayerRecords[0].WeaponSlot;
  // With the weapon in row 4, removing row 2 makes it 3. Removing a row below the weapon, or the
  // weapon's own row, leaves the number alone.
  if (row_went && weapon != -1 && Index < weapon) --weapon;
  const int16_t count = list.GetListsNumber();
  // The selection keeps its row number, not its item. If that number is now past the end it steps
  // back one: row 4 of five rows becomes row 3 of four.
  list.SelectedIndex(old > count - 1 ? static_cast<int16_t>(old - 1) : old);
  list.Refresh();
}

void SelectInventoryItem(RuntimeContext& ctx, int16_t Row) {
  clsLists& list = ctx.Widgets.InventoryList;
  const int16_t count = list.GetListsNumber();
  // Leaving here also protects the clamp below, whose upper bound would be -1 and so less than its
  // lower bound of 0.
  if (count < 1) return;
  list.SelectedIndex(std::clamp<int16_t>(Row, 0, static_cast<int16_t>(count - 1)));
  list.Refresh();
}

}  // namespace velna::runtime
