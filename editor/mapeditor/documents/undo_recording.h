#pragma once
#include <cstdint>
#include <string>

namespace velna::editor {

class EditorContext;
class frmMain;

// The undo item's caption for a record of Kind: on the undo side (the record the next undo
// plays) or the redo side. Empty for a kind without a caption on that side.
std::string UndoCaption(uint8_t Kind, bool RedoSide);

// Takes the state that an edit is about to change (ToRedo false: the undo side, and the next
// command undoes) or has just made (ToRedo true: the redo side). Single cells: (X, Y) is the
// edited cell (a half-tile cell on the road/wall layer); kind 4 the rectangle's top-left tile
// with the view's drag size; kinds 5, 10 and 12 take 0, 0.
void RecordUndo(EditorContext& ctx, uint8_t Kind, int32_t X, int32_t Y, bool ToRedo);

// Forgets both records: the command then has nothing to undo. With disable, the undo item
// and both toolbar buttons go grey too.
void ClearUndoHistory(EditorContext& ctx, bool disable);

// The undo item and the two toolbar buttons.
void EnableUndoCommands(frmMain& main, bool menu, bool undo_button, bool redo_button);

// The Edit menu is about to open: the tools of the palette tab, and the undo item named for
// the step it will take.
void mnuEdit_Click(EditorContext& ctx);

}  // namespace velna::editor
