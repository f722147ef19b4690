#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "editor/distribution/frm_game_info.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/qt/qt_picture_box.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor::testing {

// The game information window over a game with a datas folder and the window skins, opened
// modally with the author's steps.
struct ScreenPage : ::testing::Test {
  ScreenPage() {
    h.Start();
    // The main screen's map view needs a canvas the 640 x 480 screen fits in; the character
    // window's gauges come from status.bmp.
    h.Main().picTiles->resize(700, 520);
    WriteSheet(h.dir, "status.bmp", 320, 8);
    std::filesystem::create_directory(h.dir.Path() / "datas");
    std::filesystem::create_directory(h.dir.Path() / "skins");
    const struct {
      const char* name;
      int32_t w, h;
    } skins[] = {{"main", 640, 480},     {"desc", 400, 100},     {"msg", 400, 120},    {"invntry", 240, 300},
                 {"iteminfo", 250, 180}, {"skills", 240, 300}, {"charinfo", 240, 300}};
    for (const auto& s : skins) WriteSheet(h.dir, std::string("skins/") + s.name + ".bmp", s.w, s.h);
  }
  void Open(std::function<void(frmGameInfo&)> author) {
    h.doubles.Modal.Expect("frmGameInfo", [author](Form& f) { author(static_cast<frmGameInfo&>(f)); });
    ShowGameInfo(*h.ctx);
    EXPECT_EQ(h.doubles.Modal.Pending(), 0u);
  }
  EditorHarness h;
};

}  // namespace velna::editor::testing
