#pragma once
#include <cstdint>
#include <vector>

namespace velna::ui {

// Twips per screen pixel, across and down, as the window toolkit reports positions.
inline constexpr int32_t kTwipsPerPixel = 15;

// Mouse buttons and the Shift argument's keys.
inline constexpr int16_t kLeftButton = 1;
inline constexpr int16_t kRightButton = 2;
inline constexpr int16_t kMiddleButton = 4;
inline constexpr int16_t kShiftKey = 1;
inline constexpr int16_t kCtrlKey = 2;
inline constexpr int16_t kAltKey = 4;

// Mouse buttons: 1 left, 2 right, 4 middle. Shift: 1 Shift, 2 Ctrl, 4 Alt. Key codes are
// Windows virtual-key codes (platform/input/vk_codes.h). Positions are single-precision
// twips from the box's inner top-left corner.
class PictureBoxEvents {
 public:
  virtual ~PictureBoxEvents() = default;
  virtual void KeyDown(int16_t /*KeyCode*/, int16_t /*Shift*/) {}
  virtual void MouseDown(int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void MouseMove(int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/) {}
  virtual void MouseUp(int16_t /*Button*/, int16_t /*Shift*/, float /*X*/, float /*Y*/) {}
};

// A picture control that shows a view. The toolkit side reports the inner size and the
// window, and raises the events; every sink hears them in the order it was added (the
// editor's own handlers and the view bound to the box).
class PictureBox {
 public:
  virtual ~PictureBox() = default;
  // Inner size in twips.
  virtual double Width() const = 0;
  virtual double Height() const = 0;
  // The window the picture is shown in; 0 for none.
  virtual int32_t hWnd() const { return 0; }

  // Adding a sink twice keeps one entry. A sink must be removed before it dies.
  void AddSink(PictureBoxEvents* sink);
  void RemoveSink(PictureBoxEvents* sink);
  bool HasSink(const PictureBoxEvents* sink) const;

  void RaiseKeyDown(int16_t KeyCode, int16_t Shift);
  void RaiseMouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void RaiseMouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void RaiseMouseUp(int16_t Button, int16_t Shift, float X, float Y);

 private:
  template <class Fn>
  void Raise(Fn&& fn);
  std::vector<PictureBoxEvents*> sinks_;
};

// Test double: a box of a given inner size in pixels (kept in twips) and window handle.
class TestPictureBox final : public PictureBox {
 public:
  TestPictureBox(int32_t width_px, int32_t height_px, int32_t hwnd = 0)
      : width_(static_cast<double>(width_px) * kTwipsPerPixel),
        height_(static_cast<double>(height_px) * kTwipsPerPixel),
        hwnd_(hwnd) {}
  double Width() const override { return width_; }
  double Height() const override { return height_; }
  int32_t hWnd() const override { return hwnd_; }
  void SetTwips(double width, double height) {
    width_ = width;
    height_ = height;
  }

 private:
  double width_;
  double height_;
  int32_t hwnd_;
};

}  // namespace velna::ui
