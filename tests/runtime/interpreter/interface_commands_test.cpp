// MENU, WINDOW, ALLOWKEY, ALLOWMENU and ENABLEMOUSE from scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runtime/interpreter/scene_fixture.h"

namespace velna::runtime {
namespace {

using testing::SceneFixture;

// The two openers are replaced by doubles that note their name and set the page a test expects, 2
// for the inventory and 1 for the skills. They capture this, and f is the member that owns the
// context they are stored in.
struct InterfaceCommands : ::testing::Test {
  InterfaceCommands() {
    ctx().Interface.OpenInventoryWindow = [this](RuntimeContext& c) {
      opened.push_back("inventory");
      c.Ui.MenuPage = 2;
    };
    ctx().Interface.OpenSkillsWindow = [this](RuntimeContext& c) {
      opened.push_back("skills");
      c.Ui.MenuPage = 1;
    };
  }
  RuntimeContext& ctx() { return f.ctx(); }
  SceneFixture f;
  std::vector<std::string> opened;
};

TEST_F(InterfaceCommands, MenuOpensTheReducedGameMenuAndPausesTheEvent) {
  bool paused_in_event = false;
  // Latches the pause, because it is over by the time RunLines returns; one paused frame is enough
  // to prove it.
  ctx().Calls.RenderFrame = [&](RuntimeContext& c, bool) { paused_in_event = paused_in_event || c.Run.Paused; };
  f.RunLines({"MENU", "POSITION 0, 10, 10"});
  EXPECT_TRUE(ctx().Ui.SystemMenuOpen);
  EXPECT_TRUE(paused_in_event);
  EXPECT_FALSE(ctx().Run.Paused) << "the event began unpaused";
  // A copy, not a reference, since the second MENU moves the window. Y grows downwards, so a
  // smaller Y means nearer the top.
  const ScreenPosition centred = ctx().Layers.MessageWindowPos;
  f.RunLines({"MENU 2, 2"});
  EXPECT_GT(ctx().Layers.MessageWindowPos.X, centred.X) << "right";
  EXPECT_LT(ctx().Layers.MessageWindowPos.Y, centred.Y) << "top";
}

// All rows run on one context, so their order matters. Each closing row for the inventory and
// skills must bring the page set by the row before it back to 0, and the last row closes the
// character panel that "WINDOW TRUE" opened. Moved to the front, the closing rows would pass
// without closing anything.
TEST_F(InterfaceCommands, WindowOpensAndClosesBySecondArgument) {
  const struct {
    const char* line;
    const char* opened;  // "" none
    uint8_t page;
    bool info;  // the character-information panel open after
  } cases[] = {
      {"WINDOW TRUE, 1", "inventory", 2, false},
      {"WINDOW FALSE, 1", "", 0, false},
      {"WINDOW true, 2", "skills", 1, false},
      {"WINDOW 0, 2", "", 0, false},
      // The default second argument "False" is neither "1" nor "2": the character panel.
      {"WINDOW TRUE", "", 0, true},
      {"WINDOW FALSE, 3", "", 0, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    opened.clear();
    f.RunLines({k.line});
    // An empty name in the table stands for no opener called, which is compared as an empty list
    // and not as a list with one empty string.
    EXPECT_EQ(opened, std::string(k.opened).empty() ? std::vector<std::string>{} : std::vector<std::string>{k.opened});
    EXPECT_EQ(ctx().Ui.MenuPage, k.page);
    EXPECT_EQ(ctx().Ui.InfoPanelOpen, k.info);
  }
}

TEST_F(InterfaceCommands, AllowKeyAndAllowMenu) {
  f.RunLines({"ALLOWKEY FALSE"});
  EXPECT_TRUE(ctx().Run.KeysBlocked);
  f.RunLines({"ALLOWKEY TRUE"});
  EXPECT_FALSE(ctx().Run.KeysBlocked);

  f.RunLines({"ALLOWMENU 0, FALSE", "ALLOWMENU 1, 0", "ALLOWMENU 255, FALSE"});
  EXPECT_EQ(ctx().Game.MenuAllowed[0], 0);
  EXPECT_EQ(ctx().Game.MenuAllowed[1], 0);
  EXPECT_EQ(ctx().Game.MenuAllowed[255], 0);
  f.RunLines({"ALLOWMENU 0, TRUE"});
  // Allowed is stored as -1 and forbidden as 0, so a comparison with 1 would miss an allowed menu.
  EXPECT_EQ(ctx().Game.MenuAllowed[0], -1);
  // Valid numbers run from 0 to 255, both tried above; these two lie just outside either end and
  // must fault instead of writing past the table.
  for (const char* line : {"ALLOWMENU 256, TRUE", "ALLOWMENU -1, TRUE"}) {
    SCOPED_TRACE(line);
    f.h.boxes.Expect(ui::MsgAnswer::Retry);
    f.RunLines({line});
    EXPECT_NE(f.h.boxes.Shown().back().text.find("9 - Subscript out of range"), std::string::npos);
  }
}

TEST_F(InterfaceCommands, EnableMouseSetsCellAndHotSpot) {
  f.RunLines({"ENABLEMOUSE TRUE, 2, 16, 16"});
  // A reference, so the checks further down see the state after each later script and after Draw.
  const MouseControlState& m = ctx().Ui.MouseControl;
  EXPECT_TRUE(m.On);
  // Scripts count cursor cells from 1 and the state counts from 0, so the 2 in the script becomes
  // 1.
  EXPECT_EQ(m.CursorCell, 1);
  EXPECT_EQ(m.HotX, 16);
  EXPECT_EQ(m.HotY, 16);
  ctx().WindowInput.PointerX = 100;
  ctx().WindowInput.PointerY = 50;
  f.Draw();
  EXPECT_EQ(m.X, 100);
  f.RunLines({"ENABLEMOUSE FALSE"});
  EXPECT_FALSE(m.On);
  EXPECT_EQ(m.CursorCell, 0) << "the defaults of the parameter table";
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  // 256 is one more than a byte can hold, which makes the hot spot an overflow fault and not a
  // wrapped 0.
  f.RunLines({"ENABLEMOUSE TRUE, 1, 256, 0"});
  EXPECT_NE(f.h.boxes.Shown().back().text.find("6 - Overflow"), std::string::npos);
}

}  // namespace
}  // namespace velna::runtime
