#pragma once
#include <cstdlib>

namespace velna::sdl::testing {

// SDL's headless drivers, unless the runner named others; ctest sets them too.
inline void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace velna::sdl::testing
