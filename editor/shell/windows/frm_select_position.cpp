// The map position picker's window: the kind follows the view, a double-click or the pick
// button picks, Esc, the cancel button and the close box cancel.
#include <string>

#include "editor/mapeditor/npcs/npc_placement.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/pickers/picker_navigator.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::editor {

namespace {

constexpr const char* kPrefix = "스페이스 바를 누르시면 전체 맵이 출력됩니다 - ";

}  // namespace

// Command1.Tag names the kind of character pick: "P" sets an 8 by 8 drag, "C" a drag of 0, and an
// empty Tag changes nothing. Form_Activate reads the kind back from the drag width, so a nonzero
// width must keep meaning "P".
void frmSelectPosition::ApplyKind() {
  if (!View) return;
  if (Command1.Tag == "P") {
    View->VisibleCharLayer(true);
    View->DragWidth(8);
    View->DragHeight(8);
  } else if (Command1.Tag == "C") {
    View->VisibleCharLayer(true);
    View->DragWidth(0);
    View->DragHeight(0);
  }
}

// Sets the Tag that picTiles_MouseDown and picTiles_DblClick branch on. A hidden character layer
// clears it.
void frmSelectPosition::Form_Activate() {
  if (!View) return;
  if (!View->VisibleCharLayer())
    Command1.Tag.clear();
  else
    Command1.Tag = View->DragWidth() != 0 ? "P" : "C";
  View->Refresh(false);
}

void frmSelectPosition::picTiles_MouseMove() {
  if (!View) return;
  std::string what;
  int32_t x = 0, y = 0;
  if (ChipPicking) {
    Caption(std::string(kPrefix) + "맵 칩");
  } else {
    // Layer 5 is tested before the character layer, in the same order as in picTiles_DblClick, so
    // the caption shows the coordinates a double-click would pick.
    if (View->VisibleLayer5()) {
      what = "길/벽", x = View->L5CursorOnX(), y = View->L5CursorOnY();
    } else if (!View->VisibleCharLayer()) {
      what = "일반", x = View->CursorOnX(), y = View->CursorOnY();
    } else {
      what = Command1.Tag == "C" ? "캐릭터 선택" : "캐릭터", x = View->CharCursorX(), y = View->CharCursorY();
    }
    Caption(std::string(kPrefix) + what + " -『" + Tag + "』- [X" + std::to_string(x) + "] : [Y" +
            std::to_string(y) + "]");
  }
  ApplyKind();
}

void frmSelectPosition::picTiles_MouseDown() {
  if (!View || Command1.Tag != "C") return;
  // Clearing first makes the toggle start from an empty selection.
  ClearNPCSelection(ctx_);
  ToggleNPCSelection(ctx_, View->CharCursorChar(), false);
}

// The answer is left as decimal text in the two tags: a chip gives its index and "-1", a position
// gives X and Y.
void frmSelectPosition::picTiles_DblClick() {
  if (!View) return;
  if (ChipPicking) {
    hsTilesTag = std::to_string(View->SelectedIndex(false, -1, -1));
    vsTilesTag = "-1";
  } else if (View->VisibleLayer5()) {
    hsTilesTag = std::to_string(View->L5CursorOnX());
    vsTilesTag = std::to_string(View->L5CursorOnY());
  } else if (!View->VisibleCharLayer()) {
    hsTilesTag = std::to_string(View->CursorOnX());
    vsTilesTag = std::to_string(View->CursorOnY());
  } else if (Command1.Tag != "C") {
    hsTilesTag = std::to_string(View->CharCursorX());
    vsTilesTag = std::to_string(View->CharCursorY());
  } else {
    // No character under the cursor: the window stays open.
    if (View->CharCursorChar() == -1) return;
    // Both tags get the character's index, so character 7 answers "7" and "7".
    hsTilesTag = vsTilesTag = std::to_string(View->CharCursorChar());
  }
  Hide();
}

void frmSelectPosition::picTiles_Paint() {
  if (View) View->Refresh(false);
}

void frmSelectPosition::Cancel() {
  // Empty tags tell a cancel from a pick, which fills both.
  hsTilesTag.clear();
  vsTilesTag.clear();
  Hide();
}

void frmSelectPosition::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  if (KeyCode == 27) {
    KeyCode = 0;
    Cancel();
  } else if (KeyCode == 32) {
    ShowWholeMapInPicker(ctx_, *this);
  }
}

void frmSelectPosition::Form_QueryUnload(bool& Cancel, int16_t /*UnloadMode*/) {
  // The close box cancels, and the window stays loaded for the next pick.
  Cancel = true;
  // The bool parameter hides the method of the same name, hence the explicit this.
  this->Cancel();
}

bool PositionPickerShowing(EditorContext& ctx) {
  // The loaded test comes first, so Get is reached only for a loaded window.
  return ctx.Forms.IsLoaded<frmSelectPosition>() && ctx.Forms.Get<frmSelectPosition>().Visible();
}

}  // namespace velna::editor
