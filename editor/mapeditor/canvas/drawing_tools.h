#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;
class ToolbarButton;

// The palette toolbar: the three tools, the map-chip attributes and the bookmarks.
void MapChipToolbar_ButtonClick(EditorContext& ctx, ToolbarButton& Button);
void mnuBrush_Click(EditorContext& ctx);
void mnuRanger_Click(EditorContext& ctx);
void mnuFloodBucket_Click(EditorContext& ctx);
// As the bookmark submenu opens: its items show the stored cells.
void mnuBookMark_Click(EditorContext& ctx);
// Stores the palette's selected cell in bookmark Index (0 .. 4).
void mnuBookmarkGo_Click(EditorContext& ctx, int16_t Index);

}  // namespace velna::editor
