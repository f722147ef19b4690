#pragma once
#include <cstdlib>

namespace velna::sdl::testing {

// SDL's headless drivers, unless the runner named others; ctest sets them too.
inline void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // No session bus: with a display named, SDL would start one through it, and the bus
  // library keeps what it allocated until the process ends (a leak to the sanitizer).
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
}

}  // namespace velna::sdl::testing
