#pragma once
#include "tools/demo/canvas.h"

namespace velna::demo {

// The game folder's single pictures besides the tile sheets and the items' (item_art.h).
// Sizes follow the layouts the runtime cuts them by; the pictures themselves are the demo's own.
Canvas MakeFaces();         // faces.bmp: 64 x 64 portraits, 8 a row (demo_faces.h)
Canvas MakeFaceSkin();      // faceskin.bmp: 7 expressions of 64 x 64 side by side
Canvas MakeSkillImages();   // skillimg.bmp: lines of 16 frames of 64 x 64
Canvas MakeInterface();     // intrface.bmp: the map view's marks
Canvas MakeShadeSheet();    // radius.bmp: one 192 x 160 block of night shades
Canvas MakeCursors();       // cursor.bmp: 32 x 32 cursors side by side
Canvas MakeMask();          // mask.bmp: stippled backing boxes
namespace status_sheet {
inline constexpr int32_t kWidth = 420;  // the mark bars are cut from x 391, 29 wide
}
Canvas MakeStatusSheet();   // status.bmp: gauge frames and fills, cursors, marks

// Skins (folder "skins").
// selction.bmp: nine-part frame. The runtime writes flush with its 20-pixel border, so the
// border's ink keeps kSelectionInk pixels from the edge.
inline constexpr int32_t kSelectionBorder = 20, kSelectionInk = 10;
Canvas MakeSelectionSkin();
// Panels and windows: a double frame kPanelFrame pixels deep at the edges.
inline constexpr int32_t kPanelFrame = 4;
Canvas MakePanelSkin(int32_t width, int32_t height, uint8_t tone);
Canvas MakeMainSkin();       // main.bmp: the 640 x 480 frame over the map, opaque round it
// The plaque behind the location label on main.bmp, in pixels from the left: centred on the
// default label, ending short of a side window docked on the right.
struct LabelPlaque {
  int32_t Left, Width;
};
LabelPlaque MainSkinLabelPlaque();

}  // namespace velna::demo
