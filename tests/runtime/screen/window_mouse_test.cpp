// The game window's mouse: the pointer for the game's cursor, the map view's cursor and the
// click hook's parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/screen/window_input.h"
#include "runtime/screen/window_mouse.h"
#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime {
namespace {

using testing::ScreenFixture;

struct MouseTest : ::testing::Test {
  MouseTest() {
    RuntimeContext& c = f.ctx();
    c.Game.PlayerRecords[0].Name = "철수";
    c.Game.HookEventIndexes[hook::kClick] = 6;
    c.Ui.MouseControl.On = true;
    c.Calls.RunEvent = [this](RuntimeContext&, const std::string& event, const RunEventArgs& args) {
      runs.push_back(event);
      params.push_back(args.Params);
      return true;
    };
  }
  ScreenFixture f;
  std::vector<std::string> runs;
  std::vector<std::vector<std::string>> params;
};

TEST_F(MouseTest, AClickOnThePlayerNamesItWithTheCellAndTheCursor) {
  RuntimeContext& c = f.ctx();
  // The player's body covers fine cells 40..43 x 24..27; pixel (330, 202) is cell (41, 25).
  Form_MouseMove(c, 0, 0, 330, 202);
  const clsLayer5& map = *c.Map.MapLayer;
  EXPECT_EQ(map.CharCursorX(), 41) << "the map view heard the move in twips";
  EXPECT_EQ(map.CharCursorY(), 25);
  EXPECT_EQ(map.CharCursorChar(), 0);
  f.Draw();  // the cursor's place is what the last frame drew
  Form_MouseUp(c, 1, 0, 330, 202);
  ASSERT_EQ(runs, (std::vector<std::string>{"6"}));
  EXPECT_EQ(params[0], (std::vector<std::string>{"1", "41", "25", "330", "202", "철수", "0", "", "", ""}));

  Form_MouseMove(c, 0, 0, 100, 50);
  f.Draw();
  Form_MouseUp(c, 2, 0, 100, 50);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(params[1], (std::vector<std::string>{"2", "12", "6", "100", "50", "", "-1", "", "", ""}));
}

TEST_F(MouseTest, NoClickHookWithoutTheGamesMouseOrDuringAScriptedMove) {
  const struct {
    const char* name;
    void (*set)(RuntimeContext&);
  } cases[] = {
      {"no hook", [](RuntimeContext& c) { c.Game.HookEventIndexes[hook::kClick] = -1; }},
      {"the game's mouse off", [](RuntimeContext& c) { c.Ui.MouseControl.On = false; }},
      {"a scripted move", [](RuntimeContext& c) { c.Run.InTriggerLoop = true; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    RuntimeContext& c = f.ctx();
    c.Game.HookEventIndexes[hook::kClick] = 6;
    c.Ui.MouseControl.On = true;
    c.Run.InTriggerLoop = false;
    k.set(c);
    Form_MouseUp(c, 1, 0, 10, 10);
    EXPECT_TRUE(runs.empty());
  }
}

// A click over a box that waits for its own key: its event waits, with what the click found,
// until the box is closed (the boxes it opens would hide the waiting one for good); keys
// blocked stop key events, never the click.
TEST_F(MouseTest, AClickOverABoxThatWaitsRunsOnceTheBoxIsClosed) {
  const struct {
    const char* name;
    void (*set)(RuntimeContext&);
  } boxes[] = {
      {"a description", [](RuntimeContext& c) { c.Ui.DescriptShown = true; }},
      {"a conversation", [](RuntimeContext& c) { c.Ui.ConvMsgShown = true; }},
      {"a menu window", [](RuntimeContext& c) { c.Ui.MenuWindowOpen = true; }},
      {"a text prompt", [](RuntimeContext& c) { c.Ui.InputBoxShown = true; }},
  };
  RuntimeContext& c = f.ctx();
  const std::vector<std::string> clicked{"1", "41", "25", "330", "202", "철수", "0", "", "", ""};
  for (const auto& k : boxes) {
    SCOPED_TRACE(k.name);
    runs.clear();
    params.clear();
    Form_MouseMove(c, 0, 0, 330, 202);
    f.Draw();
    k.set(c);
    Form_MouseUp(c, 1, 0, 330, 202);
    Form_MouseMove(c, 0, 0, 100, 50);  // the pointer moves on before the box is closed
    f.Draw();
    EXPECT_TRUE(runs.empty()) << "not over the waiting box";
    RunHeldWindowEvent(c);
    EXPECT_TRUE(runs.empty()) << "the box still waits";
    c.Ui = InterfaceState{};
    c.Ui.MouseControl.On = true;
    c.Run.KeysBlocked = true;
    RunHeldWindowEvent(c);
    ASSERT_EQ(runs, (std::vector<std::string>{"6"}));
    EXPECT_EQ(params[0], clicked) << "what the click found";
    RunHeldWindowEvent(c);
    EXPECT_EQ(runs.size(), 1u) << "once";
    c.Run.KeysBlocked = false;
  }
  // Over no box it runs at once.
  runs.clear();
  Form_MouseUp(c, 1, 0, 100, 50);
  EXPECT_EQ(runs, (std::vector<std::string>{"6"}));
}

TEST_F(MouseTest, ThePointerIsKeptButTheMapCursorOnlyMovesForTheClickHook) {
  RuntimeContext& c = f.ctx();
  c.Game.HookEventIndexes[hook::kClick] = -1;
  Form_MouseMove(c, 0, 0, 330, 202);
  EXPECT_EQ(c.WindowInput.PointerX, 330);
  EXPECT_EQ(c.WindowInput.PointerY, 202);
  EXPECT_EQ(c.Map.MapLayer->CharCursorX(), 0);
  f.Draw();
  EXPECT_EQ(c.Ui.MouseControl.X, 330) << "the game's cursor follows the pointer";
}

}  // namespace
}  // namespace velna::runtime
