// The menu pages' lists as the frame renderer, the window's keys and the world step reach
// them: the skill list, the inventory list and the shop's list.
#include "runtime/widgets/menu_page_lists.h"

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {
namespace {

clsLists& Of(RuntimeContext& ctx, MenuList List) {
  WidgetState& w = ctx.Widgets;
  switch (List) {
    case MenuList::Skills: return w.SkillList;
    case MenuList::Shop: return w.ShopList;
    case MenuList::Inventory: break;
  }
  return w.InventoryList;
}

}  // namespace

const clsDirectDraw* ListWindowSurface(RuntimeContext& ctx, MenuList List) { return Of(ctx, List).ListWindowSurface(); }

int16_t InventoryListLast(RuntimeContext& ctx) {
  const int16_t count = ctx.Widgets.InventoryList.GetListsNumber();
  return count >= 1 ? static_cast<int16_t>(count - 1) : int16_t{-1};
}

int16_t FindInventoryRow(RuntimeContext& ctx, std::string_view ItemName) {
  return ctx.Widgets.InventoryList.CheckList(std::string(ItemName));
}

void RefreshInventoryList(RuntimeContext& ctx) { ctx.Widgets.InventoryList.Refresh(); }

int16_t GetListTag(RuntimeContext& ctx, MenuList List, int16_t Index) { return Of(ctx, List).GetListTag(Index); }

void SetListTag(RuntimeContext& ctx, MenuList List, int16_t Index, int16_t NewTag) {
  Of(ctx, List).SetListTag(Index, NewTag);
}

void ListKeyStroke(RuntimeContext& ctx, MenuList List, int16_t KeyCode) { Of(ctx, List).ListKeyStroke(KeyCode); }

}  // namespace velna::runtime
