#pragma once
#include <cstdint>

#include "editor/distribution/screen_layout.h"

namespace velna {
class clsDirectDraw;
class clsLayer5;
}  // namespace velna

namespace velna::editor {

// The pixel a group's origin plus an offset lands on: halves go to the even neighbour.
int32_t PreviewPixel(float Origin, int32_t Offset);

// One 64 x 64 face cell (1 .. the sheet's cells) with its top left at (X, Y). An empty sheet
// or a cell outside it draws no face.
void DrawPreviewFace(clsDirectDraw& Dest, clsLayer5& Faces, int32_t Index, int32_t X, int32_t Y, bool Transparent);

// The 16 x 16 icon at (SrcX, 0) of the item icon sheet, keyed, with its top left at (X, Y).
void DrawPreviewIcon(clsDirectDraw& Dest, clsLayer5& Icons, int32_t SrcX, int32_t X, int32_t Y);

// The item image sheet's first cell, 64 x 64, opaque.
void DrawPreviewItemImage(clsDirectDraw& Dest, clsLayer5& Images, int32_t X, int32_t Y);

// The Vital (entry 33) and Mana (entry 34) gauges of the character window, each when its
// Visible is 1: the 80 x 8 frame from (0, 0) of the status picture at the entry's place, and
// the 76 x 6 bar from (80, 2) or (236, 2) two pixels right of and below it, both keyed.
void DrawPreviewGauges(clsDirectDraw& Dest, const clsDirectDraw& Status, const ScreenComponentTable& Entries,
                       float OriginX, float OriginY);

}  // namespace velna::editor
