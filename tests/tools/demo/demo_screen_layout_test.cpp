// The demo game's saved screen layout: a whole .scr the editor's screen page loads.
#include <gtest/gtest.h>

#include "engine/helpers/screen_layout_defaults.h"
#include "gamedata/settings/screen_layout_file.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_game.h"
#include "tools/demo/demo_screen_layout.h"

namespace velna::demo {
namespace {

TEST(DemoScreenLayout, LoadsWithTheInventoryDockedLeft) {
  testsupport::TempDir dir;
  // The layout is read back from a fully made game, so this also covers the maker writing the file
  // where the loader looks.
  const DemoGameResult made = MakeDemoGame(dir.Path());
  ASSERT_TRUE(made) << made.Errors.front();
  ScreenComponentTable table{};
  const fs::GameFolder game(dir.Path());
  const auto read = LoadScreenLayout(game, kDemoScreenLayoutFile, table);
  ASSERT_TRUE(read) << read.message;
  // Indexes are component numbers: 21 is the inventory window, 1 the location label.
  EXPECT_EQ(table[21].Container, kDemoInventoryDock);
  EXPECT_EQ(table[1].X, kDemoLabelX);
  EXPECT_EQ(table[1].Align, 1);
  // The expected record starts from the defaults with only InUse changed, so component 7 must
  // otherwise keep its default values in the file.
  ScreenComponentRecord notice;
  InitScreenLayoutDefaults(7, notice);
  notice.InUse = -1;
  EXPECT_EQ(table[7], notice);
  EXPECT_EQ(table[0].InUse, 0);
}

}  // namespace
}  // namespace velna::demo
