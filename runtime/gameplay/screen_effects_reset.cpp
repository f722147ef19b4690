// Clearing the screen effects of events before a new screen mode applies.
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/player_stats.h"

namespace velna::runtime {

void ResetScreenEffects(RuntimeContext& ctx) {
  ScreenLayersState& layers = ctx.Layers;
  // The letterbox took 80 rows off the top of the map view and 100 off its height.
  const bool letterbox = layers.LetterboxOn;
  layers.MainSkinHidden = false;
  layers.PanelsHidden = false;
  layers.LetterboxOn = false;
  ctx.Ui.BalloonTimer = 0;
  ctx.Ui.BalloonShown = false;
  ctx.Ui.VisualSceneShown = false;
  if (!letterbox || !ctx.Map.MapLayer) return;
  clsLayer5& view = *ctx.Map.MapLayer;
  view.ClipY(static_cast<int16_t>(view.ClipY() - 80));
  view.ClipHeight(static_cast<int16_t>(view.ClipHeight() + 100));
  UpdateRunningMode(ctx);
}

}  // namespace velna::runtime
