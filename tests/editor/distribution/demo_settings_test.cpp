// The game information window on the demo game: its hooks, sounds, own caption and key, and
// the demo's caption and key sets.
#include <gtest/gtest.h>

#include <sstream>

#include "editor/distribution/frm_game_info.h"
#include "editor/shell/editor_main.h"
#include "tests/editor/editor_fixture.h"
#include "tools/demo/demo_game.h"
#include "tools/demo/demo_settings_sets.h"

namespace velna::editor {
namespace {

TEST(DemoSettings, WindowShowsTheDemosSettingsAndSets) {
  testsupport::TempDir dir;
  const demo::DemoGameResult made = demo::MakeDemoGame(dir.Path());
  ASSERT_TRUE(made) << made.Errors.front();
  EXPECT_EQ(dir.Read("datas/demo.key").size(), 126u);
  EditorTestServices doubles;
  std::ostringstream log;
  auto ctx = std::make_unique<EditorContext>(doubles.Services(), dir.Path());
  ctx->LogStream = &log;
  EditorMain(*ctx);
  doubles.Modal.Expect("frmGameInfo", [&](Form& form) {
    auto& f = static_cast<frmGameInfo&>(form);
    EXPECT_EQ(f.txtName.Text(), "작은 마을 이야기");
    EXPECT_EQ(f.lblTimerID.Caption(), "[이름]『시간 흐름』");
    EXPECT_TRUE(f.cmdHearFX[2]->Enabled());
    EXPECT_EQ(f.lvSysCap.ListItems(demo::kDemoChangedCaption + 1).Text, demo::kDemoCaptionText);
    EXPECT_EQ(f.lvKeyDefine.ListItems(demo::kDemoChangedKeyAction + 1).SubItem(1), "Delete");
    // The demo's sets load back to what the window shows.
    doubles.FileDialogs.ExpectFile(dir.Path() / "datas" / "demo.cap");
    f.cmdLoadCapt.UserClick();
    EXPECT_EQ(f.lvSysCap.ListItems(demo::kDemoChangedCaption + 1).Text, demo::kDemoCaptionText);
    f.Settings.SetKey(demo::kDemoChangedKeyAction, -1);
    doubles.FileDialogs.ExpectFile(dir.Path() / "datas" / "demo.key");
    f.cmdLoadKey.UserClick();
    EXPECT_EQ(f.Settings.Key(demo::kDemoChangedKeyAction), demo::kDemoChangedKeyCode);
    f.cmdCancel.UserClick();
  });
  ShowGameInfo(*ctx);
  EXPECT_EQ(doubles.Modal.Pending(), 0u);
  EXPECT_TRUE(doubles.Boxes.Shown().empty());
}

}  // namespace
}  // namespace velna::editor
