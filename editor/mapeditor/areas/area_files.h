#pragma once
#include <cstdint>
#include <string>

namespace velna::editor {

class EditorContext;

// Where a loaded or pasted area of W × H tiles floats: two tiles in from the view's top-left
// tile (DrawX, DrawY), moved back from the far edges, and then kept wholly on the map.
struct AreaPlacement {
  int32_t X;
  int32_t Y;
};
AreaPlacement PlaceFloatingArea(int32_t DrawX, int32_t DrawY, int32_t W, int32_t H, int32_t MapWidth,
                                int32_t MapHeight);

// Reads an area file and makes it the floating area. A file that is not an area file, or is
// damaged, gets the wrong-file box; an area larger than the map gets its box; either way the
// floating area, the mode and the view stay as they were. Refused while an area floats.
void LoadAreaFile(EditorContext& ctx, const std::string& FilePath);
// The Edit menu's area-file items: write the floating area to datas\*.ara, or load one.
void mnuSaveArea_Click(EditorContext& ctx);
void mnuLoadArea_Click(EditorContext& ctx);

}  // namespace velna::editor
