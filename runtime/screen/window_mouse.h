#pragma once

namespace velna::runtime {

class RuntimeContext;

// The game window's mouse events (positions in back-buffer pixels).
void Form_MouseMove(RuntimeContext& ctx, int Button, int Shift, int X, int Y);
void Form_MouseUp(RuntimeContext& ctx, int Button, int Shift, int X, int Y);

}  // namespace velna::runtime
