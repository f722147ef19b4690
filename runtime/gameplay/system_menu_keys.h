#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The game menu's keys.

// The game menu's key handler.
void SystemMenuKeyDown(RuntimeContext& ctx, int16_t KeyCode);

}  // namespace velna::runtime
