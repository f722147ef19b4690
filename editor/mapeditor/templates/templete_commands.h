#pragma once
#include <string_view>

namespace velna::editor {

class EditorContext;

// The template toolbar's commands by button key: "tbrNew" (save the current template as a
// new file in the selected folder), "tbrRefresh", "tbrNewFolder", "tbrDelete", "tbrCurrent"
// (the current template's properties) and "tbrAttr" (name, description and author of the
// selected template file).
void TempleteToolbar_ButtonClick(EditorContext& ctx, std::string_view Key);

}  // namespace velna::editor
