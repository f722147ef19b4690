/*
 * Copies fixed-size pieces of picture sheets (faces, icons, item images, gauges) onto a preview
 * surface, and supplies the rounding that turns a fractional origin into a pixel. The gauges round
 * their own position from the origin, while the other drawing functions take finished pixel
 * coordinates.
 */
#include "editor/distribution/screen_preview_pictures.h"

#include <cmath>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

namespace {

constexpr int32_t kFace = 64;
constexpr int32_t kIcon = 16;
constexpr int32_t kGaugeWidth = 80;
constexpr int32_t kGaugeHeight = 8;
constexpr int32_t kBarWidth = 76;
constexpr int32_t kPreviewBarHeight = 6;
constexpr int32_t kVitalBarX = 80;
constexpr int32_t kManaBarX = 236;
constexpr int32_t kBarY = 2;

}  // namespace

// Offset is added before rounding, so a half origin can shift neighbours differently: 10.5 + 2
// gives 12, 10.5 + 3 gives 14.
int32_t PreviewPixel(float Origin, int32_t Offset) {
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(Origin) + Offset));
}

void DrawPreviewFace(clsDirectDraw& Dest, clsLayer5& Faces, int32_t Index, int32_t X, int32_t Y, bool Transparent) {
  if (Index < 1 || Index > Faces.TilesNumber()) return;
  // Narrowed only after the range check; done earlier, an index such as 65537 could wrap to cell 1
  // and pass.
  const auto cell = static_cast<int16_t>(Index);
  Dest.BLTFast(Faces.GetTileImageSurface(), X, Y, kFace, kFace, Faces.GetTileImageX(cell), Faces.GetTileImageY(cell),
               Transparent);
}

void DrawPreviewIcon(clsDirectDraw& Dest, clsLayer5& Icons, int32_t SrcX, int32_t X, int32_t Y) {
  Dest.BLTFast(Icons.GetTileImageSurface(), X, Y, kIcon, kIcon, SrcX, 0, true);
}

void DrawPreviewItemImage(clsDirectDraw& Dest, clsLayer5& Images, int32_t X, int32_t Y) {
  Dest.BLTFast(Images.GetTileImageSurface(), X, Y, kFace, kFace, 0, 0, false);
}

void DrawPreviewGauges(clsDirectDraw& Dest, const clsDirectDraw& Status, const ScreenComponentTable& Entries,
                       float OriginX, float OriginY) {
  const struct {
    size_t entry;
    int32_t bar_x;
  } gauges[] = {{33, kVitalBarX}, {34, kManaBarX}};
  for (const auto& g : gauges) {
    const ScreenComponentRecord& c = Entries[g.entry];
    // Any value but 1 hides the gauge, other nonzero ones included.
    if (c.Visible != 1) continue;
    const int32_t x = PreviewPixel(OriginX, c.X);
    const int32_t y = PreviewPixel(OriginY, c.Y);
    Dest.BLTFast(Status, x, y, kGaugeWidth, kGaugeHeight, 0, 0, true);
    Dest.BLTFast(Status, x + 2, y + 2, kBarWidth, kPreviewBarHeight, g.bar_x, kBarY, true);
  }
}

}  // namespace velna::editor
