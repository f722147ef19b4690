#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velna {
struct NPCRecord;
}

namespace velna::editor {

class EditorContext;
class ListView;

// Edits Record in the NPC dialogue (frmNPC). LockArea: the collision box cannot be moved.
// OthersCount: how many further NPCs are edited with this one (the caption only). -1 when
// the author accepted (Record then holds the dialogue's values), 0 when cancelled (Record
// unchanged apart from a Level of 0 raised to 1).
int16_t EditNPCRecord(EditorContext& ctx, NPCRecord& Record, int16_t LockArea, int32_t OthersCount);
// The defaults of a new NPC; the loot fields, the delegate tier and HoldDie stay.
void InitNewNPCRecord(EditorContext& ctx, NPCRecord& Record);

// The pattern list's rows. A line of a known kind becomes its row; any other line is kept
// as a verbatim row (icon 0) that gives the line back unchanged. Position is from 1; a
// position beyond the end appends. Returns the new row's position.
int32_t PatternToListView(ListView& List, const std::string& Line, int32_t Position);
// The line of the row at Position (from 1).
std::string ListItemToPatternCode(ListView& List, int32_t Position);
// Every row's line, in order.
void ListViewToPattern(ListView& List, std::vector<std::string>& Lines);

// ";" + index for each ticked row (icon 17), in list order; empty when none is ticked.
std::string TickedList(const ListView& List);

}  // namespace velna::editor
