#pragma once
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/palette.h"
#include "platform/gfx/surface.h"
#include "platform/ui/picture_box.h"

namespace velna::qt {

class EventGuard;

// The picture box: a widget that shows a surface of its own, the "window" that views copy
// into. Sizes are reported in twips, mouse events with the codes of ui::PictureBoxEvents,
// and Click and DblClick follow the mouse events in the order the forms' code expects:
// MouseDown, MouseUp, Click; for a double click MouseDown, MouseUp, Click, DblClick,
// MouseUp.
//
// Drawing reaches it through its handle: the program's window registry hands out handles
// and gives the surface to the drawing code, which calls SurfaceDrawn when done.
class QtPictureBox : public QWidget, public ui::PictureBox {
 public:
  explicit QtPictureBox(QWidget* parent = nullptr);
  ~QtPictureBox() override;

  double Width() const override;
  double Height() const override;
  int32_t hWnd() const override { return handle_; }
  void SetHandle(int32_t handle) { handle_ = handle; }

  // The surface that drawing lands on, in `format`, as large as the box in pixels (at
  // least 1 x 1). Made blank when there is none yet, or again when the box's size or the
  // format changed since.
  gfx::Surface* WindowSurface(gfx::PixelFormat format);
  const std::shared_ptr<gfx::Surface>& CurrentSurface() const { return surface_; }
  // Drawing ended: the box shows the surface anew.
  void SurfaceDrawn();
  // The palette an 8-bit surface is shown through (the display's); without one the default.
  void SetPaletteSource(std::function<const gfx::PaletteEntries&()> source) { palette_ = std::move(source); }
  // What the box shows: its surface as opaque RGB32, or the background colour without one.
  // The image is the box's own, made again only when the size changes.
  const QImage& PresentedImage() const;

  // The form's handlers of the box's own events.
  std::function<void()> Click;
  std::function<void()> DblClick;
  // The box must be drawn again (it was uncovered or resized); not after SurfaceDrawn.
  // What the handler draws into the box itself shows in that same paint.
  std::function<void()> Paint;
  std::function<void()> Resize;
  std::string Tag;
  uint32_t BackColor = 0x8000000F;  // system face colour until set (an RGB long otherwise)

  void SetEventGuard(EventGuard* guard) { guard_ = guard; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Guarded(const std::function<void()>& fn);
  QColor Background() const;

  int32_t handle_ = 0;
  std::shared_ptr<gfx::Surface> surface_;
  mutable QImage image_;
  std::function<const gfx::PaletteEntries&()> palette_;
  bool drawn_ = false;           // the next paint only shows what was drawn
  bool painting_ = false;        // the Paint handler runs
  bool after_double_ = false;    // the release that ends a double click is no Click
  // The last press, to know a press that the toolkit will follow with a double click (its
  // rule: the same button again within the interval and distance; a third is a press).
  quint64 last_press_time_ = 0;
  QPointF last_press_pos_;
  Qt::MouseButton last_press_button_ = Qt::NoButton;
  EventGuard* guard_ = nullptr;
};

}  // namespace velna::qt
