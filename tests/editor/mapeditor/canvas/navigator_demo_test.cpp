// The navigator on the bundled demo game: every demo map is shown whole, its size and NPC
// count in the status bar, its tiles in the picture.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/windows/frm_nav.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"
#include "tools/demo/demo_game.h"

namespace velna::editor {
namespace {

TEST(NavigatorOnTheDemo, ShowsEveryMap) {
  testsupport::TempDir dir;
  const demo::DemoGameResult made = demo::MakeDemoGame(dir.Path());
  ASSERT_TRUE(made) << made.Errors.front();
  EditorTestServices doubles;
  std::ostringstream log;
  auto ctx = std::make_unique<EditorContext>(doubles.Services(), dir.Path());
  ctx->LogStream = &log;
  EditorMain(*ctx);
  std::vector<std::string> maps;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "maps"))
    maps.push_back(e.path().filename().string());
  ASSERT_FALSE(maps.empty());
  std::sort(maps.begin(), maps.end());
  frmNav& nav = ctx->Forms.Get<frmNav>();
  for (const std::string& m : maps) {
    ASSERT_TRUE(OpenMapFile(*ctx, m)) << m << "\n" << log.str();
    const clsLayer5& map = ctx->State.MapLayer();
    EXPECT_TRUE(nav.Visible()) << m;
    EXPECT_EQ(nav.StatusBar1.Panel(1), std::to_string(map.WidthNumber()) + "*" + std::to_string(map.HeightNumber()));
    EXPECT_EQ(nav.StatusBar1.Panel(2), std::to_string(ctx->State.NPCCount) + "마리") << m;
    // What the window shows is the composed picture, and the map's tiles are in it.
    const QImage& shown = nav.picNav->PresentedImage();
    const NavigatorState& n = ctx->State.Navigator;
    ASSERT_EQ(shown.width(), n.NavUnitX) << m;
    ASSERT_EQ(shown.height(), n.NavUnitY) << m;
    int32_t black = 0;
    for (int32_t y = 0; y < shown.height(); ++y)
      for (int32_t x = 0; x < shown.width(); ++x) black += (shown.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_LT(black, shown.width() * shown.height() / 2) << m << ": the floor is drawn";
  }
}

}  // namespace
}  // namespace velna::editor
