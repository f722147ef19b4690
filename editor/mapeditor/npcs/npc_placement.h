#pragma once
#include <cstdint>
#include <string_view>

namespace velna {
struct NPCRecord;
}

namespace velna::editor {

class EditorContext;
class ListView;

// Placing the current NPC template on the map and selecting placed NPCs (the NPC tab).

// Places CurrentNPC with its stand area at the view's character cursor (Shift is not used).
void PutNPC(EditorContext& ctx, int16_t Shift = 0);
// Appends Record to the map's NPCs at fine cell (X, Y) with its character.
void AddNPCToMap(EditorContext& ctx, int32_t X, int32_t Y, const NPCRecord& Record);
// The tab changed: shows or hides the character layer and the placed NPCs.
void EnterNPCArrangeMode(EditorContext& ctx);
// The current-NPC panel from CurrentNPC and the tree's selected node.
void ActivateCurrentNPC(EditorContext& ctx);
void picDummyNPC_Paint(EditorContext& ctx);

// The selection: SelectedNPCs holds Characters indexes; {-1} is empty, -999 a removed slot.
int16_t FindSelectedNPC(const EditorContext& ctx, int16_t Index);
void ToggleNPCSelection(EditorContext& ctx, int16_t Index, bool Deselect);
void ClearNPCSelection(EditorContext& ctx);
// Whether nothing is selected (slot 0 holds -1 or -999).
bool NoNPCSelected(const EditorContext& ctx);
// A click on the map in the NPC tab: Shift alone adds to the selection.
void SelectNPCAtCursor(EditorContext& ctx, int16_t Shift);
// Selects every placed NPC named as the one selected.
void mnuWholeDel_Click(EditorContext& ctx);

// The row of List whose whole text is Text (Item set to its index, 0 when none).
bool FindListItem(std::string_view Text, ListView& List, int32_t& Item);
// The map view's drawing hook: the editor has nothing to draw there.
void RefreshDebugHook(EditorContext& ctx);

}  // namespace velna::editor
