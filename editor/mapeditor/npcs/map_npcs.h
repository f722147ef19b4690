#pragma once
#include <cstdint>

namespace velna {
struct NPCRecord;
}

namespace velna::editor {

class EditorContext;

// Builds Characters 1 .. NPCCount from NPCs and binds them, with the test character, to
// the map view.
void SetupMapNPCs(EditorContext& ctx);
// Sets Characters(Index) up from Record at X, Y: its sheet, shown, body, crash point,
// facing, movement, pattern from its first line, no highlight. The character object stays
// the same one; Characters is grown when Index lies past its end.
void SetupNPCCharacter(EditorContext& ctx, int32_t Index, const NPCRecord& Record, int32_t X, int32_t Y);
// Edits the current NPC template in the NPC dialogue.
void cmdCurrentNPC_Click(EditorContext& ctx);
// Edits the selected NPCs of the map in the NPC dialogue: each takes the edited record,
// keeping the right and bottom edges of its body where they were.
void mnuEditNPC_Click(EditorContext& ctx);

}  // namespace velna::editor
