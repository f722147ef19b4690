// The picture box widget: its size in twips, what it shows of 8- and 32-bit surfaces, and
// the order of its mouse events.
#include <QApplication>
#include <QMouseEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/gfx/palette.h"
#include "platform/qt/qt_picture_box.h"

namespace velna::qt {
namespace {

// Puts the sink's callbacks into one list of strings. The mouse test's Click and DblClick handlers
// push into the same list, so comparing the whole list checks their order against the sink's calls
// as well as their arguments.
struct Recorder final : ui::PictureBoxEvents {
  void MouseDown(int16_t b, int16_t s, float x, float y) override { Add("MouseDown", b, s, x, y); }
  void MouseUp(int16_t b, int16_t s, float x, float y) override { Add("MouseUp", b, s, x, y); }
  void MouseMove(int16_t b, int16_t s, float x, float y) override { Add("MouseMove", b, s, x, y); }
  void KeyDown(int16_t k, int16_t s) override { log.push_back("KeyDown " + std::to_string(k) + " " + std::to_string(s)); }
  // One line per event: name, button, shift state, then x,y in twips. The cast to int drops any
  // fraction, so the expected texts need whole numbers only.
  void Add(const char* what, int16_t b, int16_t s, float x, float y) {
    log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                  std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
  }
  std::vector<std::string> log;
};

TEST(QtPictureBox, SizeInTwipsAndASurfaceAsLargeAsTheBox) {
  QtPictureBox box;
  // At 15 twips a pixel, 40 by 30 pixels make 600 by 450, while the surface below is measured in
  // pixels.
  box.resize(40, 30);
  EXPECT_EQ(box.Width(), 600);
  EXPECT_EQ(box.Height(), 450);
  gfx::Surface* s = box.WindowSurface(gfx::PixelFormat::Rgb32);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Width(), 40);
  EXPECT_EQ(box.WindowSurface(gfx::PixelFormat::Rgb32), s) << "kept while nothing changes";
  box.resize(20, 10);
  EXPECT_EQ(box.WindowSurface(gfx::PixelFormat::Rgb32)->Width(), 20);
  // The size is unchanged here, so a surface kept on size alone would come back in the old format.
  EXPECT_EQ(box.WindowSurface(gfx::PixelFormat::Indexed8)->Format(), gfx::PixelFormat::Indexed8);
}

TEST(QtPictureBox, ShowsA32BitSurfaceOpaque) {
  QtPictureBox box;
  box.resize(8, 6);
  gfx::Surface* s = box.WindowSurface(gfx::PixelFormat::Rgb32);
  s->SetPixel(2, 3, 0x00123456);
  // The last pixel of the 8 by 6 box: a wrong row length or a picture cut short would show here.
  s->SetPixel(7, 5, 0x00FFFFFF);
  const QImage image = box.PresentedImage();
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(image.pixel(2, 3), 0xFF123456u);
  EXPECT_EQ(image.pixel(7, 5), 0xFFFFFFFFu);
  // A pixel never written reads as opaque black.
  EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);
  // What the widget paints is that image.
  box.SurfaceDrawn();
  // Converted first, so that the comparison does not depend on the format the grab happens to
  // have.
  const QImage painted = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(painted.pixel(2, 3), 0xFF123456u);
}

TEST(QtPictureBox, ShowsAn8BitSurfaceThroughTheDisplaysPalette) {
  QtPictureBox box;
  box.resize(4, 4);
  gfx::PaletteEntries pal = gfx::DefaultPaletteEntries();
  pal[5] = {0x10, 0x20, 0x30, 0};
  pal[200] = {0xFF, 0x00, 0x80, 0};
  // The written return type matters: without it the lambda would return a copy, not a reference to
  // pal, and the later change to pal is meant to be seen.
  box.SetPaletteSource([&pal]() -> const gfx::PaletteEntries& { return pal; });
  gfx::Surface* s = box.WindowSurface(gfx::PixelFormat::Indexed8);
  s->SetPixel(1, 1, 5);
  s->SetPixel(3, 2, 200);
  const QImage image = box.PresentedImage();
  EXPECT_EQ(image.pixel(1, 1), 0xFF102030u);
  EXPECT_EQ(image.pixel(3, 2), 0xFFFF0080u);
  // A palette change shows at the next paint.
  pal[5] = {0, 0, 0xFF, 0};
  // The surface still holds index 5; only the colour looked up for it has changed, from 0x102030
  // to pure blue.
  EXPECT_EQ(box.PresentedImage().pixel(1, 1), 0xFF0000FFu);
}

TEST(QtPictureBox, PaintAsksTheFormOnlyWhenTheBoxWasNotJustDrawn) {
  QtPictureBox box;
  box.resize(4, 4);
  int paints = 0;
  box.Paint = [&] { ++paints; };
  // Grabbing renders the widget, so it runs a paint without the box being shown.
  box.grab();
  EXPECT_EQ(paints, 1) << "uncovered: drawn again by its owner";
  box.WindowSurface(gfx::PixelFormat::Rgb32);
  box.SurfaceDrawn();
  box.grab();
  EXPECT_EQ(paints, 1) << "what was drawn is shown as it is";
}

TEST(QtPictureBox, APaintHandlerThatDrawsIntoItsBoxAsksForNoOtherPaint) {
  QtPictureBox box;
  box.resize(6, 6);
  int paints = 0;
  // The handler marks the box as drawn from within a paint. If that mark led to another paint that
  // asked the handler again, the two would feed each other without end.
  box.Paint = [&] {
    ++paints;
    box.WindowSurface(gfx::PixelFormat::Rgb32)->SetPixel(1, 2, 0x00ABCDEF);
    box.SurfaceDrawn();
  };
  box.show();
  // Many turns rather than one, so that a repaint queued by a paint has the chance to run and be
  // counted.
  for (int turn = 0; turn < 50; ++turn) QApplication::processEvents();
  EXPECT_EQ(paints, 1) << "shown once, then the box rests";
  // The paint that ran the handler showed what it drew.
  EXPECT_EQ(box.grab().toImage().pixel(1, 2) & 0xFFFFFFu, 0xABCDEFu);
  // Drawing from elsewhere is shown by one paint, which does not ask the handler.
  paints = 0;
  box.WindowSurface(gfx::PixelFormat::Rgb32)->SetPixel(3, 3, 0x00123456);
  box.SurfaceDrawn();
  for (int turn = 0; turn < 50; ++turn) QApplication::processEvents();
  EXPECT_EQ(paints, 0);
  // The paint before this used up the mark left by SurfaceDrawn, so this one has to ask the
  // handler again.
  box.update();
  for (int turn = 0; turn < 50; ++turn) QApplication::processEvents();
  EXPECT_EQ(paints, 1) << "uncovered again: one paint";
}

// A mouse event as the toolkit delivers it, at a given time in milliseconds.
void Send(QWidget& w, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at,
          quint64 ms) {
  // As in Qt, a press counts its own button among those held and a release no longer does. The
  // moves sent here are made with nothing held.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
  QMouseEvent e(type, QPointF(at), QPointF(at), w.mapToGlobal(QPointF(at)), button, held, mods);
  // The times are given, not taken from the clock, so how fast the test runs cannot decide what
  // counts as a double click.
  e.setTimestamp(ms);
  QApplication::sendEvent(&w, &e);
}

TEST(QtPictureBox, MouseEventsComeInTheFormsOrder) {
  QtPictureBox box;
  box.resize(40, 40);
  Recorder rec;
  box.AddSink(&rec);
  box.Click = [&] { rec.log.push_back("Click"); };
  box.DblClick = [&] { rec.log.push_back("DblClick"); };
  const QPoint at(2, 3);
  // A double click: the toolkit's second press comes with a double-click event after it.
  Send(box, QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier, at, 1000);
  Send(box, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ShiftModifier, at, 1050);
  Send(box, QEvent::MouseButtonPress, Qt::LeftButton, {}, at, 1100);
  // This and the press before it, 100 ms after the first press, must leave a single DblClick
  // between them: no second MouseDown, and no Click after the release that follows.
  Send(box, QEvent::MouseButtonDblClick, Qt::LeftButton, {}, at, 1100);
  Send(box, QEvent::MouseButtonRelease, Qt::LeftButton, {}, at, 1150);
  // A third press soon after is a press again; so is a slow second one.
  Send(box, QEvent::MouseButtonPress, Qt::LeftButton, {}, at, 1200);
  Send(box, QEvent::MouseButtonRelease, Qt::LeftButton, {}, at, 1250);
  Send(box, QEvent::MouseButtonPress, Qt::LeftButton, {}, at, 9000);
  Send(box, QEvent::MouseButtonRelease, Qt::LeftButton, {}, at, 9050);
  // Soon after the last left press, but with another button at another place, so it is a plain
  // press. Control (2) and Alt (4) add up to the 6 expected below, and 10,1 becomes 150,15.
  Send(box, QEvent::MouseButtonPress, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, QPoint(10, 1), 9100);
  Send(box, QEvent::MouseButtonRelease, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, QPoint(10, 1), 9150);
  Send(box, QEvent::MouseMove, Qt::NoButton, {}, QPoint(4, 5), 9200);
  const std::vector<std::string> want = {
      "MouseDown 1 1 30,45",  "MouseUp 1 1 30,45",  "Click",
      "DblClick",             "MouseUp 1 0 30,45",
      "MouseDown 1 0 30,45",  "MouseUp 1 0 30,45",  "Click",
      "MouseDown 1 0 30,45",  "MouseUp 1 0 30,45",  "Click",
      "MouseDown 2 6 150,15", "MouseUp 2 6 150,15", "Click",
      "MouseMove 0 0 60,75"};
  EXPECT_EQ(rec.log, want);
  rec.log.clear();
  // A double click the test tool sends alone.
  QTest::mouseDClick(&box, Qt::LeftButton, {}, at);
  EXPECT_EQ(rec.log, std::vector<std::string>{"DblClick"});
  box.show();
  QTest::keyClick(&box, Qt::Key_Left);
  // 37 is the Windows virtual-key code of the left arrow; Qt's own value for the key would not fit
  // the 16-bit argument. Only the last entry is read, so anything logged earlier does not matter.
  EXPECT_EQ(rec.log.back(), "KeyDown 37 0");
  // The recorder is declared after the box and so destroyed before it; taking it out first leaves
  // the box no pointer to a dead sink.
  box.RemoveSink(&rec);
}

}  // namespace
}  // namespace velna::qt
