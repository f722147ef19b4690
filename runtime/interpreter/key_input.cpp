/*
 * Tells whether a key is held by polling the keyboard afresh for each question; the look-ups by
 * binding end in ScanKeyDown, so a failed poll reads as not held.
 */
#include "runtime/interpreter/key_input.h"

#include "platform/input/key_state.h"
#include "platform/window/game_window.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

bool ScanKeyDown(RuntimeContext& ctx, int16_t code) {
  // A negative code would become a huge index at the cast below.
  if (code < 0 || code > 255) return false;
  input::KeyStateBuffer state{};
  if (!ctx.Window().KeyState().Poll(state)) return false;
  return state[static_cast<size_t>(code)] != 0;
}

bool ActionKeyDown(RuntimeContext& ctx, uint8_t action) {
  const auto& codes = ctx.Game.GameInfo.Keys.Codes;
  return action < codes.size() && ScanKeyDown(ctx, codes[action]);
}

bool SkipKeyHeld(RuntimeContext& ctx) { return ScanKeyDown(ctx, ctx.Resources.KeyCodes[kMessageSkipAction]); }

}  // namespace velna::runtime
