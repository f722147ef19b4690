#pragma once
#include <cstdint>
#include <string>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"
#include "platform/input/key_state.h"

namespace velna::window {

// What a window reports while its events are pumped. Key codes are Windows VK codes (a held
// key repeats its key-down), shift the 1/2/4 mask (Shift, Ctrl, Alt), buttons 1/2/4 (on a
// move, those held); positions are in game pixels (0..639, 0..479) whatever the window's
// size, a point beside the picture taken to its nearest edge.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void OnKeyDown(int vk, int shift) = 0;
  virtual void OnKeyUp(int vk, int shift) = 0;
  virtual void OnMouseDown(int button, int shift, int x, int y) = 0;
  virtual void OnMouseUp(int button, int shift, int x, int y) = 0;
  virtual void OnMouseMove(int button, int shift, int x, int y) = 0;
  // Committed text (UTF-8) and the composition being typed (empty when none).
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnTextEditing(const std::string& utf8) = 0;
  virtual void OnCloseRequested() = 0;
  virtual void OnFocusChanged(bool focused) = 0;
};

// The game window: a 640 x 480 picture presented in a window or on the whole desktop
// (scaled by whole numbers and centred; the display mode is never changed).
class GameWindow {
 public:
  virtual ~GameWindow() = default;

  virtual bool Create(const std::string& caption, bool full_screen) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void Show() = 0;
  // Presents a 640 x 480 surface; an 8-bit surface through `palette`.
  virtual void Present(const gfx::Surface& frame, const gfx::PaletteEntries& palette) = 0;
  // The same when only `count` rows from row `first` on differ from the frame presented
  // last (same size and palette): a backend may take just those rows.
  virtual void PresentRows(const gfx::Surface& frame, const gfx::PaletteEntries& palette, int32_t /*first*/,
                           int32_t /*count*/) {
    Present(frame, palette);
  }
  // Delivers pending events to `sink`; when none is pending, waits for one at most
  // `max_wait_ms` (0 = do not wait).
  virtual void PumpEvents(WindowEvents& sink, int max_wait_ms) = 0;
  // Waits until an event is pending or `max_wait_ms` has gone by, and delivers nothing:
  // whether one is pending. A window that cannot wait so says one is, at once.
  virtual bool WaitForEvent(int /*max_wait_ms*/) { return true; }
  // How many events wait in the window's own queue (read from the window system by an
  // earlier pump or wait, or put there by another thread), without reading it again.
  virtual int EventsQueued() { return 0; }
  virtual bool IsMinimized() const = 0;
  virtual bool HasFocus() const = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // Text input (with the input method) on or off; off when the window is created.
  virtual void SetTextInput(bool on) = 0;
  // Key-down state by DirectInput scan code, kept up to date by PumpEvents (all keys read
  // as up while the window lacks the focus, as no key-up reaches it then).
  virtual input::KeyStateSource& KeyState() = 0;
};

}  // namespace velna::window
