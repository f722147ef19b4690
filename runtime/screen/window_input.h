#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/hook_indexes.h"
#include "runtime/startup/binding_indexes.h"

namespace velna::runtime {

class RuntimeContext;

// The game window's events besides those the window pump delivers through the runtime's
// calls (Form_KeyDown, Form_KeyUp, Form_MouseMove, Form_MouseUp, Form_Unload).

// Runs key event Index (an event index, -1 none) unless a system menu is open, the game
// is paused, or the local player is in an animation or its pause after one.
void RunKeyEvent(RuntimeContext& ctx, int16_t Index);
// Whether a box waits for its own key: a message, a conversation, a key wait, a menu window
// not yet answered, a scene or a text prompt.
bool BoxWaitsForKey(const RuntimeContext& ctx);
// Holds a window hook's event (a key event, or the click with its parameters) whose key or
// click came while a box waits for its own key, behind those held before it; false, holding
// nothing, when none waits.
bool HoldWhileABoxWaits(RuntimeContext& ctx, int16_t Index, bool KeyEvent, std::vector<std::string> Params = {});
// Runs the events held while a box waited, in the order they came, once no box waits and
// keys act again.
void RunHeldWindowEvent(RuntimeContext& ctx);
// The window is to be drawn again: a lost screen surface is restored.
void Form_Paint(RuntimeContext& ctx);

}  // namespace velna::runtime
