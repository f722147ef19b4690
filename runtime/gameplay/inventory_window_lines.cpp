// The inventory window's labels: the money line, the message line and the equipped items'
// names, laid out on the window's surface at their screen components.
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/pending_game_systems.h"
#include "runtime/core/pending_interface.h"
#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/panel_text.h"
#include "runtime/gameplay/panels.h"

namespace velna::runtime {
namespace {

void LayOut(RuntimeContext& ctx, clsTarvexLabel& label, size_t k, const std::string& Caption) {
  const ScreenComponentRecord& c = Component(ctx, k);
  clsDirectDraw* surface = ctx.Resources.InventoryWindowSurface.get();
  if (surface) UseComponentFont(ctx, *surface, c);
  label.InitializeLabel(ctx, Caption, &ctx.Resources.WindowFont, c.X, c.Y, surface, 0, ctx.Engine.ColorKey,
                        static_cast<uint32_t>(c.BackColor), static_cast<uint32_t>(c.ForeColor), false, nullptr, 0, 0,
                        ctx.Run.PaletteFile, false);
}

// The skin goes back under a line before its new text.
void EraseLine(RuntimeContext& ctx, const ScreenComponentRecord& c, int32_t Height) {
  ResourceState& r = ctx.Resources;
  if (!r.InventoryWindowSurface || !r.InventorySkin || c.Width <= 0 || Height <= 0) return;
  r.InventoryWindowSurface->BLTFast(*r.InventorySkin, c.X, c.Y, c.Width, Height, c.X, c.Y, false);
}

}  // namespace

void InitializeInventoryLabels(RuntimeContext& ctx) {
  GameplayState& g = ctx.Gameplay;
  const auto& captions = ctx.Game.SystemCaptions;
  LayOut(ctx, g.MoneyLabel, 8, captions[4] + " " + std::to_string(ctx.Game.Money));
  LayOut(ctx, g.ItemWindowLabel, 9, ctx.Resources.InventoryPromptA);
  for (size_t k = 0; k < g.EquipNameLabels.size(); ++k) LayOut(ctx, g.EquipNameLabels[k], 16 + k, "_");
}

// The text is accepted and not used: the line always shows the money.
void DrawMoneyLabel(RuntimeContext& ctx, int16_t) {
  const ScreenComponentRecord& c = Component(ctx, 8);
  clsTarvexLabel& label = ctx.Gameplay.MoneyLabel;
  if (ctx.Resources.InventoryWindowSurface) UseComponentFont(ctx, *ctx.Resources.InventoryWindowSurface, c);
  EraseLine(ctx, c, label.Height());
  if (!ComponentVisible(c)) return;
  const auto& captions = ctx.Game.SystemCaptions;
  label.Caption(captions[92] + " " + captions[4] + " " + std::to_string(ctx.Game.Money));
  label.Refresh();
}

void ShowItemWindowMessage(RuntimeContext& ctx, std::string_view Text) {
  const ScreenComponentRecord& c = Component(ctx, 9);
  clsTarvexLabel& label = ctx.Gameplay.ItemWindowLabel;
  if (ctx.Resources.InventoryWindowSurface) UseComponentFont(ctx, *ctx.Resources.InventoryWindowSurface, c);
  EraseLine(ctx, c, label.Height());
  if (!ComponentVisible(c)) return;
  label.Caption(Text.empty() ? std::string_view(" ") : Text);
  label.Refresh();
}

}  // namespace velna::runtime
