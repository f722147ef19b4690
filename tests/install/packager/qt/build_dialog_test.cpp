// Dialog 1168 under the offscreen platform: its controls, a whole build on its worker thread,
// the cancel question, the file line and the bar's colours.
#include "install/packager/qt/build_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <condition_variable>
#include <mutex>

#include "install/archive/archive_format.h"
#include "install/packager/qt/progress_bar_widget.h"
#include "tests/install/support/packager_fixture.h"
#include "tests/install/support/setup_stream.h"

namespace velna::install {
namespace {

using testing::PackagerFixture;
namespace stdfs = std::filesystem;

// The fixture's scripted boxes, with a way for a worker to wait until a box has been shown.
class WatchedBoxes : public ui::MessageBoxService {
 public:
  // Only a reference to `boxes` is kept, so the scripted boxes must outlive this object.
  explicit WatchedBoxes(ui::ScriptedMessageBoxes& boxes)
      : MessageBoxService("설치화일 만들기"), boxes_(boxes) {}
  // `count` is a running total since construction, not a number of further boxes, so the call
  // returns at once when that many were already shown.
  void WaitForBoxes(size_t count) {
    std::unique_lock lock(mutex_);
    shown_changed_.wait(lock, [&] { return shown_ >= count; });
  }

 protected:
  ui::MsgAnswer ShowBox(std::string_view title, std::string_view text, ui::MsgIcon icon,
                        ui::MsgButtons buttons) override {
    // Forwards to the variant with a default so that both kinds of box pass through the one
    // counter.
    return ShowBoxWithDefault(title, text, icon, buttons, ui::MsgDefault::Button1);
  }
  ui::MsgAnswer ShowBoxWithDefault(std::string_view title, std::string_view text, ui::MsgIcon icon,
                                   ui::MsgButtons buttons, ui::MsgDefault default_button) override {
    {
      // The count rises before the scripted box answers, so a waiter may go on while the answer is
      // still pending. The lock ends with this block, which leaves the mutex free during notify
      // and `Show`.
      std::lock_guard lock(mutex_);
      ++shown_;
    }
    shown_changed_.notify_all();
    return boxes_.Show(text, icon, buttons, title, default_button);
  }

 private:
  ui::ScriptedMessageBoxes& boxes_;
  std::mutex mutex_;
  std::condition_variable shown_changed_;
  size_t shown_ = 0;
};

class BuildDialogTest : public ::testing::Test {
 protected:
  BuildDialogTest() {
    f_.MakeGameFolder();
    f_.SetDefaultCommandLine();
  }
  // On the `nth` pause (from 1), presses "중단" and waits until the question is up.
  void CancelAtPause(int nth, BuildDialog& dialog) {
    // `pauses` lives in the closure and counts across calls: with `nth` 2 the first pause only
    // moves the clock. `dialog` is held by reference and must outlive the build.
    f_.ctx.Services.Idle = [this, nth, &dialog, pauses = 0](int64_t ms) mutable {
      if (++pauses == nth) {
        // Read before the click is posted. Read afterwards, it could already include the question,
        // and the wait would then be for a box that does not come.
        const size_t before = f_.boxes.Shown().size();
        // Queued, so the click runs in the event loop of the button's own thread; widgets must not
        // be driven from the worker.
        QMetaObject::invokeMethod(
            dialog.CancelButton(), [&dialog] { dialog.CancelButton()->click(); },
            Qt::QueuedConnection);
        // Holds the build in this pause until the question is up; otherwise it could run on before
        // the click is handled, and the result would depend on timing.
        watched_.WaitForBoxes(before + 1);
      }
      f_.clock.Advance(ms);
    };
  }
  // Declared before `watched_`, which binds to `f_.boxes`: members are built in this order and
  // destroyed in reverse.
  PackagerFixture f_;
  WatchedBoxes watched_{f_.boxes};
};

TEST_F(BuildDialogTest, ControlsCarryTheirIdentifiers) {
  BuildDialog dialog(f_.ctx, watched_);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("설치화일 만들기"));
  auto* cancel = dialog.findChild<QPushButton*>("1169");
  auto* status = dialog.findChild<QLabel*>("1170");
  auto* file = dialog.findChild<QLabel*>("1171");
  auto* frame = dialog.findChild<QWidget*>("1172");
  auto* bar = dialog.findChild<ProgressBarWidget*>("QBPB");
  // The pointers are dereferenced below, so a missing control has to end the test here.
  ASSERT_TRUE(cancel && status && file && frame && bar);
  EXPECT_EQ(cancel->text(), QStringLiteral("중단"));
  EXPECT_FALSE(file->wordWrap());
  // `isHidden` reports an explicit hide, whereas `isVisible` is also false for a child whose
  // window is not shown.
  EXPECT_TRUE(frame->isHidden());
  EXPECT_EQ(bar->geometry(), frame->geometry());
  // The file line is the widest; the bar lies below both lines, the button below the bar.
  EXPECT_GT(file->width(), status->width());
  EXPECT_LT(file->geometry().bottom(), bar->geometry().top());
  EXPECT_LT(bar->geometry().bottom(), cancel->geometry().top());
  EXPECT_LE(cancel->geometry().bottom(), dialog.height());
  EXPECT_TRUE(f_.ctx.Bar.exists);
  EXPECT_EQ(f_.ctx.Bar.fraction, 0.0);
}

TEST_F(BuildDialogTest, AWholeBuildRunsBesideTheDialogAndEndsWithOne) {
  // Answers the completion box, the only one an undisturbed build brings up.
  f_.boxes.Expect(ui::MsgAnswer::Ok);
  BuildDialog dialog(f_.ctx, watched_);
  EXPECT_EQ(dialog.RunBuild(), 1);
  EXPECT_EQ(dialog.StatusLine()->text(), QStringLiteral("설치화일 만들기를 완료했습니다."));
  EXPECT_EQ(dialog.FileLine()->text(), QString());
  ASSERT_EQ(f_.boxes.Shown().size(), 1u);
  EXPECT_EQ(f_.boxes.Shown()[0].text, "설치화일 만들기를 완료했습니다.");
  EXPECT_FALSE(f_.ctx.Bar.exists);  // the bar goes before the dialog ends
  EXPECT_EQ(f_.ctx.ProgressCount, f_.ctx.ProgressTotal);
  std::string why;
  // Reads the finished setup back, and `why` carries the reason into the failure message.
  EXPECT_TRUE(testing::DecodeSetup(f_.Setup(), StubSize, why)) << why;
  EXPECT_TRUE(f_.TempFiles().empty());
}

TEST_F(BuildDialogTest, CancellingWhilePreparingEndsWithZeroAndNothingMade) {
  f_.boxes.Expect(ui::MsgAnswer::Yes);
  BuildDialog dialog(f_.ctx, watched_);
  // Installs the `Idle` hook, so it has to come before `RunBuild` starts the build that calls it.
  CancelAtPause(1, dialog);
  EXPECT_EQ(dialog.RunBuild(), 0);
  ASSERT_EQ(f_.boxes.Shown().size(), 1u);
  EXPECT_EQ(f_.boxes.Shown()[0].text, "설치화일 만들기를 중단하시겠습니까?");
  EXPECT_EQ(f_.boxes.Shown()[0].title, "설치화일 만들기");
  EXPECT_EQ(f_.boxes.Shown()[0].icon, ui::MsgIcon::Question);
  // The second button of a Yes/No box is No, so confirming by default keeps the build going.
  EXPECT_EQ(f_.boxes.Shown()[0].default_button, ui::MsgDefault::Button2);
  EXPECT_EQ(f_.boxes.Shown()[0].buttons, ui::MsgButtons::YesNo);
  EXPECT_TRUE(f_.NothingLeft());
}

TEST_F(BuildDialogTest, AnsweringNoLetsTheBuildGoOn) {
  // Answers are queued in the order the boxes come up: No for the question, then Ok for the
  // completion message.
  f_.boxes.Expect(ui::MsgAnswer::No);
  f_.boxes.Expect(ui::MsgAnswer::Ok);
  BuildDialog dialog(f_.ctx, watched_);
  CancelAtPause(1, dialog);
  EXPECT_EQ(dialog.RunBuild(), 1);
  ASSERT_EQ(f_.boxes.Shown().size(), 2u);
  EXPECT_EQ(f_.boxes.Shown()[1].text, "설치화일 만들기를 완료했습니다.");
  EXPECT_TRUE(stdfs::exists(f_.Setup()));
}

TEST_F(BuildDialogTest, CancellingAtTheEndRemovesTheSetupAndItsVolumes) {
  f_.WriteIni("[Install file volume size]\nVolumeSize=60K\n");
  f_.boxes.Expect(ui::MsgAnswer::Yes);
  BuildDialog dialog(f_.ctx, watched_);
  // The first pause is let through, so the question comes later than in the test that cancels
  // while preparing.
  CancelAtPause(2, dialog);
  EXPECT_EQ(dialog.RunBuild(), 0);
  EXPECT_EQ(f_.boxes.Shown().size(), 1u);
  EXPECT_TRUE(f_.NothingLeft());
}

TEST_F(BuildDialogTest, TheCloseCommandAsksTheSameQuestion) {
  f_.boxes.Expect(ui::MsgAnswer::Yes);
  BuildDialog dialog(f_.ctx, watched_);
  // Same hook as `CancelAtPause`, but closing the dialog instead of clicking; no box comes
  // earlier, so the total to wait for is simply 1.
  f_.ctx.Services.Idle = [this, &dialog, pauses = 0](int64_t ms) mutable {
    if (++pauses == 1) {
      QMetaObject::invokeMethod(
          &dialog, [&dialog] { dialog.close(); }, Qt::QueuedConnection);
      watched_.WaitForBoxes(1);
    }
    f_.clock.Advance(ms);
  };
  EXPECT_EQ(dialog.RunBuild(), 0);
  ASSERT_EQ(f_.boxes.Shown().size(), 1u);
  EXPECT_EQ(f_.boxes.Shown()[0].text, "설치화일 만들기를 중단하시겠습니까?");
}

TEST(FileLine, LeadingFoldersGiveWayToFit) {
  QFont font;
  const QFontMetrics metrics(font);
  const QString path = QStringLiteral("maps\\region\\north\\castle\\floor\\first.map");
  const int width = metrics.horizontalAdvance(QStringLiteral("castle\\floor\\first.map")) + 11;
  const QString shown = ShortenedFileLine(path, metrics, width);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("...\\"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("first.map")));
  // `mid(4)` skips the "...\" prefix, which is left out of the measure. If the last three parts
  // take 120 pixels, `width` is 131 and the limit 121, so they just fit.
  EXPECT_LT(metrics.horizontalAdvance(shown.mid(4)), width - 10);
  EXPECT_EQ(ShortenedFileLine(QStringLiteral("a\\b.txt"), metrics, 1000),
            QStringLiteral("a\\b.txt"));
  // A single long name has nothing to drop.
  const QString name = QString(200, QLatin1Char('n'));
  EXPECT_EQ(ShortenedFileLine(name, metrics, 50), name);
}

// Text is drawn smoothed: its pixels are told by their hue, not by exact colours.
bool Bluish(QColor c) { return c.blue() > c.red() + 60 && c.blue() > c.green() + 60; }
// The unfilled background (240, 240, 240) counts as neither hue: its blue is not below 100, nor 60
// above its red.
bool Yellowish(QColor c) { return c.red() > 150 && c.green() > 150 && c.blue() < 100; }

// Pixels that `is` holds in the columns [from, to).
int Pixels(const QImage& image, bool (*is)(QColor), int from, int to) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    // A bool adds 0 or 1, and an empty column range gives 0.
    for (int x = from; x < to; ++x) n += is(image.pixelColor(x, y));
  }
  return n;
}

TEST(ProgressBar, TheTextInvertsWhereTheBarsEdgeCrossesIt) {
  const QColor fill(0, 0, 192), text_on_fill(255, 255, 0), rest(240, 240, 240);
  ProgressBarModel model{};
  ProgressBarWidget bar(model, QRect(0, 0, 204, 24), nullptr);
  QPalette palette = bar.palette();
  palette.setColor(QPalette::Highlight, fill);
  palette.setColor(QPalette::HighlightedText, text_on_fill);
  palette.setColor(QPalette::Base, rest);
  bar.setPalette(palette);
  const QRect area = bar.contentsRect();
  // Constructing the widget has set the model's width to the area inside the frame, the same area
  // the images are cropped to.
  ASSERT_EQ(model.width, area.width());

  // New: 0%, nothing filled, the text in the fill colour on the rest.
  QImage image = bar.grab().toImage().copy(area);
  EXPECT_EQ(Pixels(image, Yellowish, 0, image.width()), 0);
  EXPECT_GT(Pixels(image, Bluish, 0, image.width()), 0);
  EXPECT_EQ(image.pixelColor(2, 2), rest);

  // Half: the left of the text in the text colour on the fill, the right in the fill colour on
  // the rest.
  ProgressBarSetFraction(&model, 1, 2);
  image = bar.grab().toImage().copy(area);
  // Splits the image into filled columns [0, edge) and unfilled ones. Blue is counted only on the
  // right, since the fill itself is bluish.
  const int edge = ProgressBarFilledWidth(&model);
  EXPECT_EQ(image.pixelColor(2, 2), fill);
  EXPECT_EQ(image.pixelColor(image.width() - 3, 2), rest);
  EXPECT_GT(Pixels(image, Yellowish, 0, edge), 0);
  EXPECT_EQ(Pixels(image, Yellowish, edge, image.width()), 0);
  EXPECT_GT(Pixels(image, Bluish, edge, image.width()), 0);

  // Full: everything filled, 100% in the text colour.
  ProgressBarSetFraction(&model, 7, 7);
  image = bar.grab().toImage().copy(area);
  EXPECT_EQ(image.pixelColor(image.width() - 3, 2), fill);
  EXPECT_GT(Pixels(image, Yellowish, 0, image.width()), 0);
}

TEST(ProgressBar, DestroyingTheBarLeavesTheModelWithoutOne) {
  ProgressBarModel model{};
  {
    // The inner scope destroys the bar while the model lives on, as the widget works on the
    // caller's model.
    ProgressBarWidget bar(model, QRect(0, 0, 100, 20), nullptr);
    EXPECT_TRUE(model.exists);
  }
  EXPECT_FALSE(model.exists);
  // Without a bar the call changes nothing: the fraction stays 0.0 rather than becoming 0.5.
  ProgressBarSetFraction(&model, 1, 2);
  EXPECT_EQ(model.fraction, 0.0);
}

}  // namespace
}  // namespace velna::install
