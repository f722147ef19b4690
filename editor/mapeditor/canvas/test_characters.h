#pragma once
#include <cstdint>

namespace velna::editor {

class EditorContext;

// Where the test character is put: the middle of the visible part (ViewW × ViewH pixels
// from the view's origin PrintX, PrintY), shifted left by its crash X and down by half its
// crash Y, in fine cells; then kept where it may stand on a map of MapW × MapH tiles with
// its body of BodyW × BodyH fine cells.
struct DummySpot {
  int32_t X;
  int32_t Y;
};
DummySpot PlaceDummy(int32_t ViewW, int32_t ViewH, int32_t PrintX, int32_t PrintY, int32_t CrashX, int32_t CrashY,
                     int32_t BodyW, int32_t BodyH, int32_t MapW, int32_t MapH);

// The dummy-character mode: on shows the test character in the middle of the view and runs
// the walk test; off hides it.
void mnuDummyChar_Click(EditorContext& ctx);
// Instant casting: every NPC moves each frame while on; off puts every NPC back as stored.
void mnuInstantCasting_Click(EditorContext& ctx);
// The test character ignores road/wall cells while checked.
void mnuIgnore_Click(EditorContext& ctx);
// Moves a shown test character back onto the map (after the map shrank).
void ClampDummyOntoMap(EditorContext& ctx);

}  // namespace velna::editor
