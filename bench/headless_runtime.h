#pragma once
// What a benchmark gives a runtime in place of a window and an instance lock: nothing is
// shown, recorded or locked, so the measured work is the runtime's own.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"
#include "platform/input/key_state.h"
#include "platform/sys/instance_lock.h"
#include "platform/window/game_window.h"

namespace velna::bench {

class NoWindow final : public window::GameWindow {
 public:
  bool Create(const std::string&, bool) override { return true; }
  void SetCaption(const std::string&) override {}
  void Show() override {}
  void Present(const gfx::Surface&, const gfx::PaletteEntries&) override {}
  void PumpEvents(window::WindowEvents&, int) override {
    if (on_pump) on_pump();
  }
  bool IsMinimized() const override { return false; }
  bool HasFocus() const override { return true; }
  void SetCursorVisible(bool) override {}
  void SetTextInput(bool) override {}
  input::KeyStateSource& KeyState() override { return keys; }

  input::KeyStateTable keys;
  // Runs where events would be taken: lets another runtime of this process work meanwhile.
  std::function<void()> on_pump;
};

class NoLock final : public sys::InstanceLock {
 public:
  bool TryAcquire(const std::string&, const std::filesystem::path&) override { return true; }
  void Release() override {}
};

}  // namespace velna::bench
