#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;

// The main window's activation: the one-time notice, the scrolling controls, the navigator
// brought back, and until a map has been open at an activation the commands enabled by
// MapOpen, the last map reopened and the tip of the day offered once.
void frmMain_Form_Activate(EditorContext& ctx);
// The tip window over the main window; its shortcut runs the tip's command once it closes.
void ShowTipDialogue(EditorContext& ctx);
// The menu command a tip's shortcut names (1 .. 18); any other number runs nothing.
void RunTipLinkCommand(EditorContext& ctx, uint8_t LinkCommand);

}  // namespace velna::editor
