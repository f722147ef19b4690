#pragma once
#include <cstdint>

#include "editor/shell/state/navigator_state.h"

namespace velna::editor {

class EditorContext;
class frmSelectPosition;

// The navigator as the position picker found it: its record with pixel copies of its five
// pictures (the picker may rebuild the navigator for another map, which replaces them),
// and where frmNav and its picture stood.
struct SavedNavigatorState {
  NavigatorState State;
  int32_t NavLeft = 0, NavTop = 0, NavWidth = 0, NavHeight = 0;  // frmNav, twips
  int32_t PicLeft = 0, PicTop = 0, PicWidth = 0, PicHeight = 0;  // picNav, pixels
};

// Takes the copy before the picker opens.
SavedNavigatorState SaveNavigatorForPicker(EditorContext& ctx);
// Puts the navigator back as it was, with its frame shown, once the picker has closed.
void RestoreNavigatorAfterPicker(EditorContext& ctx, const SavedNavigatorState& Saved);
// The space bar in the picker: the whole shown map in the navigator, modal over the picker.
// The first time in a call it binds the navigator to the picker's view.
void ShowWholeMapInPicker(EditorContext& ctx, frmSelectPosition& Picker);

}  // namespace velna::editor
