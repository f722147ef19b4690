#pragma once
#include <cstdint>
#include <string_view>

namespace velna::editor {

class EditorContext;
class EditorState;

// The side of one map chip in pixels: the palette and the map view cut their sheet by it.
inline constexpr int32_t kMapChipSide = 32;

// Loads mapchips.bmp into the palette's sheet at the start. One that is there but does not
// load as a picture, or loads without one whole chip, gets a box naming it (a missing or
// unreadable one ends the start in the loader's box), and the palette starts empty.
void LoadStartMapChipSheet(EditorContext& ctx);
// Reads mapchips.inf into MapChipCount and the four tables, sized to the palette's tiles
// (as read when the start's sheet failed). A missing file gives no information; a refused
// one too.
void LoadMapChipInfo(EditorContext& ctx);
// Whether the end writes mapchips.inf: not when it is there unread, nor when the start's
// sheet failed; the file then stays as it is.
bool EndWritesMapChipInfo(const EditorState& s);
// Writes the tables (as many entries as the palette has tiles; none when never allocated),
// unless the end leaves the file. False when the file could not be written (the old one stays).
bool SaveMapChipInfo(EditorContext& ctx);
// The box for a change kept in 맵 칩 속성 that the end will not write: which file was not
// read and what becomes of the change. Nothing when the end writes it.
void TellChipChangeNotWritten(EditorContext& ctx);
// Switches the palette and the map view to the sheet FileName names (".BMP" kept up to its
// dot, then "bmp"; "mapchips.bmp" for a name without it) when it is not the sheet in use,
// or always with Force. A sheet that is missing or unreadable, or holds no whole chip, gets a
// box and the sheet in use stays; false then.
bool PrepareMapChipBitmap(EditorContext& ctx, std::string_view FileName, bool Force);

}  // namespace velna::editor
