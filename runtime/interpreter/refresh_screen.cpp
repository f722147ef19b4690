#include "runtime/interpreter/refresh_screen.h"

#include <algorithm>

#include "platform/sys/clock.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/message_text.h"
#include "runtime/screen/present_frame.h"
#include "runtime/screen/render_frame.h"
#include "runtime/screen/window_drawing.h"
#include "runtime/world/main_loop.h"
#include "runtime/world/quiet_passes.h"

namespace velna::runtime {
namespace {

// Whether the windows' next redraw has work: a box typing, or a picture not yet shown.
bool WindowsHaveWork(const RuntimeContext& ctx) {
  const bool typing = (ctx.Ui.ConvMsgShown || ctx.Ui.DescriptShown) && !MessageTextTypedOut(ctx);
  return typing || !PictureShown(ctx);
}

}  // namespace

int64_t NextRefreshDue(const RuntimeContext& ctx) {
  const int64_t frame = ctx.Frame.NextFrameTick;
  return WindowsHaveWork(ctx) ? std::min(ctx.Interpreter.NextWindowTick, frame) : frame;
}

int RefreshWaitMs(RuntimeContext& ctx) {
  // A frame that came due is composed by the next pass at once.
  const bool frame_due = ctx.Frame.CurrentTick >= ctx.Frame.NextFrameTick;
  if (!frame_due && PictureStandsStill(ctx)) return kRestSliceMs;
  return static_cast<int>(std::clamp<int64_t>(NextRefreshDue(ctx) - ctx.Clock().NowMs(), 0, FrameWaitSliceMs(ctx)));
}

void RefreshScreenNow(RuntimeContext& ctx, bool CheckContacts) {
  InterpreterState& s = ctx.Interpreter;
  const int64_t now = ctx.Clock().NowMs();
  if (s.LastWindowTick >= s.NextWindowTick) {
    s.LastWindowTick = now;
    s.NextWindowTick = now + 10;
    RenderState& r = ctx.Render;
    const bool typed = MessageTextTypedOut(ctx);
    // Typed-out boxes over a picture that did not change since they were drawn: drawing
    // them again would draw the same pixels.
    if (!typed || !r.BoxesDrawnKnown || r.BoxesDrawnAt != ctx.DirectDraw.SurfaceChanges()) {
      const bool composed = typed && FrameAsComposed(ctx);
      if (ctx.Ui.ConvMsgShown) DrawConvMsgWindow(ctx, false);
      if (ctx.Ui.DescriptShown) DrawDescriptWindow(ctx, false);
      // Typed-out boxes drawn over the frame as composed are not a change of its inputs.
      if (composed) KeepFrameAsComposed(ctx);
      r.BoxesDrawnKnown = true;
      r.BoxesDrawnAt = ctx.DirectDraw.SurfaceChanges();
    }
    // Redrawing a box that is typed out changes nothing: such a frame is not presented.
    PresentChangedFrame(ctx);
  } else {
    s.LastWindowTick = now;
  }
  FrameTiming& f = ctx.Frame;
  if (f.CurrentTick < f.NextFrameTick) {
    f.CurrentTick = now;
    return;
  }
  f.CurrentTick = now;
  f.NextFrameTick = now + kFrameMs;
  ctx.Calls.RenderFrame(ctx, true);
  if (CheckContacts && !ctx.Run.Paused) ctx.Calls.CheckCharacterContacts(ctx);
}

}  // namespace velna::runtime
