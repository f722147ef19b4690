/*
 * Turns a key press on the main window into at most one command. frmMain_KeyDown first deals with
 * the save key during a label edit and leaves menu shortcuts alone, then copies what matters from
 * the window and the editor state into a MainKeyState. DecideMainKey picks a MainKeyCommand from
 * that snapshot without touching a control, and the switch at the end of frmMain_KeyDown carries
 * it out through menu items, buttons and bars. So a rule about which key does what belongs in the
 * deciding half, and access to the window in the handler.
 */
#include "editor/shell/main_keys.h"

#include <cctype>

#include "editor/mapeditor/canvas/drawing_tools.h"
#include "editor/mapeditor/templates/label_edit_keys.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::editor {

namespace {

// Compared for equality, so Shift held together with Ctrl or Alt does not count.
constexpr int16_t kShiftAlone = 1;

// Rows of the layer list: floor 0, objects 2-4, ceiling 6, road/wall 8 and 9.
int32_t ObjectRow(int32_t row, uint8_t last) {
  // From an object row the key steps on: 2, 3, 4 and back to 2. From elsewhere it returns to the
  // row used last, so mode 1 gives row 3. A mode above 2 gives -1, which Layer turns into no
  // command.
  if (row >= 2 && row <= 4) return row == 4 ? 2 : row + 1;
  return last <= 2 ? 2 + last : -1;
}

// The same scheme for two rows: 8 and 9 swap, and from elsewhere a last mode of 0 or 1 gives 8 or
// 9.
int32_t RoadWallRow(int32_t row, uint8_t last) {
  if (row >= 8) return row == 8 ? 9 : 8;
  return last <= 1 ? 8 + last : -1;
}

MainKeyCommand Command(MainKeyCommand::Kind what, int32_t value = 0) {
  MainKeyCommand c;
  c.What = what;
  c.Value = value;
  return c;
}

// A disabled layer list or a row of -1 gives the empty command, so the key does nothing.
MainKeyCommand Layer(const MainKeyState& s, int32_t row) {
  if (!s.LayerListEnabled || row < 0) return {};
  return Command(MainKeyCommand::LayerRow, row);
}

MainKeyCommand Scroll(const MainKeyState& s, int32_t step, bool horizontal) {
  // While the dummy walks it reads these keys itself.
  if (s.DummyShown) return {};
  MainKeyCommand c = Command(MainKeyCommand::Scroll, step);
  c.Horizontal = horizontal;
  return c;
}

// The first mode found on takes the key, and one press acts on that mode alone. Tabs change only
// when none is on; a disabled tab strip answers with a notice and a beep instead.
MainKeyCommand Escape(const MainKeyState& s, int16_t Shift) {
  if (s.AreaSelect) return Command(s.AreaFloating ? MainKeyCommand::UndoThenAreaSelect : MainKeyCommand::AreaSelect);
  if (s.LocationMode) return Command(MainKeyCommand::LocationMode);
  if (s.InstantCasting) return Command(MainKeyCommand::InstantCasting);
  if (!s.TabsEnabled) {
    MainKeyCommand c = Command(MainKeyCommand::Notice);
    c.Text = "사용할 수 없습니다";
    c.Beep = true;
    return c;
  }
  const int32_t tab = s.Tab < 1 || s.Tab > 3 ? 1 : s.Tab;
  // Tabs count from 1, hence the + 1 after the remainder. Forward runs 1, 2, 3, 1. With Shift, tab
  // 1 gives 2 % 3 + 1 = 3 and tab 3 gives 4 % 3 + 1 = 2, one step back.
  return Command(MainKeyCommand::SelectTab, Shift == kShiftAlone ? (tab + 1) % 3 + 1 : tab % 3 + 1);
}

// The tool keys work on tab 1 with neither area selection nor location mode on; otherwise they
// answer with a silent notice.
MainKeyCommand Tool(const MainKeyState& s, const char* button) {
  MainKeyCommand c;
  if (s.Tab == 1 && !s.AreaSelect && !s.LocationMode) {
    c.What = MainKeyCommand::ToolButton;
    c.Button = button;
  } else {
    c.What = MainKeyCommand::Notice;
    c.Text = "맵 칩 모드가 아닙니다";
  }
  return c;
}

// Off tab 1 the key walks a tree, on it the key changes the drawing tool. Modifiers other than
// Shift alone count as forward.
MainKeyCommand Cycle(const MainKeyState& s, int16_t Shift) {
  const bool back = Shift == kShiftAlone;
  if (s.Tab != 1) {
    MainKeyCommand c = Command(MainKeyCommand::TreeStep);
    c.Backward = back;
    return c;
  }
  // By the tool in use: brush, area fill, flood bucket.
  static constexpr const char* kForward[] = {"tbrRanger", "tbrBucket", "tbrBrush"};
  static constexpr const char* kBackward[] = {"tbrBucket", "tbrBrush", "tbrRanger"};
  // CurrentTool indexes both tables, so a value above 2 has to stop here. The tables undo each
  // other: forward from 0 picks tbrRanger, backward from 1 picks tbrBrush again.
  if (s.CurrentTool > 2) return {};
  MainKeyCommand c = Command(MainKeyCommand::ToolButton);
  c.Button = (back ? kBackward : kForward)[s.CurrentTool];
  return c;
}

// Shift alone stores, no modifier presses the toolbar button, and other combinations do nothing.
// The index must be 0 to 4, since kButtons is read unchecked.
MainKeyCommand Bookmark(int16_t Shift, int32_t index) {
  static constexpr const char* kButtons[] = {"tbrBookMarkZ", "tbrBookMarkX", "tbrBookMarkC", "tbrBookMarkV",
                                             "tbrBookMarkB"};
  if (Shift == kShiftAlone) return Command(MainKeyCommand::StoreBookmark, index);
  if (Shift != 0) return {};
  MainKeyCommand c = Command(MainKeyCommand::ToolButton);
  c.Button = kButtons[index];
  return c;
}

// Goes down through the submenus. Texts that ParseMenuShortcut cannot read, empty ones among them,
// add nothing.
void CollectShortcuts(const MenuItem& menu, std::vector<std::pair<int16_t, int16_t>>& out) {
  for (const auto& item : menu.Items) {
    int16_t code = 0, shift = 0;
    if (ParseMenuShortcut(item->Shortcut, code, shift)) out.emplace_back(code, shift);
    CollectShortcuts(*item, out);
  }
}

// The list is gathered anew for each key, so a changed shortcut text counts at once. Whether an
// item is enabled is not asked: a disabled item's key is also held back from the single-key
// commands.
bool IsMenuShortcut(frmMain& main, int16_t KeyCode, int16_t Shift) {
  std::vector<std::pair<int16_t, int16_t>> keys;
  for (MenuItem* menu : {&main.mnuFile, &main.mnuEdit, &main.mnuView, &main.mnuEvent, &main.mnuChar, &main.mnuRun,
                         &main.mnuAttribute, &main.mnuHelp})
    CollectShortcuts(*menu, keys);
  for (const auto& [code, shift] : keys)
    if (code == KeyCode && shift == Shift) return true;
  return false;
}

// A step that would leave 0..Max is dropped, not shortened: at 95 with a SmallChange of 10 and a
// Max of 100 the bar stays at 95.
void StepBar(qt::QtScrollBar* bar, int32_t direction) {
  if (!bar) return;
  const int32_t next = bar->Value() + direction * bar->SmallChange();
  if (next >= 0 && next <= bar->Max()) bar->Value(next);
}

}  // namespace

// VK codes of letters do not depend on Shift, so one case covers both. Only Escape, Tab and the
// bookmark keys look at Shift; for the rest the caller must have sorted out menu shortcuts, or a
// menu's Ctrl+G would pick the brush as well.
MainKeyCommand DecideMainKey(const MainKeyState& s, int16_t KeyCode, int16_t Shift) {
  // Letters typed into a label must not scroll the map or change the tool.
  if (s.LabelEditActive) return {};
  switch (KeyCode) {
    case 32:
      return s.MapOpenAtActivate ? Command(MainKeyCommand::ToggleNavigator) : MainKeyCommand{};
    case 49:
      return Layer(s, 0);
    case 50:
      return Layer(s, ObjectRow(s.LayerRow, s.LastObjectMode));
    case 51:
      return Layer(s, 6);
    case 53:
      return Layer(s, RoadWallRow(s.LayerRow, s.LastRoadWallMode));
    case 27:
      return Escape(s, Shift);
    case 40:
    case 83:
      return Scroll(s, 1, false);
    case 38:
    case 87:
      return Scroll(s, -1, false);
    case 37:
    case 65:
      return Scroll(s, -1, true);
    case 39:
    case 68:
      return Scroll(s, 1, true);
    case 9:
      return Cycle(s, Shift);
    case 71:
      return Tool(s, "tbrBrush");
    case 70:
      return Tool(s, "tbrBucket");
    case 82:
      return Tool(s, "tbrRanger");
    case 90:
      return Bookmark(Shift, 0);
    case 88:
      return Bookmark(Shift, 1);
    case 67:
      return Bookmark(Shift, 2);
    case 86:
      return Bookmark(Shift, 3);
    case 66:
      return Bookmark(Shift, 4);
    case 192:
      return Command(MainKeyCommand::AreaSelect);
    default:
      return {};
  }
}

// Strips the prefixes in whatever order they come; the rest must be one letter or digit, Del, or
// F1 to F24. Shift is written even when the result is false, KeyCode only on success.
// "Shift+Ctrl+F3" gives Shift 1 | 2 = 3 and KeyCode 111 + 3 = 114.
bool ParseMenuShortcut(std::string_view text, int16_t& KeyCode, int16_t& Shift) {
  Shift = 0;
  for (;;) {
    if (text.starts_with("Ctrl+")) {
      Shift |= 2;
      text.remove_prefix(5);
    } else if (text.starts_with("Shift+")) {
      Shift |= 1;
      text.remove_prefix(6);
    } else if (text.starts_with("Alt+")) {
      Shift |= 4;
      text.remove_prefix(4);
    } else {
      break;
    }
  }
  // A lone "F" is taken here as the letter, before the function keys are tried. The casts are
  // needed because isalnum and toupper are undefined for negative char values.
  if (text.size() == 1 && std::isalnum(static_cast<unsigned char>(text[0]))) {
    KeyCode = static_cast<int16_t>(std::toupper(static_cast<unsigned char>(text[0])));
    return true;
  }
  if (text == "Del") {
    KeyCode = 46;
    return true;
  }
  if (text.size() >= 2 && text.size() <= 3 && text[0] == 'F') {
    int n = 0;
    for (char c : text.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 24) return false;
    KeyCode = static_cast<int16_t>(111 + n);
    return true;
  }
  return false;
}

// Forward tries the first child, the next sibling, then the parent's next sibling; backward tries
// the previous sibling, then the parent. For parents {0, 1, 1, 0}, forward from 1 visits 2, 3, 4
// and then 1 again, while backward from 4 gives 1, since 2 and 3 have another parent.
int32_t TreeStepTarget(const std::vector<int32_t>& parents, int32_t selected, bool backward) {
  const auto count = static_cast<int32_t>(parents.size());
  if (count == 0) return 0;
  // No selection starts at the first node. parent_of relies on the range checked here.
  if (selected < 1 || selected > count) return 1;
  const auto parent_of = [&](int32_t n) { return parents[static_cast<size_t>(n - 1)]; };
  // The sibling of n before (-1) or after (+1) it, 0 when there is none.
  const auto sibling = [&](int32_t n, int32_t way) {
    for (int32_t i = n + way; i >= 1 && i <= count; i += way)
      if (parent_of(i) == parent_of(n)) return i;
    return 0;
  };
  int32_t found = 0;
  if (backward) {
    found = sibling(selected, -1);
    if (found == 0) found = parent_of(selected);
  } else {
    for (int32_t i = 1; i <= count && found == 0; ++i)
      if (parent_of(i) == selected) found = i;
    if (found == 0) found = sibling(selected, 1);
    // The climb is a single level. A root is kept out because parent_of(0) would index outside the
    // vector.
    if (found == 0 && parent_of(selected) != 0) found = sibling(parent_of(selected), 1);
  }
  // Wraps to the first node. A first root going backward has parent 0 and so stays on 1.
  return found == 0 ? 1 : found;
}

void frmMain_KeyDown(EditorContext& ctx, int16_t& KeyCode, int16_t Shift) {
  frmMain& main = ctx.Forms.Get<frmMain>();
  // Typing a name and saving is one gesture: the save must not be swallowed by the label box.
  int16_t save_code = 0, save_shift = 0;
  // Stands before the menu shortcut test, which would return on a menu's key. ParseMenuShortcut
  // must come before the comparisons, as it fills the values they use.
  if (main.LabelEditActive && ParseMenuShortcut(main.mnuSaveMap->Shortcut, save_code, save_shift) &&
      KeyCode == save_code && Shift == save_shift) {
    // The caller gets 0 back in place of the key. The label edit ends even when saving is
    // disabled.
    KeyCode = 0;
    EndLabelEdit(ctx);
    if (main.mnuSaveMap->Enabled()) main.mnuSaveMap->RunClick();
    return;
  }
  // A menu's key runs its command alone (Ctrl+S must not also scroll).
  if (IsMenuShortcut(main, KeyCode, Shift)) return;
  EditorState& s = ctx.State;
  MainKeyState state;
  state.LabelEditActive = main.LabelEditActive;
  state.MapOpenAtActivate = s.MapOpenAtActivate;
  state.LayerListEnabled = main.cmbCurrentLayer.Enabled();
  state.LayerRow = main.cmbCurrentLayer.ListIndex();
  state.LastObjectMode = s.LastObjectMode;
  state.LastRoadWallMode = s.LastRoadWallMode;
  state.AreaSelect = main.mnuAreaSelect->Checked();
  state.AreaFloating = !s.MapLayer().VisibleOnCursor();
  state.LocationMode = main.mnuLocationMode->Checked();
  state.InstantCasting = main.mnuInstantCasting->Checked();
  state.TabsEnabled = main.TabStrip.Enabled();
  state.Tab = main.TabStrip.SelectedIndex();
  // The dummy is character 0; the list may be empty or hold a null there.
  state.DummyShown = !s.Engine.Characters.empty() && s.Engine.Characters[0] && s.Engine.Characters[0]->Visible();
  state.CurrentTool = s.CurrentTool;

  const MainKeyCommand c = DecideMainKey(state, KeyCode, Shift);
  switch (c.What) {
    case MainKeyCommand::None:
      return;
    case MainKeyCommand::ToggleNavigator:
      main.mnuNav->RunClick();
      return;
    case MainKeyCommand::LayerRow:
      main.cmbCurrentLayer.ListIndex(c.Value);
      return;
    case MainKeyCommand::Scroll:
      StepBar(c.Horizontal ? main.hsTiles : main.vsTiles, c.Value);
      return;
    case MainKeyCommand::ToolButton:
      if (ToolbarButton* button = main.MapChipToolbar.Button(c.Button)) MapChipToolbar_ButtonClick(ctx, *button);
      return;
    case MainKeyCommand::Notice:
      main.lblNotice.Caption(c.Text);
      if (c.Beep) ctx.Beep();
      return;
    case MainKeyCommand::StoreBookmark:
      mnuBookmarkGo_Click(ctx, static_cast<int16_t>(c.Value));
      return;
    case MainKeyCommand::UndoThenAreaSelect:
      // The undo runs first, while area selection is still on and the area still taken up.
      main.mnuUnDo->RunClick();
      main.mnuAreaSelect->RunClick();
      return;
    case MainKeyCommand::AreaSelect:
      main.mnuAreaSelect->RunClick();
      return;
    case MainKeyCommand::LocationMode:
      main.mnuLocationMode->RunClick();
      return;
    case MainKeyCommand::InstantCasting:
      main.mnuInstantCasting->RunClick();
      return;
    case MainKeyCommand::SelectTab:
      // Selecting by code runs no handler; the tab switch runs once here.
      main.TabStrip.SelectedIndex(c.Value);
      if (main.TabStrip.Click) main.TabStrip.Click();
      return;
    case MainKeyCommand::TreeStep: {
      TreeView& tree = main.TabStrip.SelectedIndex() == 2 ? main.tvTempletes : main.tvNPC;
      std::vector<int32_t> parents;
      for (const auto& node : tree.All()) parents.push_back(node.Parent);
      const int32_t target = TreeStepTarget(parents, tree.SelectedIndex(), c.Backward);
      if (target == 0) return;
      // Setting the selection is followed by an explicit call of the click handler, as with the
      // tabs. The target is a 1-based position in All(), used as the tree's index too.
      tree.SelectedIndex(target);
      if (tree.NodeClick) tree.NodeClick(tree.Nodes(target));
      return;
    }
  }
}

}  // namespace velna::editor
