#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/input/sdl_key_table.h"
#include "platform/sdl/sdl_game_window.h"
#include "platform/sdl/sdl_input_codes.h"

namespace velna::sdl {
namespace {

// A flood of events (a fast mouse) is left for the next pump rather than stalling a frame.
constexpr int kMaxEventsPerPump = 256;

// SDL's queue alone: the window system is read where the pump waits or, without a wait, once.
bool TakeQueued(SDL_Event& e) { return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1; }

}  // namespace

// The window system is read once a call (each read of X11 costs several socket reads):
// the wait reads as it begins and as it wakes, and what it found is taken from SDL's queue.
void SdlGameWindow::PumpEvents(window::WindowEvents& sink, int max_wait_ms) {
  if (!window_) return;
  SDL_Event e;
  bool have = false;
  if (max_wait_ms > 0) {
    have = wait_->Wait(max_wait_ms) && TakeQueued(e);
  } else {
    SDL_PumpEvents();
    have = TakeQueued(e);
  }
  // One event at a time: a handler may run a loop that pumps again.
  for (int n = 1; have; ++n) {
    HandleEvent(e, sink);
    if (n == kMaxEventsPerPump) break;
    have = TakeQueued(e);
  }
}

bool SdlGameWindow::WaitForEvent(int max_wait_ms) {
  if (!window_) return true;
  // What it found stays queued for the next pump.
  return wait_->Wait(max_wait_ms);
}

int SdlGameWindow::EventsQueued() {
  if (!window_) return 0;
  // With no array, a peek counts what SDL's queue holds and pumps nothing.
  return std::max(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

bool SdlGameWindow::Ours(uint32_t window_id) const { return window_id == 0 || window_id == WindowId(); }

window::GamePoint SdlGameWindow::ToGame(int32_t x, int32_t y) const {
  return window::WindowToGame(x, y, WindowSize(), DrawSize());
}

void SdlGameWindow::HandleEvent(const SDL_Event& e, window::WindowEvents& sink) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (!Ours(e.key.windowID)) return;
      const bool down = e.type == SDL_KEYDOWN;
      const int sc = e.key.keysym.scancode;
      keys_.SetKey(input::SdlScancodeToDik(sc), down);
      const int vk = input::SdlScancodeToVk(sc);
      if (vk == 0) return;
      const int shift = ShiftMaskOf(e.key.keysym.mod);
      if (down)
        sink.OnKeyDown(vk, shift);
      else
        sink.OnKeyUp(vk, shift);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!Ours(e.button.windowID)) return;
      const int button = ButtonOf(e.button.button);
      if (button == 0) return;
      const window::GamePoint p = ToGame(e.button.x, e.button.y);
      const int shift = ShiftMaskOf(static_cast<uint16_t>(SDL_GetModState()));
      if (e.type == SDL_MOUSEBUTTONDOWN)
        sink.OnMouseDown(button, shift, p.x, p.y);
      else
        sink.OnMouseUp(button, shift, p.x, p.y);
      return;
    }
    case SDL_MOUSEMOTION: {
      if (!Ours(e.motion.windowID)) return;
      const window::GamePoint p = ToGame(e.motion.x, e.motion.y);
      sink.OnMouseMove(ButtonMaskOf(e.motion.state), ShiftMaskOf(static_cast<uint16_t>(SDL_GetModState())), p.x,
                       p.y);
      return;
    }
    case SDL_TEXTINPUT:
      if (Ours(e.text.windowID)) sink.OnTextInput(e.text.text);
      return;
    case SDL_TEXTEDITING:
      if (Ours(e.edit.windowID)) sink.OnTextEditing(e.edit.text);
      return;
    case SDL_QUIT:  // an end asked of the program through SDL: asked like a close of the window
      sink.OnCloseRequested();
      return;
    case SDL_WINDOWEVENT:
      if (!Ours(e.window.windowID)) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          sink.OnCloseRequested();
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          sink.OnFocusChanged(true);
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys released elsewhere send no key-up here.
          focused_ = false;
          keys_.ReleaseAll();
          sink.OnFocusChanged(false);
          return;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimized_ = false;
          return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (presented_) Redraw();
          return;
        default:
          return;
      }
    default:
      return;
  }
}

}  // namespace velna::sdl
