// The navigator's first place: taken anew by the main window unless both of its stored
// coordinates are numbers (where it is placed: WindowPositions).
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


}  // namespace navigator_first_place
}  // namespace velna::editor
