#include "editor/distribution/screen_preview_map.h"

#include <cmath>
#include <cstdlib>

#include "editor/distribution/screen_layout.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

namespace {

// (canvas - field) / 2 + clip, with fractions, to the even neighbour on a half.
int32_t Centred(int32_t canvas, int32_t field, int32_t clip) {
  return static_cast<int32_t>(std::nearbyint((canvas - field) / 2.0 + clip));
}

}  // namespace

bool MapCanvasFitsPreview(int32_t CanvasWidth, int32_t CanvasHeight) {
  return CanvasWidth >= kScreenWidth && CanvasHeight >= kScreenHeight;
}

void DrawPreviewMapView(clsDirectDraw& Dest, clsLayer5& Map, int32_t CanvasWidth, int32_t CanvasHeight,
                        const ScreenComponentRecord& Field, uint32_t ColorKey) {
  Dest.BltColorFill(0, 0, kScreenWidth, kScreenHeight, ColorKey);
  const int32_t w = std::abs(static_cast<int32_t>(Field.Width));
  const int32_t h = std::abs(static_cast<int32_t>(Field.Height));
  // The pointer's cursor is no part of the game's screen; the view gets back the one it had.
  const bool cursor = Map.VisibleOnCursor();
  Map.VisibleOnCursor(false);
  Map.Refresh(false);
  // A sized blit of width and height 0 would copy the whole view.
  if (w > 0 && h > 0)
    Dest.BLTFast(Map.GetVisibleSurface(), Field.X, Field.Y, w, h, Centred(CanvasWidth, w, Map.ClipToScreenX()),
                 Centred(CanvasHeight, h, Map.ClipToScreenY()), false);
  Map.VisibleOnCursor(cursor);
}

}  // namespace velna::editor
