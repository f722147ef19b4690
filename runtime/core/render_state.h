#pragma once
#include <cstdint>
#include <string>

namespace velna::runtime {

// What the frame renderer keeps between frames besides the frame counter.
struct RenderState {
  // The screenshot key: one shot a press, whichever loop draws the frames.
  bool ShotKeyDown = false;
  std::string LastShotStamp;  // "yyMMddHHmmss" of the last shot
  int32_t ShotsInStamp = 0;   // shots taken under that stamp
  // The window caption last set with the frame rate, so it is only set when it changes.
  std::string ShownCaption;
};

}  // namespace velna::runtime
