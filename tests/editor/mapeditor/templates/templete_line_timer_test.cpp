// An editor with a map open and nothing happening wakes nobody: no timer runs but one with
// work due (the template line scrolls only while it is too long for its box).
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/mapeditor/templates/map_templates.h"
#include "editor/mapeditor/templates/templete_tree.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/windows/frm_main.h"
#include "tests/editor/demo_game_suite.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

// The names of the timers that run anywhere in the application.
std::string RunningTimers() {
  std::string names;
  auto add = [&names](const QObject& root) {
    for (const QTimer* t : root.findChildren<QTimer*>())
      if (t->isActive()) names += (t->objectName().isEmpty() ? "(unnamed)" : t->objectName().toStdString()) + " ";
  };
  add(*qApp);
  for (const QWidget* w : QApplication::topLevelWidgets()) add(*w);
  return names;
}

struct IdleEditor : DemoGameSuite {
  void SetUp() override {
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ctx = std::make_unique<EditorContext>(doubles.Services(), dir->Path());
    ctx->LogStream = &log;
    EditorMain(*ctx);
    ASSERT_TRUE(OpenMapFile(*ctx, "town.map")) << log.str();
    ctx->Forms.Get<frmMain>().Show();
  }
  void TearDown() override {
    ctx.reset();
    QGuiApplication::setQuitOnLastWindowClosed(true);
  }
  void ShowTemplete(const std::string& author, const std::string& description) {
    ctx->State.CurrentTemplete.Author = author;
    ctx->State.CurrentTemplete.Description = description;
    ShowTempleteInfo(*ctx);
  }
  EditorTestServices doubles;
  std::ostringstream log;
  std::unique_ptr<EditorContext> ctx;
};

TEST_F(IdleEditor, NoTimerRunsWithAMapOpenAndNothingHappening) {
  EXPECT_EQ(RunningTimers(), "");
  // A notice beside the tabs stands still too.
  ctx->Forms.Get<frmMain>().lblNotice.Caption("새로운 맵 입니다");
  EXPECT_EQ(RunningTimers(), "");
  // A template whose line reads whole in its box.
  ShowTemplete("작성자", "짧은 설명");
  EXPECT_EQ(RunningTimers(), "");
}

TEST_F(IdleEditor, TheTempleteLineTimerRunsOnlyWhileTheLineScrolls) {
  const std::string long_line(400, 'W');
  ShowTemplete("작성자", long_line);
  EXPECT_EQ(RunningTimers(), "Timer1 ");
  ShowTemplete("작성자", "짧은 설명");
  EXPECT_EQ(RunningTimers(), "") << "a line that reads whole stops it";
  ShowTemplete("작성자", long_line);
  EXPECT_EQ(RunningTimers(), "Timer1 ") << "and a long one starts it again";
}

}  // namespace
}  // namespace velna::editor
