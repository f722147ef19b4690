#pragma once

namespace velna::editor {

class EditorContext;
class frmMain;

// The map canvas's scroll bars keep the navigator in step (unless the view skips scrolling
// or the navigator is hidden) and hand the focus back to the pictures; the jump buttons show
// an edge or the far corner and always redraw.
void hsTiles_Scroll(EditorContext& ctx);
void vsTiles_Scroll(EditorContext& ctx);
void cmdWidth_Home_Click(EditorContext& ctx);
void cmdWidth_End_Click(EditorContext& ctx);
void cmdHeight_Home_Click(EditorContext& ctx);
void cmdHeight_End_Click(EditorContext& ctx);
void cmdEnd_Click(EditorContext& ctx);
// Binds the handlers above to the main window's bars and buttons.
void BindMapScrolling(EditorContext& ctx, frmMain& main);

}  // namespace velna::editor
