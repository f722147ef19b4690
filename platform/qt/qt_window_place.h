#pragma once
#include <QPoint>
#include <QSize>

class QWidget;

namespace velna::qt {

// Where a window whose inside is `size` goes to lie centred over `owner`'s window, framed as
// the owner is framed, kept inside the free area of the owner's screen: the top left of its
// frame, as QWidget::move takes it. Without a window manager there is no frame to allow for.
QPoint CentredOver(const QWidget& owner, QSize size);

}  // namespace velna::qt
