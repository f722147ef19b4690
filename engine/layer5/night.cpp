#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"

namespace velna {

void clsLayer5::ApplyCharacterLight(const clsCharacters& Character) {
  // The light's centre cell in the drawn area; integer division truncates toward zero.
  // In 64 bits: a character can stand anywhere in the 32-bit range; a quarter of it fits.
  const auto cx = static_cast<int32_t>((Character.WidthArea() / 2 + int64_t{Character.X()}) / 4 - DrawX_);
  const auto cy = static_cast<int32_t>((Character.HeightArea() / 2 + int64_t{Character.Y()}) / 4 - DrawY_);
  LightMap_.ApplyLight(cx, cy, Character.Radius());
}

void clsLayer5::RefreshNight() {
  if (!RadiusSurface_) return;
  clsDirectDraw& surface = GetVisibleSurface();
  const int32_t block_x = RadiusIndex_ * 192;
  for (int32_t y = 0; y < LightMap_.Height(); ++y) {
    for (int32_t x = 0; x < LightMap_.Width(); ++x) {
      int32_t column = 0, row = 0;
      if (!LightMap::PieceOf(LightMap_.At(x, y), column, row)) continue;
      surface.BLTFast(*RadiusSurface_, x * 32, y * 32, 32, 32, block_x + column * 32, row * 32, true);
    }
  }
}

}  // namespace velna
