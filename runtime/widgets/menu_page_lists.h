#pragma once
#include <cstdint>
#include <string_view>

namespace velna {
class clsDirectDraw;
}

namespace velna::runtime {

class RuntimeContext;

// The lists of the menu pages: the skills page, the inventory (also the store of the
// player's inventory; a row's tag counts the uses left of a weapon's skill, -1 no limit)
// and the shop's buy window.
enum class MenuList { Skills, Inventory, Shop };
int16_t GetListTag(RuntimeContext& ctx, MenuList List, int16_t Index);
void SetListTag(RuntimeContext& ctx, MenuList List, int16_t Index, int16_t NewTag);
// 0 moves the selection bar up, 1 down, 2 cancels.
void ListKeyStroke(RuntimeContext& ctx, MenuList List, int16_t KeyCode);

// The menu pages' lists: the surface a list is drawn on (null when there is none); the
// inventory list's last row (-1 empty), the row holding an item name (-1 none), a redraw.
const clsDirectDraw* ListWindowSurface(RuntimeContext& ctx, MenuList List);
int16_t InventoryListLast(RuntimeContext& ctx);
int16_t FindInventoryRow(RuntimeContext& ctx, std::string_view ItemName);
void RefreshInventoryList(RuntimeContext& ctx);

}  // namespace velna::runtime
