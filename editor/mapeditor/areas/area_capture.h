#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;
struct AreaRecord;

// Fills Rec from the W × H tiles of the map view whose top-left tile is (X, Y): the five
// tile layers, the road/wall cells, the locations tagged inside (relative, half-tile cells)
// and the NPCs standing in it (relative, fine cells). The record's size is W × H; cells off
// the map read as empty. The NPC selection ends empty. NPCNumbers and the cell fields stay.
void CopyAreaToBuffer(EditorContext& ctx, AreaRecord& Rec, int32_t X, int32_t Y, int32_t W, int32_t H);

// Appends the location tagged on half-tile cell (X, Y), if any, to Rec's locations at the
// relative position (RelX, RelY).
void CopyLocationToBuffer(EditorContext& ctx, AreaRecord& Rec, int32_t X, int32_t Y, int32_t RelX, int32_t RelY);

// Empties the W × H tiles whose top-left tile is (X, Y): tile layers, road/wall cells, the
// locations tagged there and the NPCs standing there (never the test character). Only the
// part on the map is touched.
void ClearMapArea(EditorContext& ctx, int32_t X, int32_t Y, int32_t W, int32_t H);

}  // namespace velna::editor
