#pragma once
#include <string_view>
#include <vector>

namespace velna::sdl {

// Whether an SDL video driver shows its windows to nobody (dummy, offscreen): SDL falls back
// to one when the display it was to reach does not answer.
bool DriverShowsNothing(std::string_view driver);
// The names of an SDL_VIDEODRIVER list ("x11,wayland"), empty ones left out.
std::vector<std::string_view> DriverList(std::string_view list);
// Whether SDL_VIDEODRIVER names `driver` among its list.
bool DriverAsked(std::string_view driver);
// Whether the video runs and its driver shows what it opens.
bool VideoShowsWindows();

}  // namespace velna::sdl
