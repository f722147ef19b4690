// Window places in the per-user store: restored on the screen, stored as the main window
// closes (minimised as normal, maximised keeping the normal rectangle).
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <gtest/gtest.h>

#include <map>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/window_positions.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"
#include "platform/ui/picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using Key = std::pair<std::string, std::string>;

TEST(KeepOnScreen, MovesAndCutsIntoTheScreen) {
  const TwipsRect screen{0, 0, 12000, 9000};
  struct Row {
    TwipsRect in, out;
  };
  const Row rows[] = {
      {{100, 200, 3000, 2000}, {100, 200, 3000, 2000}},
      {{-5000, -300, 3000, 2000}, {0, 0, 3000, 2000}},
      {{11000, 8500, 3000, 2000}, {9000, 7000, 3000, 2000}},
      {{0, 0, 50000, 90000}, {0, 0, 12000, 9000}},
      {{10, 10, 0, -5}, {10, 10, 1, 1}},
  };
  for (const Row& r : rows) EXPECT_EQ(KeepOnScreen(r.in, screen), r.out) << r.in.Left << "," << r.in.Top;
  EXPECT_EQ(StoredNumber(" 1234.5 "), 1234.5);
  EXPECT_FALSE(StoredNumber("12px").has_value());
  EXPECT_FALSE(StoredNumber("").has_value());
  EXPECT_FALSE(StoredNumber("nan").has_value());
}

TEST(WindowPositions, FirstStartOpensWiderThanTheDesignToHoldEveryControl) {
  testing::EditorHarness h;
  h.Start();
  EXPECT_GT(h.Main().Width(), 11400) << "the design client width leaves toolbar buttons in the overflow";
  EXPECT_EQ((h.doubles.Settings.values[{"Settings", "Total_Count"}]), "1");
}

// The opening size allows for a guessed frame; once the desktop's real frame is known the
// whole of it stays on the screen (the test platform frames windows as they show).
TEST(WindowPositions, FirstStartKeepsTheMainWindowsWholeFrameOnTheScreen) {
  testing::EditorHarness h;
  h.Start();
  QApplication::processEvents();
  const frmMain& m = h.Main();
  ASSERT_TRUE(m.isVisible());
  const QRect room = m.screen()->availableGeometry(), frame = m.frameGeometry();
  EXPECT_NE(frame, m.geometry()) << "framed";
  EXPECT_TRUE(room.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                    << " on " << room.width() << "x" << room.height();
}

// Shows the main window at `at` and opens a 40 x 30 map in it: true when the navigator then
// shows over the map canvas.
bool ShowNavigatorOverMap(testing::EditorHarness& h, const QRect& at) {
  testing::WriteMap(h.dir, "town.map", "마을", 40, 30);
  h.Start();
  frmMain& m = h.Main();
  m.setGeometry(at);
  m.show();
  QApplication::processEvents();
  if (!OpenMapFile(*h.ctx, "town.map")) return false;
  QApplication::processEvents();
  return h.ctx->Forms.Get<frmNav>().isVisible();
}

// The map canvas on the screen.
QRect MapCanvasOnScreen(frmMain& m) { return QRect(m.picTiles->mapToGlobal(QPoint(0, 0)), m.picTiles->size()); }

// On a first start the navigator takes its place once the main window has its own (the
// desktop centres the main window as it shows): over the lower right corner of the map canvas,
// clear of the canvas's scroll bars and their buttons and of the menus. Read back after show.
TEST(WindowPositions, FirstStartPlacesTheNavigatorInTheCanvasCornerWhereTheMainWindowStands) {
  testing::EditorHarness h;
  // Where the desktop put it after the start: centred on a 1280 x 1024 screen.
  ASSERT_TRUE(ShowNavigatorOverMap(h, QRect(132, 155, 1016, 728)));
  frmMain& m = h.Main();
  const frmNav& nav = h.ctx->Forms.Get<frmNav>();
  const QRect frame = nav.frameGeometry();
  const QRect canvas = MapCanvasOnScreen(m);
  EXPECT_TRUE(canvas.contains(frame)) << "inside the canvas: " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << "x" << frame.height();
  EXPECT_LE(canvas.right() - frame.right(), 16) << "at its right edge";
  EXPECT_LE(canvas.bottom() - frame.bottom(), 16) << "at its bottom edge";
  for (QWidget* bar : {static_cast<QWidget*>(m.vsTiles), static_cast<QWidget*>(m.hsTiles)}) {
    const QRect r(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    EXPECT_FALSE(r.intersects(frame)) << "clear of " << bar->objectName().toStdString();
  }
  const auto* menus = m.findChild<QMenuBar*>();
  ASSERT_NE(menus, nullptr);
  EXPECT_GT(frame.top(), menus->mapToGlobal(QPoint(0, menus->height())).y()) << "below the menus";

  // A place of its own, once shown, is kept: the next showing does not move it.
  mnuNav_Click(*h.ctx);
  mnuNav_Click(*h.ctx);
  QApplication::processEvents();
  EXPECT_EQ(nav.frameGeometry(), frame);
}

TEST(WindowPositions, ASmallMainWindowKeepsTheNavigatorInsideTheCanvasCorner) {
  testing::EditorHarness h;
  ASSERT_TRUE(ShowNavigatorOverMap(h, QRect(100, 100, 420, 360)));
  const QRect frame = h.ctx->Forms.Get<frmNav>().frameGeometry();
  const QRect canvas = MapCanvasOnScreen(h.Main());
  ASSERT_LT(canvas.width(), frame.width()) << "a canvas narrower than the navigator";
  EXPECT_GE(frame.left(), canvas.left()) << "not beyond the canvas's left edge";
  EXPECT_GE(frame.top(), canvas.top()) << "below the canvas's top edge";
}

// A start that ends before the navigator ever showed stores no place for it (it has none of its
// own): the next start places it anew by the main window.
TEST(WindowPositions, ANavigatorNeverShownStoresNoPlace) {
  testing::EditorHarness h;
  h.Start();
  SaveWindowPositions(*h.ctx);
  const auto& v = h.doubles.Settings.values;
  EXPECT_FALSE(v.count(Key{"Positions", "Navigator_Left"}));
  EXPECT_FALSE(v.count(Key{"Positions", "Navigator_Top"}));
  EXPECT_TRUE(v.count(Key{"Positions", "Navigator_Width"}));
}

TEST(WindowPositions, StoredPlacesAreRestoredKeptOnTheScreenAndNumbersOnly) {
  testing::EditorHarness h;
  auto& v = h.doubles.Settings.values;
  v[{"Positions", "Main_WindowState"}] = "0";
  v[{"Positions", "Main_Left"}] = "1500";
  v[{"Positions", "Main_Top"}] = "oops";
  v[{"Positions", "Main_Width"}] = "9000";
  v[{"Positions", "Main_Height"}] = "6000";
  v[{"Positions", "Navigator_Left"}] = "-99999";
  v[{"Positions", "Navigator_Width"}] = "4500";
  v[{"Positions", "Navigator_Height"}] = "3000";
  h.Start();
  frmMain& m = h.Main();
  EXPECT_EQ(m.Left(), 1500);
  EXPECT_EQ(m.Width(), 9000);
  EXPECT_EQ(m.Height(), 6000);
  frmNav& nav = h.ctx->Forms.Get<frmNav>();
  EXPECT_GE(nav.Left(), 0) << "kept on the screen";
  EXPECT_EQ(nav.Width(), 4500);
  EXPECT_EQ(nav.Height(), 3000);
  EXPECT_EQ(nav.Tag, "") << "both resizes only cleared the mark";
  EXPECT_EQ(h.Log().find("frmNav.Form_Resize"), std::string::npos) << "the navigator did not lay itself out";
}

TEST(WindowPositions, MaximisedStoresOnlyItsStateMinimisedStoresNormal) {
  testing::EditorHarness h;
  h.Start();
  frmMain& m = h.Main();
  auto& v = h.doubles.Settings.values;
  m.Left(600);
  m.Width(7500);
  SaveWindowPositions(*h.ctx);
  EXPECT_EQ((v[{"Positions", "Main_WindowState"}]), "0");
  EXPECT_EQ((v[{"Positions", "Main_Width"}]), "7500");
  EXPECT_TRUE(v.count(Key{"Positions", "Navigator_Height"}));

  v[{"Positions", "Main_Width"}] = "1234";
  m.WindowState(2);
  SaveWindowPositions(*h.ctx);
  EXPECT_EQ((v[{"Positions", "Main_WindowState"}]), "2");
  EXPECT_EQ((v[{"Positions", "Main_Width"}]), "1234") << "the normal rectangle stays as stored";

  m.WindowState(1);
  SaveWindowPositions(*h.ctx);
  EXPECT_EQ((v[{"Positions", "Main_WindowState"}]), "0") << "a start never opens minimised";
  EXPECT_NE((v[{"Positions", "Main_Width"}]), "1234");
}

TEST(WindowPositions, MaximisedStateIsRestoredAndOldMinimisedIsNot) {
  for (const auto& [stored, want] : {std::pair{"2", 2}, std::pair{"1", 0}, std::pair{"x", 0}}) {
    testing::EditorHarness h;
    h.doubles.Settings.values[{"Positions", "Main_WindowState"}] = stored;
    h.Start();
    EXPECT_EQ(h.Main().WindowState(), want) << stored;
  }
}

// Start after start, the navigator shown and hidden a few times, the stored place is the one
// it came back at: it neither grows nor wanders.
TEST(WindowPositions, TheNavigatorComesBackWhereItWasStartAfterStart) {
  const char* keys[] = {"Navigator_Left", "Navigator_Top", "Navigator_Width", "Navigator_Height"};
  std::map<std::string, std::string> stored = {
      {"Navigator_Left", "1500"}, {"Navigator_Top", "1200"}, {"Navigator_Width", "3120"}, {"Navigator_Height", "2520"}};
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    testing::EditorHarness h;
    testing::WriteMap(h.dir, "town.map", "마을", 40, 30);
    for (const auto& [key, value] : stored) h.doubles.Settings.values[{"Positions", key}] = value;
    h.Start();
    ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
    frmNav& nav = h.ctx->Forms.Get<frmNav>();
    // The navigator's switch, four times: shown twice and hidden twice.
    for (int turn = 0; turn < 4; ++turn) {
      const bool was = nav.isVisible();
      mnuNav_Click(*h.ctx);
      QApplication::processEvents();
      ASSERT_NE(nav.isVisible(), was);
    }
    SaveWindowPositions(*h.ctx);
    for (const char* key : keys) EXPECT_EQ((h.doubles.Settings.values[{"Positions", key}]), stored[key]) << key;
    // Placed at what it read, in the same measure.
    EXPECT_EQ(std::to_string(nav.Left()), stored["Navigator_Left"]);
    EXPECT_EQ(std::to_string(nav.geometry().x() * 15), stored["Navigator_Left"]) << "the inside's place, as stored";
    for (const char* key : keys) stored[key] = h.doubles.Settings.values[{"Positions", key}];
  }
}

TEST(WindowPositions, AStoreThatRefusesWritesIsLoggedAndTheEditorRuns) {
  testing::EditorHarness h;
  h.doubles.Settings.refuse_writes = true;
  h.Start();
  EXPECT_EQ(h.ctx->State.TotalCount, 1);
  EXPECT_NE(h.Log().find("Total_Count not stored"), std::string::npos);
}

}  // namespace
}  // namespace velna::editor
