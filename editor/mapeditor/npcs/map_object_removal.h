#pragma once
#include <cstdint>
#include <vector>

namespace velna::editor {

class EditorContext;

// Removes the listed characters (NPC index + 1) and their NPCs; the others keep their order
// and take their new numbers.
void RemoveMapCharacters(EditorContext& ctx, const std::vector<int16_t>& List);
// True when no element of List plus Offset equals Value.
bool IsNotInOffsetList(const std::vector<int16_t>& List, int16_t Value, int16_t Offset);
// Removes location Index; the later ones move up and their cells are tagged anew.
void RemoveLocation(EditorContext& ctx, int32_t Index);

}  // namespace velna::editor
