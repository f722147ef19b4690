/*
 * Shows an off-screen surface in a Qt widget and passes the widget's mouse, key, resize and paint
 * events to the form's handlers. Drawing goes from WindowSurface through SurfaceDrawn, which
 * schedules a paint, to paintEvent, which converts the pixels with PresentedImage. The flags
 * drawn_ and painting_ keep that cycle from feeding itself. Press and release share after_double_
 * and the last press, so that a double click does not also count as two clicks.
 */
#include "platform/qt/qt_picture_box.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QStyleHints>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/gfx/present.h"
#include "platform/qt/event_guard.h"
#include "platform/qt/qt_input_codes.h"

namespace velna::qt {

namespace {

float Twips(double pixels) { return static_cast<float>(pixels * ui::kTwipsPerPixel); }

}  // namespace

QtPictureBox::QtPictureBox(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QtPictureBox::~QtPictureBox() = default;

double QtPictureBox::Width() const { return static_cast<double>(width()) * ui::kTwipsPerPixel; }
double QtPictureBox::Height() const { return static_cast<double>(height()) * ui::kTwipsPerPixel; }

gfx::Surface* QtPictureBox::WindowSurface(gfx::PixelFormat format) {
  const int32_t w = std::max(1, width());
  const int32_t h = std::max(1, height());
  // A new buffer replaces the old one and its pixels, and a pointer from an earlier call may no
  // longer be valid, so fetch the surface again for each drawing.
  if (!surface_ || surface_->Width() != w || surface_->Height() != h || surface_->Format() != format)
    surface_ = gfx::MakeFixedBuffer(gfx::FixedBuffer::WindowPixels, w, h, format);
  return surface_.get();
}

void QtPictureBox::SurfaceDrawn() {
  // Drawn by the paint handler: the paint under way shows it. Asking for another paint
  // here would run the handler again, and so on without end.
  if (painting_) return;
  // Makes the coming paint skip the Paint handler, which would otherwise run over a finished
  // drawing.
  drawn_ = true;
  update();
}

QColor QtPictureBox::Background() const {
  // The top bit selects the palette's window colour, whatever the lower bits hold. Otherwise red
  // is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
  if (BackColor & 0x80000000u) return palette().color(QPalette::Window);
  return QColor(static_cast<int>(BackColor & 0xFF), static_cast<int>((BackColor >> 8) & 0xFF),
                static_cast<int>((BackColor >> 16) & 0xFF));
}

const QImage& QtPictureBox::PresentedImage() const {
  // After a resize the surface keeps its old size until WindowSurface is called again, so the
  // image follows the surface and not the widget.
  const int w = surface_ ? surface_->Width() : std::max(1, width());
  const int h = surface_ ? surface_->Height() : std::max(1, height());
  if (image_.width() != w || image_.height() != h) image_ = QImage(w, h, QImage::Format_RGB32);
  if (!surface_) {
    image_.fill(Background());
    return image_;
  }
  static const gfx::PaletteEntries kDefault = gfx::DefaultPaletteEntries();
  const gfx::PaletteEntries& pal = palette_ ? palette_() : kDefault;
  auto* bits = reinterpret_cast<uint32_t*>(image_.bits());
  // Counted in pixels, not bytes, because bits points to 32-bit values.
  const size_t pitch = static_cast<size_t>(image_.bytesPerLine()) / 4;
  gfx::PresentTo32(*surface_, pal, bits, pitch);
  // RGB32 wants the top byte set.
  for (int y = 0; y < h; ++y) {
    uint32_t* row = bits + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
  }
  return image_;
}

void QtPictureBox::Guarded(const std::function<void()>& fn) { RunGuarded(guard_, fn); }

void QtPictureBox::paintEvent(QPaintEvent* /*event*/) {
  if (!drawn_ && Paint) {
    // The destructor clears the flag even if an exception leaves the handler; left set, it would
    // make SurfaceDrawn ignore later drawings.
    struct Painting {
      bool& flag;
      explicit Painting(bool& f) : flag(f) { flag = true; }
      ~Painting() { flag = false; }
    } painting(painting_);
    Guarded(Paint);
  }
  drawn_ = false;
  QPainter painter(this);
  // WA_OpaquePaintEvent stops Qt from erasing the widget first, so this fill must cover it all; it
  // shows where the box has outgrown its surface.
  painter.fillRect(rect(), Background());
  if (surface_) painter.drawImage(0, 0, PresentedImage());
}

void QtPictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (Resize) Guarded(Resize);
}

void QtPictureBox::mousePressEvent(QMouseEvent* e) {
  const auto p = e->position();
  const QStyleHints* hints = QGuiApplication::styleHints();
  const QPointF moved = p - last_press_pos_;
  const bool second = last_press_button_ == e->button() && e->timestamp() >= last_press_time_ &&
                      e->timestamp() - last_press_time_ < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                      std::abs(moved.x()) <= hints->mouseDoubleClickDistance() &&
                      std::abs(moved.y()) <= hints->mouseDoubleClickDistance();
  // With an interval of 400 ms, left presses at 0, 200 and 350 ms on one spot count as first,
  // second, first: the second stores NoButton, which the third cannot match.
  last_press_button_ = second ? Qt::NoButton : e->button();
  last_press_time_ = e->timestamp();
  last_press_pos_ = p;
  // The second press of a double click raises no MouseDown: the double click stands for it.
  after_double_ = second;
  if (second) return;
  const int16_t button = MouseButton(e->button()), shift = ShiftState(e->modifiers());
  Guarded([&] { RaiseMouseDown(button, shift, Twips(p.x()), Twips(p.y())); });
}

void QtPictureBox::mouseReleaseEvent(QMouseEvent* e) {
  const auto p = e->position();
  const int16_t button = MouseButton(e->button()), shift = ShiftState(e->modifiers());
  // Copied and cleared before the handlers run, so the flag covers this one release. MouseUp is
  // raised either way; only Click depends on it.
  const bool ends_double = after_double_;
  after_double_ = false;
  Guarded([&] { RaiseMouseUp(button, shift, Twips(p.x()), Twips(p.y())); });
  if (!ends_double && Click) Guarded(Click);
}

void QtPictureBox::mouseDoubleClickEvent(QMouseEvent* /*e*/) {
  // Its release raises no Click.
  after_double_ = true;
  if (DblClick) Guarded(DblClick);
}

void QtPictureBox::mouseMoveEvent(QMouseEvent* e) {
  const auto p = e->position();
  // The whole set held during the move, so left and right together give 3; button() is none in a
  // move event.
  const int16_t buttons = MouseButtons(e->buttons()), shift = ShiftState(e->modifiers());
  Guarded([&] { RaiseMouseMove(buttons, shift, Twips(p.x()), Twips(p.y())); });
}

void QtPictureBox::keyPressEvent(QKeyEvent* e) {
  const VkKey k = KeyEventToVk(*e);
  // The base ignores a key it has no use for, so the parent widget gets it; a key with a code
  // stops here.
  if (k.KeyCode == 0) {
    QWidget::keyPressEvent(e);
    return;
  }
  Guarded([&] { RaiseKeyDown(k.KeyCode, k.Shift); });
}

}  // namespace velna::qt
