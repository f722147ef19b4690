// The navigator's first place: taken anew by the main window unless both of its stored
// coordinates are numbers, and never beyond the map canvas's left or top edge, however small
// the main window is.
#include <QApplication>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "editor/mapeditor/canvas/navigator.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/window_positions.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace navigator_first_place {

TEST(NavigatorFirstPlace, OnlyBothStoredCoordinatesGiveItAPlace) {
  const struct {
    const char* what;
    std::map<std::string, std::string> stored;
    bool pending;
  } rows[] = {
      {"none", {}, true},
      {"its left only", {{"Navigator_Left", "1500"}}, true},
      {"its top only", {{"Navigator_Top", "1200"}}, true},
      {"its top no number", {{"Navigator_Left", "1500"}, {"Navigator_Top", "x"}}, true},
      {"both", {{"Navigator_Left", "1500"}, {"Navigator_Top", "1200"}}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    testing::EditorHarness h;
    for (const auto& [key, value] : row.stored) h.doubles.Settings.values[{"Positions", key}] = value;
    h.Start();
    EXPECT_EQ(h.ctx->Forms.Get<frmNav>().FirstPlacePending, row.pending);
  }
}

TEST(NavigatorFirstPlace, ASmallMainWindowKeepsItInsideTheCanvasCorner) {
  testing::EditorHarness h;
  testing::WriteMap(h.dir, "town.map", "마을", 40, 30);
  h.Start();
  frmMain& m = h.Main();
  m.setGeometry(100, 100, 420, 360);
  m.show();
  QApplication::processEvents();
  ASSERT_TRUE(OpenMapFile(*h.ctx, "town.map"));
  QApplication::processEvents();
  const frmNav& nav = h.ctx->Forms.Get<frmNav>();
  ASSERT_TRUE(nav.isVisible());
  const QRect frame = nav.frameGeometry();
  const QRect canvas(m.picTiles->mapToGlobal(QPoint(0, 0)), m.picTiles->size());
  ASSERT_LT(canvas.width(), frame.width()) << "a canvas narrower than the navigator";
  EXPECT_GE(frame.left(), canvas.left()) << "not beyond the canvas's left edge";
  EXPECT_GE(frame.top(), canvas.top()) << "below the canvas's top edge";
}

}  // namespace navigator_first_place
}  // namespace velna::editor
