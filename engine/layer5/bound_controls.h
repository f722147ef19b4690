#pragma once
#include <cstdint>

namespace velna {

// The window controls a view can be bound to, as far as its geometry needs them. Sizes are
// in twips, as the window toolkit reports them.
class ViewPictureBox {
 public:
  virtual ~ViewPictureBox() = default;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
};

class ViewScrollBar {
 public:
  virtual ~ViewScrollBar() = default;
  virtual void Max(int32_t value) = 0;
};

inline constexpr int32_t kTwipsPerPixel = 15;

}  // namespace velna
