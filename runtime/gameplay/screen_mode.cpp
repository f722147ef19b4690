// SetScreenMode and the letterbox's animation.
#include "runtime/gameplay/screen_mode.h"

#include <algorithm>
#include <memory>

#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "gamedata/script/script_text.h"
#include "platform/sys/clock.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/interpreter/key_input.h"
#include "runtime/screen/present_frame.h"
#include "runtime/world/main_loop.h"

namespace velna::runtime {
namespace {

// The letterbox takes these rows from the top of the map view and from its height; the
// bottom bar covers the 20 rows in between.
constexpr int16_t kViewDown = 80;
constexpr int16_t kViewShorter = 100;

// A sleep on the injected clock. Keys that arrive meanwhile are not game keys (Sleeping),
// as they would wait in a real sleep.
void SleepStep(RuntimeContext& ctx) {
  const int64_t end = ctx.Clock().NowMs() + kLetterboxStepMs;
  for (int64_t now = ctx.Clock().NowMs(); now < end && !ctx.Run.QuitRequested; now = ctx.Clock().NowMs())
    PumpWindowEvents(ctx, static_cast<int>(std::min<int64_t>(end - now, kMaxPumpWaitMs)));
}

// The animation ends early on the skip key, and on quitting (the caller's loop ends the
// program).
bool AnimationCut(RuntimeContext& ctx) { return ctx.Run.QuitRequested || SkipKeyHeld(ctx); }

class SleepingScope {
 public:
  explicit SleepingScope(RuntimeContext& ctx) : ctx_(ctx), was_(ctx.Run.Sleeping) { ctx.Run.Sleeping = true; }
  ~SleepingScope() { ctx_.Run.Sleeping = was_; }
  SleepingScope(const SleepingScope&) = delete;
  SleepingScope& operator=(const SleepingScope&) = delete;

 private:
  RuntimeContext& ctx_;
  bool was_;
};

std::unique_ptr<clsDirectDraw> ScreenCopy(RuntimeContext& ctx, const clsDirectDraw& from) {
  auto copy = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.What = "a copy of the screen";
  args.Width = kScreenWidth;
  args.Height = kScreenHeight;
  args.TransparentColor = ctx.Engine.ColorKey;
  if (!copy->InitializeSurface(&ctx.DirectDraw, args)) return nullptr;
  copy->BLTFast(from, 0, 0, kScreenWidth, kScreenHeight);
  return copy;
}

void RefitView(RuntimeContext& ctx) {
  if (clsLayer5* view = ctx.Map.MapLayer.get()) {
    view->RefreshPrintXY();
    view->ResizeVisibleSurface();
  }
  FocusCharacter(ctx);
}

void OpenLetterbox(RuntimeContext& ctx, bool animate) {
  ctx.Calls.RenderFrame(ctx, false);
  ctx.Layers.MainSkinHidden = true;
  ctx.Layers.LetterboxOn = true;
  if (animate) {
    for (int32_t i = 0; i <= kLetterboxBar; ++i) {
      LetterboxOpeningStep(ctx, i);
      SleepStep(ctx);
      if (AnimationCut(ctx)) break;
    }
  }
  if (clsDirectDraw* back = ctx.Screen.BackBuffer.get()) back->BltColorFill(0, 0, kScreenWidth, kScreenHeight, 0);
  if (clsLayer5* view = ctx.Map.MapLayer.get()) {
    view->ClipY(static_cast<int16_t>(view->ClipY() + kViewDown));
    view->ClipHeight(static_cast<int16_t>(view->ClipHeight() - kViewShorter));
  }
  UpdateRunningMode(ctx);
}

// The bars withdraw towards the edges, uncovering the frame of the new mode.
void CloseLetterbox(RuntimeContext& ctx, bool animate) {
  clsDirectDraw* back = ctx.Screen.BackBuffer.get();
  std::unique_ptr<clsDirectDraw> last = back ? ScreenCopy(ctx, *back) : nullptr;
  RefitView(ctx);
  ctx.Calls.RenderFrame(ctx, true);
  std::unique_ptr<clsDirectDraw> next = back ? ScreenCopy(ctx, *back) : nullptr;
  if (back && last) back->BLTFast(*last, 0, 0, kScreenWidth, kScreenHeight);
  if (animate && back && next) {
    for (int32_t i = kLetterboxBar; i >= 0; --i) {
      back->BLTFast(*next, 0, i, kScreenWidth, 1, 0, i);
      // Row 480 lies below the screen.
      if (i > 0) back->BLTFast(*next, 0, kScreenHeight - i, kScreenWidth, 1, 0, kScreenHeight - i);
      PresentFrame(ctx);
      SleepStep(ctx);
      if (AnimationCut(ctx)) break;
    }
  }
  ctx.Calls.RenderFrame(ctx, false);
}

}  // namespace

void LetterboxOpeningStep(RuntimeContext& ctx, int32_t Row) {
  if (clsDirectDraw* back = ctx.Screen.BackBuffer.get()) {
    back->BltColorFill(0, Row, kScreenWidth, 1, 0);
    if (Row > 0) back->BltColorFill(0, kScreenHeight - Row, kScreenWidth, 1, 0);
  }
  PresentFrame(ctx);
}

void SetScreenMode(RuntimeContext& ctx, uint8_t Mode, std::string_view Text) {
  ScreenLayersState& layers = ctx.Layers;
  const bool animate = script::UpperAscii(Text) != "FALSE";
  // A letterbox asked for again stays as it is: moving the view down twice would lose
  // the rows for good.
  if (Mode == kLetterboxMode && layers.LetterboxOn) {
    layers.ScreenMode = Mode;
    layers.AppliedScreenMode = Mode;
    return;
  }
  SleepingScope sleeping(ctx);
  const bool was_letterbox = layers.LetterboxOn;
  if (!(Mode == kLetterboxMode && layers.MainSkinHidden)) ResetScreenEffects(ctx);
  layers.ScreenMode = Mode;
  switch (Mode) {
    case kMainSkinHiddenMode:
      layers.MainSkinHidden = true;
      break;
    case kPanelsHiddenMode:
      ResetScreenEffects(ctx);
      layers.MainSkinHidden = true;
      layers.PanelsHidden = true;
      break;
    case kLetterboxMode:
      OpenLetterbox(ctx, animate);
      break;
    default:
      break;
  }
  if (was_letterbox) {
    CloseLetterbox(ctx, animate);
  } else {
    RefitView(ctx);
    ctx.Calls.RenderFrame(ctx, false);
  }
  layers.AppliedScreenMode = Mode;
}

}  // namespace velna::runtime
