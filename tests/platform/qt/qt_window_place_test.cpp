// Boxes and the windows centred over their owner lie over its middle, inside the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <vector>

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

namespace velna::qt {
namespace {

TEST(WindowPlace, FramedInsideKeepsTheWholeFrameInTheRoom) {
  const QRect screen(0, 0, 1024, 768), under_a_panel(0, 24, 1024, 744);
  const QRect opening(0, 0, 1016, 728);
  struct Case {
    const char* name;
    QRect inside;
    QMargins frame;  // left, top, right, bottom
    QRect room;
    QRect want;
  };
  const Case cases[] = {
      {"no frame", opening, {}, screen, opening},
      {"the frame the opening size assumes", {4, 36, 1016, 728}, {4, 36, 4, 4}, screen, {4, 36, 1016, 728}},
      {"a tall title bar, placed by the desktop", {1, 50, 1016, 728}, {1, 50, 1, 5}, screen, {1, 50, 1016, 713}},
      {"a tall title bar under a panel", {1, 74, 1016, 728}, {1, 50, 1, 5}, under_a_panel, {1, 74, 1016, 689}},
      {"a thick frame all round", {0, 0, 1016, 728}, {10, 80, 10, 10}, screen, {10, 80, 1004, 678}},
      {"off the right and bottom, small enough", {700, 600, 400, 300}, {2, 30, 2, 2}, screen, {622, 466, 400, 300}},
      {"off the left and top", {-50, -10, 400, 300}, {2, 30, 2, 2}, screen, {2, 30, 400, 300}},
      {"a frame larger than the room", {0, 0, 100, 100}, {600, 500, 600, 500}, screen, {600, 500, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect got = FramedInsideWithin(c.inside, c.frame, c.room);
    EXPECT_EQ(got, c.want) << got.x() << "," << got.y() << " " << got.width() << "x" << got.height();
    if (c.frame.left() + c.frame.right() < c.room.width() && c.frame.top() + c.frame.bottom() < c.room.height()) {
      EXPECT_TRUE(c.room.contains(got.marginsAdded(c.frame)));
    }
  }
}

// The offscreen test platform frames a window by a few pixels, known as soon as it shows.
TEST(WindowPlace, AWindowFramedAsItShowsIsCutToKeepItsFrameOnTheScreen) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    Qt::WindowStates state;
    bool framed;
  };
  const Case cases[] = {
      {"framed", Qt::WindowNoState, true},
      {"maximised", Qt::WindowMaximized, true},
      {"nothing frames it", Qt::WindowNoState, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window(nullptr, c.framed ? Qt::Window : Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(room);  // as large as the room: any frame runs past its edges
    KeepFrameOnScreenOnceFramed(window);
    window.setWindowState(c.state);
    window.show();
    QApplication::processEvents();
    const QRect frame = window.frameGeometry();
    if (c.state == Qt::WindowNoState) {
      EXPECT_TRUE(room.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height();
      EXPECT_EQ(frame.size() == window.size(), !c.framed);
    }
    if (c.state == Qt::WindowNoState && c.framed) {
      // Once fitted the window is the user's: a later place is left as it is.
      const QRect later(room.topLeft() + QPoint(40, 40), room.size());
      window.setGeometry(later);
      QApplication::processEvents();
      EXPECT_EQ(window.geometry(), later);
    }
    if (c.state == Qt::WindowMaximized) {
      EXPECT_TRUE(window.isMaximized());
    }
  }
}


// A window manager frames a window some time after it shows; here a fake frame, given at a
// chosen moment, stands for it. Each step: what happens, then the frame the desktop then has.
TEST(WindowPlace, TheFitWaitsForTheFrameAndIsDoneOnce) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  const QMargins tall(1, 50, 1, 5);
  const QRect opening(room.topLeft() + QPoint(1, 50), room.size() - QSize(8, 40));
  enum class Step { Framed, Activated, Moved, Maximised, Restored, Resized };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    bool fits;
  };
  const Case cases[] = {
      {"framed after showing, told by a move", {Step::Moved}, true},
      {"activated before any frame, framed later", {Step::Activated, Step::Moved}, true},
      {"never framed", {Step::Activated, Step::Resized}, false},
      {"framed, then maximised by the desktop", {Step::Framed, Step::Maximised}, false},
      // The desktop sized it before any frame came: restored, it is the user's, framed or not.
      {"maximised before any frame, restored, framed later", {Step::Maximised, Step::Restored, Step::Moved}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMargins frame;  // none yet
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(opening);
    KeepFrameOnScreenOnceFramed(window, [&](const QWidget&) { return frame; });
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.geometry(), opening) << "nothing to allow for before the frame is known";
    QRect placed = opening;
    for (const Step step : c.steps) {
      switch (step) {
        case Step::Framed: frame = tall; break;
        case Step::Activated: {
          QEvent activate(QEvent::WindowActivate);
          QApplication::sendEvent(&window, &activate);
          break;
        }
        case Step::Moved:  // the desktop puts the framed window where its frame goes
          frame = tall;
          placed.translate(0, 1);
          window.setGeometry(placed);
          break;
        case Step::Resized:
          placed.setHeight(placed.height() + 20);
          window.setGeometry(placed);
          break;
        case Step::Maximised:
          window.showMaximized();
          placed = room;
          break;
        case Step::Restored:
          window.showNormal();
          QApplication::processEvents();
          placed = window.geometry();
          break;
      }
      QApplication::processEvents();
    }
    const QRect want = c.fits ? FramedInsideWithin(placed, tall, room) : placed;
    if (c.fits || !window.isMaximized()) {
      ASSERT_NE(FramedInsideWithin(placed, tall, room), placed) << "a frame that runs past the screen";
    }
    EXPECT_EQ(window.geometry(), want) << window.x() << "," << window.y() << " " << window.width() << "x"
                                       << window.height();
  }
}

}  // namespace
}  // namespace velna::qt
