#pragma once
// What a benchmark gives a runtime in place of a window and an instance lock: nothing is
// shown, recorded or locked, so the measured work is the runtime's own.
#include <cstdint>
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
  void Present(const gfx::Surface&, const gfx::PaletteEntries&) override { ++presents; }
  void PresentRows(const gfx::Surface&, const gfx::PaletteEntries&, int32_t, int32_t) override { ++presents; }
  void PumpEvents(window::WindowEvents&, int max_wait_ms) override {
    ++pumps;
    if (on_pump) on_pump(max_wait_ms);
  }
  // No event ever comes: the whole wait goes by.
  bool WaitForEvent(int max_wait_ms) override {
    ++waits;
    if (on_pump) on_pump(max_wait_ms);
    return false;
  }
  bool IsMinimized() const override { return false; }
  bool HasFocus() const override { return true; }
  void SetCursorVisible(bool) override {}
  void SetTextInput(bool) override {}
  input::KeyStateSource& KeyState() override { return keys; }

  input::KeyStateTable keys;
  // Runs where events would be taken, with the longest the wait may take: lets another
  // runtime of this process work meanwhile, or a fake clock move on as a real wait would.
  std::function<void(int)> on_pump;
  int64_t presents = 0;
  int64_t pumps = 0;
  int64_t waits = 0;
};

class NoLock final : public sys::InstanceLock {
 public:
  bool TryAcquire(const std::string&, const std::filesystem::path&) override { return true; }
  void Release() override {}
};

}  // namespace velna::bench
