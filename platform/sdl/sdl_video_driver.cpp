/*
 * Tells which video drivers SDL_VIDEODRIVER asks for, read anew at each question, and whether the
 * running one shows its windows.
 */
#include "platform/sdl/sdl_video_driver.h"

#include <SDL2/SDL.h>

namespace velna::sdl {

bool DriverShowsNothing(std::string_view driver) { return driver == "dummy" || driver == "offscreen"; }

// The names are views into the characters of `list` and must not outlive them.
std::vector<std::string_view> DriverList(std::string_view list) {
  std::vector<std::string_view> names;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    if (const std::string_view name = list.substr(0, comma); !name.empty()) names.push_back(name);
    // npos + 1 wraps to 0: without this break the last name would be taken forever.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

bool DriverAsked(std::string_view driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // Sizes are compared first, so "x11" does not match a longer name it begins; case is ignored.
  for (const std::string_view name : DriverList(asked ? asked : ""))
    if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0) return true;
  return false;
}

bool VideoShowsWindows() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  return driver && !DriverShowsNothing(driver);
}

}  // namespace velna::sdl
