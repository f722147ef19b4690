/*
 * Turns a game action's index into its key code and tests that code against the keyboard or an
 * event.
 */
#include "runtime/startup/key_bindings.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

bool BindingHeld(RuntimeContext& ctx, size_t Binding) {
  const auto& codes = ctx.Resources.KeyCodes;
  // An index past the table counts as not held.
  if (Binding >= codes.size()) return false;
  return ctx.Input.DIKey.KeyStatus(codes[Binding]);
}

bool IsBoundKey(const RuntimeContext& ctx, int16_t KeyCode, size_t Binding) {
  return KeyCode == ctx.Resources.KeyCodes[Binding];
}

}  // namespace velna::runtime
