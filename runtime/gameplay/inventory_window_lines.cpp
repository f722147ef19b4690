// The inventory window's labels: the money line, the message line and the equipped items'
// names, laid out on the window's surface at their screen components.
#include <algorithm>
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/panel_text.h"
#include "runtime/gameplay/panels.h"

namespace velna::runtime {
namespace {

// LabelWidth 0: one line as long as its text; otherwise lines of at most that width, broken
// also at the "//" marks.
void LayOut(RuntimeContext& ctx, clsTarvexLabel& label, size_t k, const std::string& Caption, int32_t LineSpace,
            int32_t LabelWidth = 0) {
  const ScreenComponentRecord& c = Component(ctx, k);
  clsDirectDraw* surface = ctx.Resources.InventoryWindowSurface.get();
  if (surface) UseComponentFont(ctx, *surface, c);
  label.InitializeLabel(ctx, Caption, &ctx.Resources.WindowFont, c.X, c.Y, surface, LineSpace, ctx.Engine.ColorKey,
                        static_cast<uint32_t>(c.BackColor), static_cast<uint32_t>(c.ForeColor), false, nullptr, 0,
                        LabelWidth, ctx.Run.PaletteFile, false);
}

// The skin goes back under a line before its new text: the component's width, or what the
// label last drew when that was wider.
void EraseLine(RuntimeContext& ctx, const ScreenComponentRecord& c, const clsTarvexLabel& label) {
  ResourceState& r = ctx.Resources;
  const int32_t width = std::max<int32_t>(c.Width, label.Width());
  const int32_t height = label.Height();
  if (!r.InventoryWindowSurface || !r.InventorySkin || width <= 0 || height <= 0) return;
  r.InventoryWindowSurface->BLTFast(*r.InventorySkin, c.X, c.Y, width, height, c.X, c.Y, false);
}

}  // namespace

void InitializeInventoryLabels(RuntimeContext& ctx) {
  GameplayState& g = ctx.Gameplay;
  const auto& captions = ctx.Game.SystemCaptions;
  LayOut(ctx, g.MoneyLabel, 8, captions[4] + " " + std::to_string(ctx.Game.Money), 0);
  // The message line keeps to its component's width, so its "//" marks break lines and the
  // next message's erase covers all of it.
  LayOut(ctx, g.ItemWindowLabel, 9, ctx.Resources.InventoryPromptA, 3, Component(ctx, 9).Width);
  for (size_t k = 0; k < g.EquipNameLabels.size(); ++k) LayOut(ctx, g.EquipNameLabels[k], 16 + k, "_", 1);
}

// The text is accepted and not used: the line always shows the money.
void DrawMoneyLabel(RuntimeContext& ctx, int16_t) {
  const ScreenComponentRecord& c = Component(ctx, 8);
  clsTarvexLabel& label = ctx.Gameplay.MoneyLabel;
  if (ctx.Resources.InventoryWindowSurface) UseComponentFont(ctx, *ctx.Resources.InventoryWindowSurface, c);
  EraseLine(ctx, c, label);
  if (!ComponentVisible(c)) return;
  const auto& captions = ctx.Game.SystemCaptions;
  label.Caption(captions[92] + " " + captions[4] + " " + std::to_string(ctx.Game.Money));
  label.Refresh();
}

void RedrawShownMoney(RuntimeContext& ctx) {
  if (ctx.Ui.MenuPage == 2) DrawMoneyLabel(ctx, 0);
}

void ShowItemWindowMessage(RuntimeContext& ctx, std::string_view Text) {
  const ScreenComponentRecord& c = Component(ctx, 9);
  clsTarvexLabel& label = ctx.Gameplay.ItemWindowLabel;
  if (ctx.Resources.InventoryWindowSurface) UseComponentFont(ctx, *ctx.Resources.InventoryWindowSurface, c);
  EraseLine(ctx, c, label);
  if (!ComponentVisible(c)) return;
  label.Caption(Text.empty() ? std::string_view(" ") : Text);
  label.Refresh();
}

}  // namespace velna::runtime
