#pragma once
#include <cstdint>
#include <string_view>

namespace velna::editor {

class EditorContext;

// Lets the author pick a cell of a picture sheet, the prompt as the picker's caption: the
// cell's number (from 1), or -1 when the author cancelled.
int32_t PickFace(EditorContext& ctx, std::string_view Prompt);
int32_t PickItemImage(EditorContext& ctx, std::string_view Prompt);
int32_t PickItemIcon(EditorContext& ctx, std::string_view Prompt);
int32_t PickSkillImage(EditorContext& ctx, std::string_view Prompt);

}  // namespace velna::editor
