#include <cmath>

#include "engine/layer5/cls_layer5.h"

namespace velna {

void clsLayer5::SetCenterTo(int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  CenterX_ = X;
  CenterY_ = Y;
  // Rounded to the nearest, halves to even, as the original arithmetic did.
  double x = std::nearbyint(X - PrintWidth_ / 2.0 + Width / 2.0);
  double y = std::nearbyint(Y - PrintHeight_ / 2.0 + Height / 2.0);
  x = std::max(std::min(x, static_cast<double>(MapPixelWidth_ - PrintWidth_)), 0.0);
  y = std::max(std::min(y, static_cast<double>(MapPixelHeight_ - PrintHeight_)), 0.0);
  PrintX_ = static_cast<int16_t>(x);
  PrintY_ = static_cast<int16_t>(y);
  RefreshPrintXY();
}

}  // namespace velna
