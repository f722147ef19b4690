// The main window's single keys: the decision for each key and state, the tree walk of Tab,
// menu shortcuts kept from the handler, and the keys run on a started editor.
#include <gtest/gtest.h>

#include "editor/shell/main_keys.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/qt/qt_scroll_bar.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

using K = MainKeyCommand;

// The common starting point: a map was open and the layer list can be used. Everything else keeps
// its default, and the table relies on that: Esc leads to tab 2 because the default tab is 1, and
// Tab leads to tbrRanger because the default tool is the brush.
MainKeyState OnMap() {
  MainKeyState s;
  s.MapOpenAtActivate = true;
  s.LayerListEnabled = true;
  return s;
}

// Commands are compared as a whole, so the fields a kind does not use must stay at their defaults.
// A default command means that the key does nothing.
K Cmd(K::Kind what, int32_t value = 0) {
  K c;
  c.What = what;
  c.Value = value;
  return c;
}
K Button(const char* b) {
  K c;
  c.What = K::ToolButton;
  c.Button = b;
  return c;
}
// The beep is off unless asked for; in the table only the notice for disabled tabs has it.
K Notice(const char* text, bool beep = false) {
  K c;
  c.What = K::Notice;
  c.Text = text;
  c.Beep = beep;
  return c;
}
// The step is a direction in units of the bar's small change, not in pixels: 1 is down or right,
// -1 is up or left.
K ScrollBy(int32_t step, bool horizontal) {
  K c = Cmd(K::Scroll, step);
  c.Horizontal = horizontal;
  return c;
}
K Tree(bool backward) {
  K c = Cmd(K::TreeStep);
  c.Backward = backward;
  return c;
}

TEST(MainKeys, Decisions) {
  // The state function changes a fresh base state, so a row names only what differs. In shift, 1
  // stands for Shift and 2 for Ctrl, which makes Ctrl+Shift 3.
  struct Row {
    const char* what;
    std::function<void(MainKeyState&)> state;
    int16_t key, shift;
    K expected;
  };
  const auto none = [](MainKeyState&) {};
  // Coming from elsewhere, key 2 returns to the last object row, 2 plus the mode, so mode 1 gives
  // row 3; pressed again it cycles through rows 2, 3 and 4. Key 5 does the same with rows 8 and 9.
  // A mode outside the range, such as 7, selects nothing rather than a row of another group.
  const Row rows[] = {
      {"space toggles the navigator", none, 32, 0, Cmd(K::ToggleNavigator)},
      {"space before a map was open", [](MainKeyState& s) { s.MapOpenAtActivate = false; }, 32, 0, {}},
      {"1 floor", none, 49, 0, Cmd(K::LayerRow, 0)},
      {"1 with the list disabled", [](MainKeyState& s) { s.LayerListEnabled = false; }, 49, 0, {}},
      {"2 from the floor, last object 1", [](MainKeyState& s) { s.LastObjectMode = 1; }, 50, 0, Cmd(K::LayerRow, 3)},
      {"2 from row 3", [](MainKeyState& s) { s.LayerRow = 3; }, 50, 0, Cmd(K::LayerRow, 4)},
      {"2 from row 4 wraps", [](MainKeyState& s) { s.LayerRow = 4; }, 50, 0, Cmd(K::LayerRow, 2)},
      {"2 with an unknown last mode", [](MainKeyState& s) { s.LastObjectMode = 7; }, 50, 0, {}},
      {"3 ceiling", none, 51, 0, Cmd(K::LayerRow, 6)},
      {"4 nothing", none, 52, 0, {}},
      {"5 from the ceiling, last road/wall 1", [](MainKeyState& s) { s.LayerRow = 6; s.LastRoadWallMode = 1; }, 53, 0,
       Cmd(K::LayerRow, 9)},
      {"5 from row 9", [](MainKeyState& s) { s.LayerRow = 9; }, 53, 0, Cmd(K::LayerRow, 8)},
      {"5 from row 8", [](MainKeyState& s) { s.LayerRow = 8; }, 53, 0, Cmd(K::LayerRow, 9)},
      {"Esc, area select, nothing taken up", [](MainKeyState& s) { s.AreaSelect = true; }, 27, 0, Cmd(K::AreaSelect)},
      {"Esc, area select, an area floats", [](MainKeyState& s) { s.AreaSelect = s.AreaFloating = true; }, 27, 0,
       Cmd(K::UndoThenAreaSelect)},
      {"Esc, location mode", [](MainKeyState& s) { s.LocationMode = true; }, 27, 0, Cmd(K::LocationMode)},
      {"Esc, instant casting", [](MainKeyState& s) { s.InstantCasting = true; }, 27, 0, Cmd(K::InstantCasting)},
      {"Esc walks the tabs 1 to 2", none, 27, 0, Cmd(K::SelectTab, 2)},
      {"Esc from 3 to 1", [](MainKeyState& s) { s.Tab = 3; }, 27, 0, Cmd(K::SelectTab, 1)},
      {"Shift+Esc from 1 to 3", none, 27, 1, Cmd(K::SelectTab, 3)},
      {"Shift+Esc from 3 to 2", [](MainKeyState& s) { s.Tab = 3; }, 27, 1, Cmd(K::SelectTab, 2)},
      {"Esc with the tabs disabled", [](MainKeyState& s) { s.TabsEnabled = false; }, 27, 0,
       Notice("사용할 수 없습니다", true)},
      {"Down", none, 40, 0, ScrollBy(1, false)},
      {"W", none, 87, 0, ScrollBy(-1, false)},
      {"A", none, 65, 0, ScrollBy(-1, true)},
      {"Right", none, 39, 0, ScrollBy(1, true)},
      {"D while the dummy walks", [](MainKeyState& s) { s.DummyShown = true; }, 68, 0, {}},
      {"Tab from the brush", none, 9, 0, Button("tbrRanger")},
      {"Tab from the fill", [](MainKeyState& s) { s.CurrentTool = 1; }, 9, 0, Button("tbrBucket")},
      {"Tab from the bucket", [](MainKeyState& s) { s.CurrentTool = 2; }, 9, 0, Button("tbrBrush")},
      {"Shift+Tab from the brush", none, 9, 1, Button("tbrBucket")},
      {"Shift+Tab from the fill", [](MainKeyState& s) { s.CurrentTool = 1; }, 9, 1, Button("tbrBrush")},
      {"Tab on the template tab", [](MainKeyState& s) { s.Tab = 2; }, 9, 0, Tree(false)},
      {"Shift+Tab on the NPC tab", [](MainKeyState& s) { s.Tab = 3; }, 9, 1, Tree(true)},
      {"G", none, 71, 0, Button("tbrBrush")},
      {"F", none, 70, 0, Button("tbrBucket")},
      {"R", none, 82, 0, Button("tbrRanger")},
      {"G in area select", [](MainKeyState& s) { s.AreaSelect = true; }, 71, 0, Notice("맵 칩 모드가 아닙니다")},
      {"R on the NPC tab", [](MainKeyState& s) { s.Tab = 3; }, 82, 0, Notice("맵 칩 모드가 아닙니다")},
      {"Z goes", none, 90, 0, Button("tbrBookMarkZ")},
      {"Shift+B stores", none, 66, 1, Cmd(K::StoreBookmark, 4)},
      {"Ctrl+Shift+X nothing", none, 88, 3, {}},
      {"grave switches area select", none, 192, 0, Cmd(K::AreaSelect)},
      {"renaming a node: 1", [](MainKeyState& s) { s.LabelEditActive = true; }, 49, 0, {}},
      {"renaming a node: G", [](MainKeyState& s) { s.LabelEditActive = true; }, 71, 0, {}},
      {"renaming a node: space", [](MainKeyState& s) { s.LabelEditActive = true; }, 32, 0, {}},
  };
  for (const Row& r : rows) {
    // A new state for each row keeps one row's changes out of the next.
    MainKeyState s = OnMap();
    r.state(s);
    EXPECT_EQ(DecideMainKey(s, r.key, r.shift), r.expected) << r.what;
  }
}

TEST(MainKeys, TreeSteps) {
  // 1 a / 2 a.1 / 3 a.2 / 4 b / 5 b.1
  const std::vector<int32_t> parents = {0, 1, 1, 0, 4};
  // Nodes are numbered from 1, and the entry at position i names the parent of node i + 1, with 0
  // for a root. Forward goes to the first child, else to the next sibling, else to the sibling
  // after the parent: 3 has neither child nor next sibling, so 4 follows. Backward goes to the
  // previous sibling, else to the parent, so 4 leads to 1 and not to 3.
  struct Row {
    int32_t from;
    bool back;
    int32_t to;
  } const rows[] = {
      {1, false, 2}, {2, false, 3}, {3, false, 4}, {4, false, 5},
      {5, false, 1},  // the last node under the last root: back to the first
      {0, false, 1}, {3, true, 2}, {2, true, 1}, {4, true, 1},
      {1, true, 1},  // a first root has no parent
  };
  for (const Row& r : rows) EXPECT_EQ(TreeStepTarget(parents, r.from, r.back), r.to) << r.from << " " << r.back;
  // An empty tree has no node to go to, and 0 says so.
  EXPECT_EQ(TreeStepTarget({}, 0, false), 0);
}

TEST(MainKeys, MenuShortcuts) {
  // The modifiers add up, so Shift+Ctrl gives 1 + 2 = 3, and the function keys count on from 112
  // for F1, so F3 is 114.
  struct Row {
    const char* text;
    int16_t code, shift;
  } const rows[] = {{"Ctrl+N", 78, 2}, {"Del", 46, 0}, {"F12", 123, 0}, {"Shift+Ctrl+F3", 114, 3}, {"Shift+F5", 116, 1}};
  for (const Row& r : rows) {
    int16_t code = 0, shift = 0;
    ASSERT_TRUE(ParseMenuShortcut(r.text, code, shift)) << r.text;
    EXPECT_EQ(code, r.code) << r.text;
    EXPECT_EQ(shift, r.shift) << r.text;
  }
  int16_t code = 0, shift = 0;
  // An item without a shortcut, or one with a key name the parser does not take, must be refused
  // and not matched to some key.
  EXPECT_FALSE(ParseMenuShortcut("", code, shift));
  EXPECT_FALSE(ParseMenuShortcut("Ctrl+Home", code, shift));
}

TEST(MainKeys, OnTheEditor) {
  testing::EditorHarness h;
  testing::WriteMap(h.dir, "town.map", "마을", 80, 60);
  h.Start();
  frmMain& f = h.Main();
  // The number keys do nothing while the layer list is disabled, so it is enabled before key 3
  // (code 51) is tried.
  f.cmbCurrentLayer.Enabled(true);
  int16_t key = 51;
  f.Form_KeyDown(key, 0);
  EXPECT_EQ(f.cmbCurrentLayer.ListIndex(), 6);
  // The keys step by the bars' small change as the editor sets it: a quarter tile.
  f.vsTiles->Max(100);
  f.vsTiles->Value(0);
  key = 83;  // S
  f.Form_KeyDown(key, 0);
  // One press moves by 8, a quarter of a 32 pixel tile; the two presses of D below add up to 16.
  EXPECT_EQ(f.vsTiles->Value(), 8);
  key = 68;  // D
  f.hsTiles->Value(0);
  f.Form_KeyDown(key, 0);
  f.Form_KeyDown(key, 0);
  EXPECT_EQ(f.hsTiles->Value(), 16);
  key = 37;  // Left
  f.Form_KeyDown(key, 0);
  EXPECT_EQ(f.hsTiles->Value(), 8);
  // From 90 one step reaches 98. The next would be 106, beyond the maximum of 100, and the bar
  // must then stay at 98 instead of moving the last two units to the end.
  f.vsTiles->Value(90);
  key = 83;
  f.Form_KeyDown(key, 0);
  EXPECT_EQ(f.vsTiles->Value(), 98);
  f.Form_KeyDown(key, 0);
  EXPECT_EQ(f.vsTiles->Value(), 98) << "at the end the key does nothing";
  key = 83;
  f.Form_KeyDown(key, 2);  // Ctrl+S is the save command's
  EXPECT_EQ(f.vsTiles->Value(), 98);
  // At 98 the bar could not have moved down in any case, so the shortcut is tried again from 50,
  // where a scroll would show as 58.
  f.vsTiles->Value(50);
  f.Form_KeyDown(key, 2);
  EXPECT_EQ(f.vsTiles->Value(), 50) << "a menu's shortcut never scrolls";
  // Esc without a modifier, with no special mode switched on, goes from the first tab to the
  // second.
  key = 27;
  f.Form_KeyDown(key, 0);
  EXPECT_EQ(f.TabStrip.SelectedIndex(), 2);
}

}  // namespace
}  // namespace velna::editor
