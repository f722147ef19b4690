#pragma once

namespace velna::editor {

class EditorContext;
struct AreaRecord;

// The one undo/redo command (the Edit menu item and both toolbar buttons): plays UndoRecord
// and arms the redo, or plays RedoRecord and arms the undo, by the record's kind.
void mnuUnDo_Click(EditorContext& ctx);

// Writes a captured rectangle back at its X, Y: tile layers and road/wall cells, the
// locations when asked, the NPCs it carries. Unless KeepRedoList, RedoRecord's NPCNumbers
// then names the NPCs added (highest first). A rectangle not wholly on the map writes nothing.
void ApplyUndoRecord(EditorContext& ctx, const AreaRecord& Record, bool WithLocations, bool KeepRedoList);

}  // namespace velna::editor
