#include "engine/directdraw/cls_direct_draw.h"
#include "platform/gfx/draw.h"

namespace velna {

const gfx::PaletteEntries& clsDirectDraw::MatchPalette() const {
  // The device context of an 8-bit surface matches against the surface's palette, or
  // against what the display shows when it has none.
  if (Surface_ && Surface_->GetPalette()) return Surface_->GetPalette()->Entries();
  if (DirectDraw_) return DirectDraw_->DisplayPalette()->Entries();
  static const gfx::PaletteEntries fallback = gfx::DefaultPaletteEntries();
  return fallback;
}

uint32_t clsDirectDraw::RgbToRaw(uint32_t rgb) const {
  return gfx::RgbToRaw(Surface_ ? Surface_->Format() : gfx::PixelFormat::Rgb32, MatchPalette(), rgb);
}

uint32_t clsDirectDraw::GetMatchColor(uint32_t lColor, bool /*WithoutLock*/) {
  if (!Surface_) return 0;
  gfx::Surface& s = *Surface_;
  // Paint pixel (0, 0) with the colour as the device context would, read the raw value
  // back, and put the pixel's own raw value back (an 8-bit palette may hold one colour
  // twice, and only the raw value keeps a colour-key pixel a key pixel).
  const uint32_t before = s.GetPixel(0, 0);
  s.SetPixel(0, 0, RgbToRaw(lColor));
  const uint32_t result = s.GetPixel(0, 0);
  s.SetPixel(0, 0, before);
  return result;
}

void clsDirectDraw::DrawText(int32_t X, int32_t Y, std::string_view Text) {
  if (!Surface_ || !DirectDraw_) return;
  gfx::Surface* window = WindowSurface();
  if (!window) ApplyWindowOffset(X, Y);
  DirectDraw_->Fonts().DrawText(window ? *window : *Surface_, X, Y, Text, Font_, RgbToRaw(ForeColor_),
                                RgbToRaw(FontBackColor_), FontTransparent_);
  if (window) WindowDrawn();
}

void clsDirectDraw::DrawBox(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (!Surface_) return;
  gfx::Surface* window = WindowSurface();
  if (!window) {
    ApplyWindowOffset(X1, Y1);
    ApplyWindowOffset(X2, Y2);
  }
  gfx::DrawBox(window ? *window : *Surface_, X1, Y1, X2, Y2, RgbToRaw(ForeColor_), DrawWidth_);
  if (window) WindowDrawn();
}

void clsDirectDraw::DrawLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  if (!Surface_) return;
  gfx::DrawLine(*Surface_, X1, Y1, X2, Y2, RgbToRaw(ForeColor_), DrawWidth_);
}

}  // namespace velna
