#pragma once
#include <cstdint>
#include <string_view>

namespace velna::editor {

class EditorContext;

// The index of the loaded character sheet of that file name (letter case aside); a name
// that is not loaded gets a box and image 0.
int16_t GetCharImageIndex(EditorContext& ctx, std::string_view FileName);
// The character image picker: the chosen image's index, -1 (and Cancelled) when none.
int32_t ChooseCharImage(EditorContext& ctx, std::string_view Caption, bool SelectMode, bool& Cancelled);
// True when the text is no 16-bit integer (the SET core's reading).
bool IsNotIntegerText(std::string_view Text);

}  // namespace velna::editor
