#pragma once

namespace velna::editor {

class EditorContext;

// The main window's command reference: the command browser, then the chosen command's or
// function's help page in the viewer.
void mnuTriggers_Click(EditorContext& ctx);

}  // namespace velna::editor
