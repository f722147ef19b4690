#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;

// The largest side of a map, in tiles.
inline constexpr int32_t kMaxMapSide = 1023;

// The map attributes dialogue on the open map; accepted values are applied, a new size
// resizes the map (a smaller one after a warning).
void mnuMapAttribute_Click(EditorContext& ctx);
// Gives the open map the new size: growing keeps everything; shrinking drops the NPCs and
// locations that no longer fit and cuts the layers. The caller has asked already. False
// (after a box) for a size outside 1 .. 1023, and nothing changes.
bool ResizeMap(EditorContext& ctx, int32_t Width, int32_t Height);

}  // namespace velna::editor
