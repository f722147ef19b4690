#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;

// The area-fill tool on the rectangle just dragged: fills it with the palette's chip or chip
// block (Shift 0), clears the current layer (Ctrl) or the whole tiles (Alt); on the road/wall
// view it draws the rectangle's border (Shift: all of it).
void FillArea(EditorContext& ctx, int16_t Shift);

}  // namespace velna::editor
