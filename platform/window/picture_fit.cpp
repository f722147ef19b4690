/*
 * Places the game picture on an output and maps window points back to picture pixels. WindowToGame
 * first scales a point to output pixels, then undoes the offset and scale that FitPicture gives.
 */
#include "platform/window/picture_fit.h"

#include <algorithm>

namespace velna::window {

PictureFit FitPicture(OutputSize output) {
  PictureFit fit;
  // For 1920 x 1080 the quotients are 3 and 2, so the scale is 2, left 320 and top 60. An output
  // 320 wide gets scale 1 and left -160.
  fit.scale = std::max<int32_t>(1, std::min(output.width / kPictureWidth, output.height / kPictureHeight));
  fit.left = (output.width - kPictureWidth * fit.scale) / 2;
  fit.top = (output.height - kPictureHeight * fit.scale) / 2;
  return fit;
}

namespace {

// Window points to output pixels; 64-bit so a large window cannot overflow the product.
int32_t ToOutput(int32_t v, int32_t window, int32_t output) {
  // A window size of 0 or less must not reach the division.
  if (window <= 0 || window == output) return v;
  return static_cast<int32_t>(static_cast<int64_t>(v) * output / window);
}

int32_t ToGame(int32_t v, int32_t origin, int32_t scale, int32_t size) {
  const int64_t d = static_cast<int64_t>(v) - origin;
  const int64_t g = d < 0 ? 0 : d / scale;
  return static_cast<int32_t>(std::min<int64_t>(g, size - 1));
}

}  // namespace

GamePoint WindowToGame(int32_t x, int32_t y, OutputSize window, OutputSize output) {
  const PictureFit fit = FitPicture(output);
  return {ToGame(ToOutput(x, window.width, output.width), fit.left, fit.scale, kPictureWidth),
          ToGame(ToOutput(y, window.height, output.height), fit.top, fit.scale, kPictureHeight)};
}

}  // namespace velna::window
