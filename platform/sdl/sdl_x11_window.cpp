// Compiled alone: the window-system header brings Xlib's macros (Status, None, Bool, ...),
// which must not reach the other files of a unity batch.
#include "platform/sdl/sdl_x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace velna::sdl {
namespace {

// What SDL tells of `window` where it is an X one.
std::optional<SDL_SysWMinfo> X11InfoOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return info;
}

}  // namespace

std::optional<unsigned long> X11WindowOf(SDL_Window* window) {
  if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) return std::nullopt;
  const auto info = X11InfoOf(window);
  if (!info) return std::nullopt;
  return static_cast<unsigned long>(info->info.x11.window);
}

_XDisplay* X11DisplayOf(SDL_Window* window) {
  const auto info = X11InfoOf(window);
  return info ? info->info.x11.display : nullptr;
}

std::optional<int> X11ConnectionOf(SDL_Window* window) {
  Display* display = X11DisplayOf(window);
  if (!display) return std::nullopt;
  return ConnectionNumber(display);
}

}  // namespace velna::sdl
