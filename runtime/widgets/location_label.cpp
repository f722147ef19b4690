// The location label: the map title over the field, as map entry and LOCATIONLABEL set it
// (MapEntryState::LocationLabel) and the frame picture's drawing shows it.
#include "runtime/widgets/location_label.h"

#include "gamedata/settings/location_label_place.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

int32_t LayOutLocationLabel(RuntimeContext& ctx) {
  const LocationLabelState& state = ctx.Entry.LocationLabel;
  WidgetState& w = ctx.Widgets;
  w.LocationLabelFont = ctx.Resources.WindowFont;
  w.LocationLabelCaption = state.Caption;
  // A title longer than the frame drawn for it is cut there; the caption itself stays whole.
  const std::string shown = FitLocationTitle(ctx.Game.GameInfo.Components[1], state.Caption, [&](std::string_view text) {
    return static_cast<int32_t>(ctx.DirectDraw.Fonts().MeasureText(w.LocationLabelFont, text).cx);
  });
  // Laid out in the font it was given, whatever the window's font is when it is built again.
  w.LocationLabel.InitializeLabel(ctx, shown, &w.LocationLabelFont, state.X, state.Y,
                                  ctx.Screen.BackBuffer.get(), 0, ctx.Engine.ColorKey,
                                  static_cast<uint32_t>(state.ForeColor), static_cast<uint32_t>(state.BackGroundColor),
                                  false, nullptr, 0, 0, ctx.Run.PaletteFile, false);
  w.LocationLabel.Visible(false);
  return w.LocationLabel.Width();
}

void RefreshLocationLabel(RuntimeContext& ctx) {
  const LocationLabelState& state = ctx.Entry.LocationLabel;
  WidgetState& w = ctx.Widgets;
  if (!state.Visible) return;
  // A title set without laying it out (a loaded game) is laid out here.
  if (state.Caption != w.LocationLabelCaption || !(state.Font == w.LocationLabelFont)) {
    const gfx::FontSpec window = ctx.Resources.WindowFont;
    ctx.Resources.WindowFont = state.Font;
    LayOutLocationLabel(ctx);
    ctx.Resources.WindowFont = window;
  }
  clsTarvexLabel& label = w.LocationLabel;
  label.X(state.X);
  label.Y(state.Y);
  label.Visible(true);
  label.Refresh();
}

}  // namespace velna::runtime
