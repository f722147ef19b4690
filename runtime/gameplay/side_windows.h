#pragma once
#include <cstdint>

namespace velna {
class clsDirectDraw;
}

namespace velna::runtime {

class RuntimeContext;

// The windows beside the map: the inventory (menu page 2, also the shop's), the skills
// window (page 1) and the character-info panel. Each is laid out by its screen component,
// which may dock it to an edge of the screen; a docked window narrows the visible map by
// its own cut until it closes.

inline constexpr int16_t kInventoryWindowComponent = 21;
inline constexpr int16_t kSkillsWindowComponent = 29;
inline constexpr int16_t kInfoPanelComponent = 50;

// Sizes a window being opened from its skin (a negative width or height is the skin's and
// is stored) and docks it to its component's side. The window's cut is taken once: docking
// an open window again takes no more.
void DockSideWindow(RuntimeContext& ctx, int16_t Component, const clsDirectDraw* Skin);
// Gives back exactly the cut the window took, if any.
void UndockSideWindow(RuntimeContext& ctx, int16_t Component);

void CloseInventoryWindow(RuntimeContext& ctx);
void CloseSkillsWindow(RuntimeContext& ctx);

// The inventory window's equipped items: all five slots from the player's record; one slot
// (0 weapon, 1 armour, 2 ring, 3 necklace, 4 amulet) for item ItemIndex (-1 empty).
void DrawEquipmentSlots(RuntimeContext& ctx);
void DrawEquipmentSlot(RuntimeContext& ctx, int16_t ItemIndex, uint8_t Slot);

// After a new game or a load: opens the windows whose layout records say so, and paints
// again an inventory window that stayed open.
void ReopenStartWindows(RuntimeContext& ctx);

// Opens the skills and inventory side windows.
void OpenSkillsWindow(RuntimeContext& ctx);
void OpenInventoryWindow(RuntimeContext& ctx);
// Draws the inventory window's skin, money, equipped items and standing message from the
// game: on opening, and after a new game or a load that leaves the window open.
void PaintInventoryWindow(RuntimeContext& ctx);

// The character-information panel (WINDOW).
void OpenInfoPanel(RuntimeContext& ctx);
void CloseInfoPanel(RuntimeContext& ctx);

}  // namespace velna::runtime
