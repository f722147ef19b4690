/*
 * Places windows by their frame, not just their inside, within the screen's available area.
 * CentredOver guesses the frame from the owner's. KeepFrameOnScreenOnceFramed waits for the real
 * one through a FrameFit, which hands it to FramedInsideWithin and applies the result with
 * setGeometry.
 */
#include "platform/qt/qt_window_place.h"

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace velna::qt {

namespace {

// Watches the shown window until its frame is known (a window manager tells it with a move once
// it has framed the window); deletes itself once done. Where nothing frames it, it only watches.
class FrameFit final : public QObject {
 public:
  FrameFit(QWidget& window, std::function<QMargins(const QWidget&)> frame_of)
      : QObject(&window), window_(window), frame_of_(std::move(frame_of)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != &window_ || done_) return false;
    switch (e->type()) {
      case QEvent::Show:
      case QEvent::Move:
      case QEvent::Resize:
        Check();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Check() {
    if (!window_.isVisible()) return;
    const bool sized_by_desktop = (window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen |
                                                            Qt::WindowMinimized)) != 0;
    const QMargins frame = frame_of_(window_);
    // Null margins make Finish end the watch without touching the geometry; a normal window
    // without a frame yet stays watched.
    if (sized_by_desktop || !frame.isNull()) Finish(sized_by_desktop ? QMargins() : frame);
  }

  void Finish(const QMargins& frame) {
    // Set before setGeometry, whose own move and resize events must not start another fit.
    // Deletion is deferred because this runs inside eventFilter.
    done_ = true;
    window_.removeEventFilter(this);
    deleteLater();
    const QScreen* screen = window_.screen();
    if (frame.isNull() || !screen) return;
    const QRect inside = window_.geometry();
    const QRect fitted = FramedInsideWithin(inside, frame, screen->availableGeometry());
    if (fitted != inside) window_.setGeometry(fitted);
  }

  QWidget& window_;
  std::function<QMargins(const QWidget&)> frame_of_;
  bool done_ = false;
};

}  // namespace

QMargins FrameOf(const QWidget& window) {
  const QRect f = window.frameGeometry(), g = window.geometry();
  // A frame from (100,100), 808x634, round an inside from (104,130), 800x600, gives left 4, top
  // 30, right 4, bottom 4.
  return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

QPoint CentredOver(const QWidget& owner, QSize size) {
  const QWidget& over = *owner.window();
  const QRect frame = over.frameGeometry(), inside = over.geometry();
  // The frame the owner has is the best guess of the one this window gets.
  const QSize framed = size + QSize(frame.width() - inside.width(), frame.height() - inside.height());
  QRect place(QPoint(0, 0), framed);
  place.moveCenter(frame.center());
  if (const QScreen* screen = over.screen()) {
    const QRect room = screen->availableGeometry();
    // QRect::right() is left + width - 1, hence the + 1. The outer max wins when the place is
    // wider than the room, so the left edge stays visible.
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
  }
  return place.topLeft();
}

QRect FramedInsideWithin(const QRect& inside, const QMargins& frame, const QRect& room) {
  const QSize most = room.size().shrunkBy(frame);
  // A frame larger than the room makes `most` negative; the inside still keeps one pixel each way.
  const QSize size = inside.size().boundedTo(most).expandedTo(QSize(1, 1));
  QRect framed = QRect(inside.topLeft(), size).marginsAdded(frame);
  framed.moveLeft(std::max(room.left(), std::min(framed.left(), room.right() + 1 - framed.width())));
  framed.moveTop(std::max(room.top(), std::min(framed.top(), room.bottom() + 1 - framed.height())));
  return framed.marginsRemoved(frame);
}

void KeepFrameOnScreenOnceFramed(QWidget& window, std::function<QMargins(const QWidget&)> frame_of) {
  // The window is its parent and deletes it if Finish never runs.
  new FrameFit(window, std::move(frame_of));
}

}  // namespace velna::qt
