#pragma once

namespace velna::runtime {

class RuntimeContext;

// The game window's key events (key codes are VK codes).
void Form_KeyDown(RuntimeContext& ctx, int KeyCode, int Shift);
void Form_KeyUp(RuntimeContext& ctx, int KeyCode, int Shift);

}  // namespace velna::runtime
