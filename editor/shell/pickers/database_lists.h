#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::editor {

class EditorContext;

// Fresh working copies of the skills or items, the list window filled and shown modally in
// its mode; the window's final Tag is the answer (the chosen name, "" from an empty skill
// list, "CANCELED" from a cancelled skill list, "999" from a cancelled item pick). A list
// window already on screen is not opened again: the call answers the cancel at once.
std::string FillSkillPickerList(EditorContext& ctx, std::string_view Caption, bool PickOne, bool PickSeveral,
                                bool& Cancelled);
std::string FillItemPickerList(EditorContext& ctx, std::string_view Caption, bool PickOne);

// One list row (from 1) from the working copy's record Index: icon and columns.
void SetSkillListRow(EditorContext& ctx, int32_t Row, int32_t Index);
void SetItemListRow(EditorContext& ctx, int32_t Row, int32_t Index);

}  // namespace velna::editor
