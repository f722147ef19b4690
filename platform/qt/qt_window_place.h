#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace velna::qt {

// Where a window whose inside is `size` goes to lie centred over `owner`'s window, framed as
// the owner is framed, kept inside the free area of the owner's screen: the top left of its
// frame, as QWidget::move takes it. Without a window manager there is no frame to allow for.
QPoint CentredOver(const QWidget& owner, QSize size);

// The inside of a window framed by `frame`, moved and cut only as far as needed for the whole
// frame to lie in `room`. A frame too large for the room keeps its top left corner (the title
// bar) in it.
QRect FramedInsideWithin(const QRect& inside, const QMargins& frame, const QRect& room);

// The frame the desktop draws round `window`: none before a window manager has framed it.
QMargins FrameOf(const QWidget& window);

// Once the desktop has framed `window` (the size of a window manager's frame is known only
// then), moves and cuts it so that its whole frame lies in the free area of its screen. Done
// once, at the first framing seen: the window is the user's from then on. A window maximised by
// then is left as it is, as is one that nothing frames. `frame_of` reads the frame.
void KeepFrameOnScreenOnceFramed(QWidget& window,
                                  std::function<QMargins(const QWidget&)> frame_of = FrameOf);

}  // namespace velna::qt
