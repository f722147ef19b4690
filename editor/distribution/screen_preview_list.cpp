/*
 * Draws a two-row sample of a list on a preview surface in two passes: the highlight bar with both
 * icons, then the names and right-column texts. The bar pass has to run first, since its solid
 * fill would cover row 1's texts. Both passes place everything at an offset from the list's
 * corner, rounded by PreviewPixel, with rows kRow pixels apart.
 */
#include "editor/distribution/screen_preview_list.h"

#include <cstdlib>

#include "editor/distribution/screen_preview_pictures.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/helpers/apply_font_style.h"
#include "platform/gfx/font.h"

namespace velna::editor {

namespace {

constexpr int32_t kRow = 20;
constexpr int32_t kBarHeight = 19;
constexpr int32_t kNameX = 19;
constexpr int16_t kNotApplicable = -1;

// The size reaches ApplyFontStyle through the record itself, so List is written to; afterwards
// FontSize is -1, whatever it held before.
gfx::FontSpec ListFont(ScreenComponentRecord& list, int16_t points) {
  list.FontSize = points;
  gfx::FontSpec font;
  ApplyFontStyle(font, list);
  list.FontSize = kNotApplicable;
  return font;
}

}  // namespace

void DrawSampleListBar(const SampleListCanvas& Canvas, const ScreenComponentRecord& List, uint32_t BarColor) {
  auto px = [&](int32_t dx) { return PreviewPixel(Canvas.OriginX, List.X + dx); };
  auto py = [&](int32_t dy) { return PreviewPixel(Canvas.OriginY, List.Y + dy); };
  // A fill of width 0 would cover the whole surface.
  const int32_t width = std::abs(static_cast<int32_t>(List.Width));
  if (width > 0) Canvas.Dest.BltColorFill(px(0), py(kRow - 1), width, kBarHeight, BarColor);
  DrawPreviewIcon(Canvas.Dest, Canvas.Icons, 0, px(0), py(0));
  DrawPreviewIcon(Canvas.Dest, Canvas.Icons, 16, px(0), py(kRow));
}

void DrawSampleListTexts(const SampleListCanvas& Canvas, ScreenComponentRecord& List, const SampleListRows& Rows,
                         gfx::FontSystem& Fonts) {
  clsDirectDraw& dest = Canvas.Dest;
  auto px = [&](int32_t dx) { return PreviewPixel(Canvas.OriginX, List.X + dx); };
  auto py = [&](int32_t dy) { return PreviewPixel(Canvas.OriginY, List.Y + dy); };
  dest.SettingFontTransparent(true);

  dest.SettingFont(ListFont(List, 10));
  const uint32_t name_colours[] = {static_cast<uint32_t>(List.BackColor), static_cast<uint32_t>(List.ForeColor)};
  for (size_t row = 0; row < 2; ++row) {
    dest.SettingForeColor(name_colours[row]);
    dest.DrawText(px(kNameX), py(static_cast<int32_t>(row) * kRow + 2), Rows.Names[row]);
  }

  const gfx::FontSpec small = ListFont(List, 9);
  dest.SettingFont(small);
  // Both rows start where row 0's text must start to end at the list's right edge.
  const int32_t right_x = px(std::abs(static_cast<int32_t>(List.Width)) - Fonts.MeasureText(small, Rows.Right[0]).cx);
  const uint32_t right_colours[] = {static_cast<uint32_t>(List.Color3), static_cast<uint32_t>(List.Color4)};
  for (size_t row = 0; row < 2; ++row) {
    dest.SettingForeColor(right_colours[row]);
    dest.DrawText(right_x, py(static_cast<int32_t>(row) * kRow + 3), Rows.Right[row]);
  }
}

// 100 passes, 110 leaves 10 and warns; 0 does not warn.
bool SampleListHeightWarns(const ScreenComponentRecord& List) { return List.Height % kRow != 0; }

}  // namespace velna::editor
