#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;

// What a left press or drag does in a map cell with the current tool: the brush stamps
// (Shift 0), erases the current layer (Ctrl) or the whole tile (Alt); the flood bucket fills
// a floor or ceiling region; the area fill waits for the release (FillArea).
void StampMapChip(EditorContext& ctx, int16_t Shift);
// A right press on a tile: takes the chip of the next non-empty layer there (PickCycle) as the
// palette's chip and, unless Shift alone is held, edits that chip's own layer.
void PickMapChip(EditorContext& ctx, int16_t Shift);

}  // namespace velna::editor
