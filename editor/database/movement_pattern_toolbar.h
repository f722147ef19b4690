#pragma once

namespace velna::editor {

class EditorContext;
class frmNPC;
class ToolbarButton;

// The NPC dialogue's movement-pattern toolbar: the view, step, rest and next-image buttons
// insert their line after the current row (at the top without one), "tbrGoThere" a move to
// a place picked on the map, "tbrDelete" removes the current row, "tbrLoad" and "tbrSave"
// read and write a .ptn file of the game's datas folder. A file that is not a whole pattern
// leaves the list as it was. The toolbar's state follows (RefreshPatternToolbar).
void PatternToolbar_ButtonClick(EditorContext& ctx, frmNPC& Form, ToolbarButton& Button);

}  // namespace velna::editor
