#pragma once
#include <cstdint>

// Landed: the side windows (DrawEquipmentSlots, CloseInventoryWindow, CloseSkillsWindow).
#include "runtime/gameplay/side_windows.h"

namespace velna::runtime {

class RuntimeContext;

// Services of parts that later work builds (saved games). Each stand-in in
// later_services.cpp says "not built yet" once; callers reach them through the context's
// Systems table so tests can put doubles in their place.


}  // namespace velna::runtime
