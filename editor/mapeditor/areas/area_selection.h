#pragma once

namespace velna {
class clsLayer5;
}

namespace velna::editor {

class EditorContext;
class EditorState;

// Whether an area floats over the map (selected, pasted or loaded, not yet put down).
bool AreaFloats(EditorContext& ctx);
// Takes a floating area off the view: no drag block, no selection, no buffer position.
void HideFloatingArea(EditorState& s, clsLayer5& map);
// Area-select mode on or off. Off puts a floating area down where it stands first.
void mnuAreaSelect_Click(EditorContext& ctx);
// Selects the whole map as the area (the mode is switched on first).
void mnuSelectAll_Click(EditorContext& ctx);
// Lifts the rectangle from the view's start corner (SelectedX, SelectedY) to its cursor
// (CursorOnX, CursorOnY) off the map into the floating area. Refused (notice and beep) while
// an area floats or when the cursor lies left of or above the corner. The map view's
// mouse-down handler runs it for a right press in the mode.
void TakeAreaSelection(EditorContext& ctx);

}  // namespace velna::editor
