#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/script_texts.h"

namespace velna::runtime {

// What the log calls the weather's picture name when the script texts have no room for it.
inline constexpr std::string_view kWeatherName = "the weather's picture name";

// The weather laid over the map: one picture scrolling down, or an animation of numbered
// pictures. WeatherOn, WeatherFrame, WeatherName and WeatherMode go into saved games.
struct WeatherState {
  bool WeatherOn = false;
  uint8_t WeatherFrame = 0;   // 0: one scrolling picture; 1: an animation
  int16_t WeatherMode = 0;    // picture: speed in pixels a frame (1..100); animation: frame drawn next
  int16_t WeatherOffset = 0;  // picture: how far it has moved down, 0..480
  KeptText WeatherName;       // the scrolling picture's file name
  // The loaded pictures; element 0 alone for a scrolling picture.
  std::vector<std::unique_ptr<clsDirectDraw>> WeatherFrames;
};

}  // namespace velna::runtime
