#pragma once
#include <optional>

struct SDL_Window;
struct _XDisplay;

namespace velna::sdl {

// The X window behind an SDL window that is shown, for another program's window to stay over
// it; nullopt on other displays or while it is hidden.
std::optional<unsigned long> X11WindowOf(SDL_Window* window);
// The X display `window` is shown through; null on other displays.
_XDisplay* X11DisplayOf(SDL_Window* window);
// The descriptor of the X connection `window` is shown through; nullopt on other displays.
std::optional<int> X11ConnectionOf(SDL_Window* window);

}  // namespace velna::sdl
