#pragma once
#include <string_view>

namespace velna::editor {

class EditorContext;

// Reads mapchips.inf into MapChipCount and the four tables, sized to the palette's tiles.
// A missing file gives no information; a refused one too, and it is then left alone at exit.
void LoadMapChipInfo(EditorContext& ctx);
// Writes the tables (as many entries as the palette has tiles; none when never allocated).
// False when the file could not be written (the old one stays).
bool SaveMapChipInfo(EditorContext& ctx);
// Switches the palette and the map view to the sheet FileName names (".BMP" kept up to its
// dot, then "bmp"; "mapchips.bmp" for a name without it) when it is not the sheet in use,
// or always with Force. A sheet that is missing or unreadable gets a box and the sheet in
// use stays; false then.
bool PrepareMapChipBitmap(EditorContext& ctx, std::string_view FileName, bool Force);

}  // namespace velna::editor
