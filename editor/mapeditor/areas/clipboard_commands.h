#pragma once

namespace velna::editor {

class EditorContext;

// Copy, Cut and Delete act on the location of the selected road/wall cell in location mode,
// on the floating area in area-select mode, or on the selected NPCs on the character tab.
// Each checks that there is something to act on and otherwise does nothing.
void mnuCopy_Click(EditorContext& ctx);
void mnuCut_Click(EditorContext& ctx);
void mnuDelete_Click(EditorContext& ctx);

}  // namespace velna::editor
