// The template's author line is moved by its timer exactly while it is too long for its box:
// the timer is started or stopped wherever the line is fitted again (another template, the
// main window laid out or resized, the line emptied), so an editor at rest wakes nobody.
// The main window is shown and laid out as the author sees it; resizes go through its layout.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/templates/map_templates.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/services/editor_test_services.h"
#include "editor/shell/windows/frm_main.h"
#include "tests/editor/demo_game_suite.h"

namespace velna::editor {
namespace {

constexpr QSize kNarrow(1024, 768);

struct TempleteLineTimer : DemoGameSuite {
  void SetUp() override {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ctx = std::make_unique<EditorContext>(doubles.Services(), dir->Path());
    ctx->LogStream = &log;
    EditorMain(*ctx);
    ASSERT_TRUE(OpenMapFile(*ctx, "town.map")) << log.str();
    ASSERT_NE(Timer(), nullptr);
    ASSERT_NE(Line(), nullptr);
    // Started on the test platform's small screen: the line the editor starts with may be
    // too long for that box, and then scrolls.
    EXPECT_EQ(Timer()->isActive(), Scrolls()) << "after the start, " << Main().width() << " wide";
    Main().Show();
    Resize(kNarrow);
  }
  void TearDown() override {
    ctx.reset();
    QGuiApplication::setQuitOnLastWindowClosed(true);
  }

  frmMain& Main() { return ctx->Forms.Get<frmMain>(); }
  QTimer* Timer() { return Main().picTempleteOwner->findChild<QTimer*>("Timer1"); }
  QLabel* Line() { return Main().picTempleteOwner->findChild<QLabel*>("lblDesc"); }
  bool Scrolls() { return !Line()->wordWrap(); }
  void Resize(QSize size) {
    Main().resize(size);
    QApplication::processEvents();
  }
  void ShowTemplete(const std::string& author, const std::string& description) {
    ctx->State.CurrentTemplete.Author = author;
    ctx->State.CurrentTemplete.Description = description;
    ShowTempleteInfo(*ctx);
  }
  // A description of many short words, wrapped, too long for the box at the narrow window
  // even in the smallest type (three box widths at 6 pt).
  std::string ManyWords() {
    QFont small = Main().picTempleteOwner->font();
    small.setPointSizeF(6.0);
    const QFontMetrics metrics(small);
    std::string words;
    while (metrics.horizontalAdvance(QString::fromStdString(TempleteInfoText("작성자", words))) <
           3 * Main().picTempleteOwner->width())
      words += "나무 그늘 ";
    return words;
  }
  // A window wide enough for the line in its full type on one line.
  QSize WideFor(const std::string& description) {
    const QFontMetrics metrics(Main().picTempleteOwner->font());
    const int need = metrics.horizontalAdvance(QString::fromStdString(TempleteInfoText("작성자", description)));
    return {Main().width() + need + 60 - Main().picTempleteOwner->width(), kNarrow.height()};
  }

  EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<EditorContext> ctx;
};

TEST_F(TempleteLineTimer, AShortLineLeavesTheTimerStopped) {
  EXPECT_FALSE(Timer()->isActive()) << "the line the editor starts with reads whole";
  ShowTemplete("작성자", "짧은 설명");
  ASSERT_FALSE(Scrolls());
  EXPECT_FALSE(Timer()->isActive());
}

// The box's room below the name just as tall as the line: it reads whole in its full type.
TEST_F(TempleteLineTimer, ALineJustAsTallAsItsRoomStandsInItsFullType) {
  ShowTemplete("작성자", "짧은 설명");
  ASSERT_FALSE(Scrolls());
  QWidget& box = *Main().picTempleteOwner;
  const QRect room = Line()->geometry();  // the room the fit gave it
  Line()->setFont(box.font());
  const int tall = Line()->heightForWidth(room.width());
  box.resize(box.width(), box.height() + tall - room.height());
  Main().FitTempleteLine();
  EXPECT_FALSE(Scrolls());
  EXPECT_EQ(Line()->font().pointSizeF(), box.font().pointSizeF());
  EXPECT_FALSE(Timer()->isActive());
}

TEST_F(TempleteLineTimer, ALongLineOfManyWordsStartsTheTimerAndScrolls) {
  ShowTemplete("작성자", "짧은 설명");
  EXPECT_FALSE(Timer()->isActive());
  ShowTemplete("작성자", ManyWords());
  ASSERT_TRUE(Scrolls());
  EXPECT_TRUE(Timer()->isActive());
  EXPECT_EQ(Timer()->interval(), 200);
  const int left = Line()->x();
  Timer1_Timer(*ctx);
  EXPECT_LT(Line()->x(), left) << "a tick moves it left";
  EXPECT_TRUE(Timer()->isActive());
  ShowTempleteInfo(*ctx);
  EXPECT_TRUE(Timer()->isActive()) << "fitted again, still too long";
  // Wholly out on the left, it enters again from the right.
  Line()->move(-Line()->width() - 1, Line()->y());
  Timer1_Timer(*ctx);
  EXPECT_EQ(Line()->x(), Main().picTempleteOwner->width());
}

// A word longer than the box cannot be wrapped: the box would cut it. The word is just
// wider than the box in the smallest type.
TEST_F(TempleteLineTimer, ALineWithAWordLongerThanTheBoxScrolls) {
  QFont small = Main().picTempleteOwner->font();
  small.setPointSizeF(6.0);
  const QFontMetrics metrics(small);
  std::string word = "W";
  while (metrics.horizontalAdvance(QString::fromStdString(word)) <= Main().picTempleteOwner->width()) word += 'W';
  ShowTemplete("작성자", word);
  EXPECT_TRUE(Scrolls());
  EXPECT_TRUE(Timer()->isActive());
}

TEST_F(TempleteLineTimer, AResizeThatLetsTheLineFitStopsTheTimer) {
  const std::string words = ManyWords();
  ShowTemplete("작성자", words);
  ASSERT_TRUE(Scrolls());
  ASSERT_TRUE(Timer()->isActive());
  Resize(WideFor(words));
  ASSERT_FALSE(Scrolls()) << "it reads whole in the wider box";
  EXPECT_FALSE(Timer()->isActive());
}

TEST_F(TempleteLineTimer, AResizeThatMakesTheLineTooLongStartsTheTimer) {
  const std::string words = ManyWords();
  Resize(WideFor(words));
  ShowTemplete("작성자", words);
  ASSERT_FALSE(Scrolls());
  EXPECT_FALSE(Timer()->isActive());
  Resize(kNarrow);
  ASSERT_TRUE(Scrolls());
  EXPECT_TRUE(Timer()->isActive());
}

// Nobody sees the line while the window is minimised: the timer stops, and runs again when
// the window comes back (a line that then reads whole leaves it stopped).
TEST_F(TempleteLineTimer, AMinimisedWindowStopsTheTimerUntilItComesBack) {
  ShowTemplete("작성자", ManyWords());
  ASSERT_TRUE(Timer()->isActive());
  Main().WindowState(1);
  EXPECT_FALSE(Timer()->isActive());
  ShowTempleteInfo(*ctx);
  EXPECT_FALSE(Timer()->isActive()) << "fitted again while minimised";
  Main().WindowState(0);
  EXPECT_TRUE(Timer()->isActive());
  ShowTemplete("작성자", "짧은 설명");
  Main().WindowState(1);
  Main().WindowState(0);
  EXPECT_FALSE(Timer()->isActive());
}

TEST_F(TempleteLineTimer, NoLineStopsTheTimer) {
  ShowTemplete("작성자", ManyWords());
  ASSERT_TRUE(Timer()->isActive());
  // No template: the line the editor starts with.
  ctx->State.CurrentTemplete = {};
  ShowTempleteInfo(*ctx);
  EXPECT_FALSE(Timer()->isActive());

  for (const bool refitted : {true, false}) {
    SCOPED_TRACE(refitted ? "the emptied line fitted again" : "the next tick");
    ShowTemplete("작성자", ManyWords());
    ASSERT_TRUE(Timer()->isActive());
    Main().lblDesc.Caption("");
    if (refitted)
      Main().FitTempleteLine();
    else
      Timer1_Timer(*ctx);
    EXPECT_FALSE(Timer()->isActive());
  }
}

}  // namespace
}  // namespace velna::editor
