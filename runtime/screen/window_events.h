/*
 * Declares the adapter between the window's event pump and the runtime: the pump needs only the
 * WindowEvents interface, and the object holds no state besides the context it forwards to.
 */
#pragma once
#include <string>

#include "platform/window/game_window.h"

namespace velna::runtime {

class RuntimeContext;

// Hands the game window's events to the runtime's handlers, through the context's table.
class RuntimeWindowEvents final : public window::WindowEvents {
 public:
  explicit RuntimeWindowEvents(RuntimeContext& ctx) : ctx_(ctx) {}

  void OnKeyDown(int vk, int shift) override;
  void OnKeyUp(int vk, int shift) override;
  void OnMouseDown(int button, int shift, int x, int y) override;
  void OnMouseUp(int button, int shift, int x, int y) override;
  void OnMouseMove(int button, int shift, int x, int y) override;
  void OnTextInput(const std::string& utf8) override;
  void OnTextEditing(const std::string& utf8) override;
  void OnCloseRequested() override;
  void OnFocusChanged(bool focused) override;

 private:
  // Held by reference and not owned, so the context must outlive this object.
  RuntimeContext& ctx_;
};

}  // namespace velna::runtime
