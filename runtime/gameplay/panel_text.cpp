/*
 * Draws and measures panel texts in the style of a screen component and works out gauge lengths.
 * The drawing functions all end in DrawTextAt, which sets the font through UseComponentFont before
 * it draws. That font is shared in ctx.Resources.WindowFont, so measuring uses whichever
 * component's font was set last; set the right one first.
 */
#include "runtime/gameplay/panel_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/helpers/apply_font_style.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

// Only 1 counts as visible; any other value hides the component.
bool ComponentVisible(const ScreenComponentRecord& c) { return c.Visible == 1; }

void UseComponentFont(RuntimeContext& ctx, clsDirectDraw& S, const ScreenComponentRecord& c) {
  ApplyFontStyle(ctx.Resources.WindowFont, c);
  S.SettingFont(ctx.Resources.WindowFont);
}

void DrawTextAt(RuntimeContext& ctx, clsDirectDraw& S, const ScreenComponentRecord& c, int32_t X, int32_t Y,
                std::string_view Text, uint32_t Colour) {
  UseComponentFont(ctx, S, c);
  S.SettingFontTransparent(true);
  S.SettingForeColor(Colour);
  S.DrawText(X, Y, Text);
}

void DrawComponentText(RuntimeContext& ctx, clsDirectDraw& S, const ScreenComponentRecord& c, std::string_view Text,
                       uint32_t Colour) {
  if (!ComponentVisible(c)) return;
  DrawTextAt(ctx, S, c, c.X, c.Y, Text, Colour);
}

void DrawShadowedText(RuntimeContext& ctx, clsDirectDraw& S, const ScreenComponentRecord& c, std::string_view Text) {
  if (!ComponentVisible(c)) return;
  // The offset copy goes first so that the main text covers it.
  DrawTextAt(ctx, S, c, c.X + 1, c.Y + 1, Text, static_cast<uint32_t>(c.ForeColor));
  DrawTextAt(ctx, S, c, c.X, c.Y, Text, static_cast<uint32_t>(c.BackColor));
}

int32_t TextWidth(RuntimeContext& ctx, std::string_view Text) {
  return ctx.DirectDraw.Fonts().MeasureText(ctx.Resources.WindowFont, Text).cx;
}

int32_t TextHeight(RuntimeContext& ctx, std::string_view Text) {
  return ctx.DirectDraw.Fonts().MeasureText(ctx.Resources.WindowFont, Text).cy;
}

int32_t GaugeLength(int32_t Full, int64_t Max, int64_t Value) {
  if (Max <= 0) return 0;
  if (Max == Value) return Full;
  // With Full 100, Max 30 and Value 10 this is 100 - 3.33 * 20, rounded to 33. A Value above Max
  // or below 0 would leave the gauge, hence the clamp.
  const double length =
      std::nearbyint(Full - static_cast<double>(Full) / static_cast<double>(Max) * static_cast<double>(Max - Value));
  return static_cast<int32_t>(std::clamp(length, 0.0, static_cast<double>(Full)));
}

}  // namespace velna::runtime
