#pragma once
#include <cstdint>

namespace velna::window {

// The game's picture: what every frame holds and every mouse position is given in.
inline constexpr int32_t kPictureWidth = 640;
inline constexpr int32_t kPictureHeight = 480;

struct OutputSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Where the picture lies in an output: scaled by the largest whole number that fits (at
// least 1, so a too-small output shows the middle of the picture) and centred.
struct PictureFit {
  int32_t scale = 1;
  int32_t left = 0;
  int32_t top = 0;
  bool operator==(const PictureFit&) const = default;
};

PictureFit FitPicture(OutputSize output);

struct GamePoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const GamePoint&) const = default;
};

// The game pixel under a point of a window `window` points large that is drawn on `output`
// pixels (the two differ on high-density screens); beside the picture, the nearest edge
// pixel.
GamePoint WindowToGame(int32_t x, int32_t y, OutputSize window, OutputSize output);

}  // namespace velna::window
