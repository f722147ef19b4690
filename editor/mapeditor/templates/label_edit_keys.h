#pragma once

namespace velna::editor {

class EditorContext;

// A tree label may be being edited: the main window's shortcut keys (its Form_KeyDown and
// the menu items' own shortcuts) are off meanwhile, so the keys type into the label.
void SetLabelEditActive(EditorContext& ctx, bool active);
// Ends a label edit under way in either tree as Enter would: what was typed is taken.
void EndLabelEdit(EditorContext& ctx);

}  // namespace velna::editor
