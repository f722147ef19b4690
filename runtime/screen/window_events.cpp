/*
 * Passes window events straight to handlers in the context's call table, with their arguments
 * unchanged. A handler runs to its end before the method returns to the window's pump. Mouse-down
 * and focus changes go no further.
 */
#include "runtime/screen/window_events.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

void RuntimeWindowEvents::OnKeyDown(int vk, int shift) { ctx_.Calls.Form_KeyDown(ctx_, vk, shift); }
void RuntimeWindowEvents::OnKeyUp(int vk, int shift) { ctx_.Calls.Form_KeyUp(ctx_, vk, shift); }
// The window's mouse-down does nothing.
void RuntimeWindowEvents::OnMouseDown(int, int, int, int) {}
// Clicks reach the game on release alone.
void RuntimeWindowEvents::OnMouseUp(int button, int shift, int x, int y) {
  ctx_.Calls.Form_MouseUp(ctx_, button, shift, x, y);
}
void RuntimeWindowEvents::OnMouseMove(int button, int shift, int x, int y) {
  ctx_.Calls.Form_MouseMove(ctx_, button, shift, x, y);
}
void RuntimeWindowEvents::OnTextInput(const std::string& utf8) { ctx_.Calls.txtInput_Text(ctx_, utf8); }
void RuntimeWindowEvents::OnTextEditing(const std::string& utf8) {
  ctx_.Calls.txtInput_Composition(ctx_, utf8);
}
// Form_Unload returns if the player declines and otherwise throws ProgramEnd, which is not caught
// here.
void RuntimeWindowEvents::OnCloseRequested() { ctx_.Calls.Form_Unload(ctx_); }
// The loops ask the window for the focus when they need it.
void RuntimeWindowEvents::OnFocusChanged(bool) {}

}  // namespace velna::runtime
