#include "platform/sdl/sdl_video_driver.h"

#include <SDL2/SDL.h>

namespace velna::sdl {

bool DriverShowsNothing(std::string_view driver) { return driver == "dummy" || driver == "offscreen"; }

bool VideoShowsWindows() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver && !DriverShowsNothing(driver);
}

}  // namespace velna::sdl
