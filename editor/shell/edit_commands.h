#pragma once

namespace velna::editor {

class EditorContext;

// Names Cut, Copy, Paste and Delete (and the area-file items) after what they would act on
// in the current mode and selection, enables them accordingly and mirrors them on the main
// toolbar's buttons.
void UpdateEditCommands(EditorContext& ctx);
// The caption and enabled state of the edit-selected-NPCs item.
void UpdateNPCMenuCaptions(EditorContext& ctx);

}  // namespace velna::editor
