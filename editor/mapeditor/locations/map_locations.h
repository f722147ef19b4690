#pragma once

namespace velna::editor {

class EditorContext;

// Location mode on or off: the map view marks the location cells and only locations can be
// edited; leaving it puts back the view and the undo commands as they were.
void mnuLocationMode_Click(EditorContext& ctx);
// Creates or edits the location of the view's selected road/wall cell in the location
// dialogue. Outside location mode the item disables itself.
void mnuEditLocation_Click(EditorContext& ctx);

}  // namespace velna::editor
