// Boxes and the windows centred over their owner lie over its middle, inside the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_window_place.h"

namespace velna::qt {
namespace {

// The place a box took, read as it shows; the box is then closed with Escape.
QRect ShownBoxPlace(QWidget& owner) {
  QtMessageBoxes boxes("제목", [&] { return &owner; });
  QRect place;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    place = box->frameGeometry();
    box->close();
  });
  boxes.Show("저장하지 못했습니다.\r\n\r\n다시 하십시오.", ui::MsgIcon::Exclamation, ui::MsgButtons::YesNo);
  return place;
}

TEST(WindowPlace, ABoxOpensOverTheMiddleOfItsOwnerInsideTheScreen) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    QRect owner;
    bool centred;  // else pushed inside the screen
  };
  const Case cases[] = {
      {"the main window's size", {0, 0, 1016, 728}, true},
      {"a small window off the corner", {130, 90, 500, 360}, true},
      {"a window at the screen's right edge", {room.right() - 120, 200, 200, 300}, false},
      {"a window at the screen's bottom edge", {200, room.bottom() - 60, 300, 200}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget owner;
    owner.setGeometry(c.owner);
    owner.show();
    const QRect box = ShownBoxPlace(owner);
    ASSERT_FALSE(box.isEmpty());
    if (c.centred) {
      // Both middles to the pixel (halves of odd sizes may round either way).
      EXPECT_LE(std::abs(box.center().x() - owner.frameGeometry().center().x()), 1);
      EXPECT_LE(std::abs(box.center().y() - owner.frameGeometry().center().y()), 1);
    } else {
      EXPECT_TRUE(box.right() == room.right() || box.bottom() == room.bottom());
    }
    EXPECT_TRUE(room.contains(box)) << box.x() << "," << box.y();
  }
}

TEST(WindowPlace, CentredOverAllowsForTheOwnersFrame) {
  // A frameless owner stands for a desktop without a window manager; the test platform frames
  // the other by a few pixels.
  for (const bool framed : {false, true}) {
    SCOPED_TRACE(framed);
    QWidget owner(nullptr, framed ? Qt::Window : Qt::Window | Qt::FramelessWindowHint);
    owner.setGeometry(200, 150, 400, 300);
    owner.show();
    const QRect frame = owner.frameGeometry();
    const QSize margins = frame.size() - owner.size();
    EXPECT_EQ(margins.isEmpty(), !framed);
    const QSize inside(100, 50);
    const QPoint at = CentredOver(owner, inside);
    // The box's frame, as the owner's, lies over the middle of the owner's frame.
    const QRect box(at, inside + margins);
    EXPECT_LE(std::abs(box.center().x() - frame.center().x()), 1);
    EXPECT_LE(std::abs(box.center().y() - frame.center().y()), 1);
    if (!framed) {
      EXPECT_EQ(at, QPoint(200 + 150, 150 + 125));
    }
    // A child names its window.
    QWidget child(&owner);
    child.setGeometry(10, 10, 20, 20);
    EXPECT_EQ(CentredOver(child, inside), at);
  }
}

}  // namespace
}  // namespace velna::qt
