#pragma once

namespace velna::editor {

class EditorContext;

// The Paste command: in location mode the copied location at the location cursor; outside
// area-select mode on the NPC tab the clipboard NPC becomes current; in area-select mode the
// copied area floats near the view's top-left corner. Refused with a beep, changing nothing:
// an area paste while an area floats, a location paste onto a cell that has a location.
void mnuPaste_Click(EditorContext& ctx);
// Shows AreaBuffer as the map view's cursor block at its selection (its NPCs only while the
// NPC tab is current).
void PasteAreaBuffer(EditorContext& ctx);
// Puts the floating area down where it stands (kept wholly on the map) and records the drop
// for undo. Does nothing when no area floats.
void MoveArea(EditorContext& ctx);

}  // namespace velna::editor
