#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// Services of parts that later work builds (the side windows, saved games). Each stand-in
// in later_services.cpp says "not built yet" once; callers reach the first three through
// the context's Systems table so tests can put doubles in their place.

// Redraws the inventory window's five equipment slots.
void DrawEquipmentSlots(RuntimeContext& ctx);
// The saved-game slot menus.
void SaveSlotMenu(RuntimeContext& ctx);
void LoadSlotMenu(RuntimeContext& ctx);

// Closing the side windows: the page is closed (MenuPage 0); undocking and the pause of a
// window that pauses are not built yet.
void CloseInventoryWindow(RuntimeContext& ctx);
void CloseSkillsWindow(RuntimeContext& ctx);

}  // namespace velna::runtime
