#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/startup/binding_indexes.h"

namespace velna::runtime {

class RuntimeContext;

// True when the key bound to the game action is down (asked of the keyboard reader anew).
bool BindingHeld(RuntimeContext& ctx, size_t Binding);

// True when a key event's code is the key bound to the game action.
bool IsBoundKey(const RuntimeContext& ctx, int16_t KeyCode, size_t Binding);

}  // namespace velna::runtime
