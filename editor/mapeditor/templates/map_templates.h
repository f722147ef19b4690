#pragma once
#include <cstdint>
#include <string>

namespace velna::sys {
struct LocalDateTime;
}

namespace velna::editor {

class EditorContext;

// "YYYY년 MM월 DD일 오전|오후 HH시 MM분 SS초" on the 12-hour clock.
std::string TempleteDateText(const sys::LocalDateTime& t);
// The template panel's scrolling line for an author and a name.
std::string TempleteInfoText(const std::string& Author, const std::string& Name);

// Makes CurrentTemplete from the region of the last drag on the map (the cursor on its
// bottom-right cell). Cells off the map are taken as empty.
void MakeMapTemplete(EditorContext& ctx);
// Stamps CurrentTemplete with its top-left at the map cursor, recording one undo step.
// Shift is 1 when the Shift key alone is held. Refused (notice and beep) in the road/wall
// view and where it would not lie wholly on the map.
void DrawTemplete(EditorContext& ctx, int16_t Shift = 0);
// The template panel: author and name, and the tree's selected node.
void ShowTempleteInfo(EditorContext& ctx);

}  // namespace velna::editor
