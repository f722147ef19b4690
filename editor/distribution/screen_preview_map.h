#pragma once
#include <cstdint>

#include "records/screen_component_record.h"

namespace velna {
class clsDirectDraw;
class clsLayer5;
}  // namespace velna

namespace velna::editor {

// The main screen shows the field as large as the game does: a map canvas narrower than
// 640 or lower than 480 pixels cannot fill it.
bool MapCanvasFitsPreview(int32_t CanvasWidth, int32_t CanvasHeight);

// Draws the open map behind the main screen: the surface filled with the colour key, then
// the middle of the map view (a canvas of CanvasWidth x CanvasHeight pixels) in the field's
// rectangle (entry 2), opaque, without the view's pointer cursor. The view is refreshed for
// it, which redraws the main window's canvas too.
void DrawPreviewMapView(clsDirectDraw& Dest, clsLayer5& Map, int32_t CanvasWidth, int32_t CanvasHeight,
                        const ScreenComponentRecord& Field, uint32_t ColorKey);

}  // namespace velna::editor
