#pragma once
#include <string_view>

namespace velna::sdl {

// Whether an SDL video driver shows its windows to nobody (dummy, offscreen): SDL falls back
// to one when the display it was to reach does not answer.
bool DriverShowsNothing(std::string_view driver);
// Whether the video runs and its driver shows what it opens.
bool VideoShowsWindows();

}  // namespace velna::sdl
