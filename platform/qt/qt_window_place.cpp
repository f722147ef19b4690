#include "platform/qt/qt_window_place.h"

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velna::qt {

QPoint CentredOver(const QWidget& owner, QSize size) {
  const QWidget& over = *owner.window();
  const QRect frame = over.frameGeometry(), inside = over.geometry();
  // The frame the owner has is the best guess of the one this window gets.
  const QSize framed = size + QSize(frame.width() - inside.width(), frame.height() - inside.height());
  QRect place(QPoint(0, 0), framed);
  place.moveCenter(frame.center());
  if (const QScreen* screen = over.screen()) {
    const QRect room = screen->availableGeometry();
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
  }
  return place.topLeft();
}

}  // namespace velna::qt
