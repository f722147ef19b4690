/*
 * Lays the skin, menu, black bars and message boxes over whatever the back buffer already holds,
 * so the order in which these functions are called decides what covers what. A blit is skipped
 * when the back buffer or its picture is missing, but the label calls that follow it still run.
 * Labels come after the picture beneath them, which would otherwise be drawn over their text.
 */
#include "runtime/screen/window_drawing.h"

#include <algorithm>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {
namespace {

constexpr int16_t kMenuLabels = 9;
constexpr int32_t kCinemaBarHeight = 80;
constexpr int32_t kSideWindowWidth = 206;

// Both message boxes share one shown flag and one position; only the skin differs.
void DrawMessageSkin(RuntimeContext& ctx, const clsDirectDraw* skin) {
  const ScreenLayersState& layers = ctx.Layers;
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  if (back && skin && layers.MsgWindowShown) back->BLTFast(*skin, layers.MsgWindowX, layers.MsgWindowY, 0, 0, 0, 0, true);
}

}  // namespace

void DrawMainSkin(RuntimeContext& ctx) {
  const clsLayer5* map = ctx.Map.MapLayer.get();
  const bool scene_covers = ctx.Ui.VisualSceneShown && !ctx.Layers.VisualSceneTransparent;
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  const clsDirectDraw* skin = ctx.Resources.MainSkin.get();
  // With no map loaded there is no floor layer to skip, so the skin is still drawn.
  if (back && skin && !(map && map->SkipLayer1()) && !ctx.Layers.MainSkinHidden && !scene_covers) {
    back->BLTFast(*skin, 0, 0, 640, 480, 0, 0, true);
    // Reached only when the skin was drawn; a hidden skin leaves this state untouched here.
    ctx.Render.SkinSeeThrough.Follow(skin->Surface());
  }
  ctx.Interface.RefreshLocationLabel(ctx);
}

void DrawMenuWindow(RuntimeContext& ctx) {
  if (!ctx.Ui.MenuWindowOpen) return;
  const ScreenLayersState& layers = ctx.Layers;
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  if (back && layers.MenuWindowSurface)
    back->BLTFast(*layers.MenuWindowSurface, layers.MenuWindowPos.X, layers.MenuWindowPos.Y);
  if (layers.MenuTitleShown) ctx.Interface.RefreshMenuTitleLabel(ctx);
  // A count of 12 refreshes labels 0 to 8; zero or less refreshes none.
  const int16_t count = std::min<int16_t>(layers.MenuItemCount, kMenuLabels);
  for (int16_t i = 0; i < count; ++i) ctx.Interface.RefreshMenuLabel(ctx, i);
}

void DrawLetterboxBars(RuntimeContext& ctx) {
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  if (!back) return;
  // Beside a side window the bars are 640 - 206 = 434 pixels wide, otherwise the full 640.
  const int32_t x = ctx.Ui.MenuPage == 0 ? 0 : kSideWindowWidth;
  back->BltColorFill(x, 0, 640 - x, kCinemaBarHeight, 0);
  back->BltColorFill(x, 480 - kCinemaBarHeight, 640 - x, kCinemaBarHeight, 0);
}

void DrawDescriptWindow(RuntimeContext& ctx, bool SkipReveal) {
  DrawMessageSkin(ctx, ctx.Resources.DescriptSkin.get());
  // The typing step precedes the refresh, so the label call sees this frame's progress.
  if (!SkipReveal) ctx.Interface.RevealMessageText(ctx, MessageLabel::Descript);
  ctx.Interface.RefreshDescriptLabel(ctx);
}

void DrawConvMsgWindow(RuntimeContext& ctx, bool SkipReveal) {
  DrawMessageSkin(ctx, ctx.Resources.ConvMsgSkin.get());
  if (!SkipReveal) ctx.Interface.RevealMessageText(ctx, MessageLabel::ConvMsg);
  ctx.Interface.RefreshConvMsgLabels(ctx);
}

}  // namespace velna::runtime
