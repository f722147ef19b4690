#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velna::editor {

class EditorContext;
class MenuItem;

// What the main window's single keys look at.
struct MainKeyState {
  bool LabelEditActive = false;  // a tree node is being renamed
  bool MapOpenAtActivate = false;
  bool LayerListEnabled = false;
  int32_t LayerRow = 0;  // cmbCurrentLayer's row
  uint8_t LastObjectMode = 0;
  uint8_t LastRoadWallMode = 0;
  bool AreaSelect = false;
  bool AreaFloating = false;  // an area is taken up (the plain cursor hidden)
  bool LocationMode = false;
  bool InstantCasting = false;
  bool TabsEnabled = true;
  int32_t Tab = 1;
  bool DummyShown = false;
  uint8_t CurrentTool = 0;
};

// One command a key runs.
struct MainKeyCommand {
  enum Kind {
    None,
    ToggleNavigator,
    LayerRow,      // Value: the row
    Scroll,        // Value: -1 up/left, 1 down/right; Horizontal
    ToolButton,    // Button
    Notice,        // Text, Beep
    StoreBookmark, // Value: 0 .. 4
    AreaSelect,
    UndoThenAreaSelect,
    LocationMode,
    InstantCasting,
    SelectTab,     // Value: the tab
    TreeStep,      // Backward
  };
  Kind What = None;
  int32_t Value = 0;
  bool Horizontal = false;
  bool Backward = false;
  bool Beep = false;
  std::string Button;
  std::string Text;
  bool operator==(const MainKeyCommand&) const = default;
};

// The single-key command of a VK code and the Shift state (1 Shift, 2 Ctrl, 4 Alt).
MainKeyCommand DecideMainKey(const MainKeyState& state, int16_t KeyCode, int16_t Shift);

// A menu shortcut as the key handler sees it: VK code and Shift state; false for a text it
// does not read ("Ctrl+N", "Shift+Ctrl+F3", "Del", "F12").
bool ParseMenuShortcut(std::string_view shortcut, int16_t& KeyCode, int16_t& Shift);

// The node a Tab (or Shift+Tab) reaches from `selected` in a tree given as each node's parent
// (0 for a root) in the tree's order; 1-based indexes, 0 for an empty tree.
int32_t TreeStepTarget(const std::vector<int32_t>& parents, int32_t selected, bool backward);

// The main window's key handler: a menu's shortcut never gets here; the rest runs as decided.
// While a tree label is edited only the save key is heard: it ends the edit, then saves.
void frmMain_KeyDown(EditorContext& ctx, int16_t& KeyCode, int16_t Shift);

}  // namespace velna::editor
