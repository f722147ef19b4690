#pragma once

namespace velna::editor {

class EditorContext;

// Applies the layer list's selected row (a separator row is refused with a notice and a
// beep).
void cmbCurrentLayer_Click(EditorContext& ctx);
void mnuLayer1_Click(EditorContext& ctx);
void mnuLayer2Flat_Click(EditorContext& ctx);
void mnuLayer2a_Click(EditorContext& ctx);
void mnuLayer2b_Click(EditorContext& ctx);
void mnuLayer3_Click(EditorContext& ctx);
void mnuLayer5_Click(EditorContext& ctx);
void mnuLayer5_2_Click(EditorContext& ctx);

}  // namespace velna::editor
