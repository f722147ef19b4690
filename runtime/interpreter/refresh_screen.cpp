#include "runtime/interpreter/refresh_screen.h"

#include "platform/sys/clock.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/present_frame.h"
#include "runtime/screen/window_drawing.h"

namespace velna::runtime {
namespace {

// The open boxes have typed their whole text, and no picture changed since they were
// drawn last: drawing them again would draw the same pixels.
bool BoxesDrawnAsTheyStand(const RuntimeContext& ctx) {
  const RenderState& r = ctx.Render;
  const WidgetState& w = ctx.Widgets;
  const bool typed = w.RevealPosition < 0 || static_cast<size_t>(w.RevealPosition) > text::CharCount(w.RevealText);
  return typed && r.BoxesDrawnKnown && r.BoxesDrawnAt == ctx.DirectDraw.SurfaceChanges();
}

}  // namespace

void RefreshScreenNow(RuntimeContext& ctx, bool CheckContacts) {
  InterpreterState& s = ctx.Interpreter;
  const int64_t now = ctx.Clock().NowMs();
  if (s.LastWindowTick >= s.NextWindowTick) {
    s.LastWindowTick = now;
    s.NextWindowTick = now + 10;
    if (!BoxesDrawnAsTheyStand(ctx)) {
      if (ctx.Ui.ConvMsgShown) DrawConvMsgWindow(ctx, false);
      if (ctx.Ui.DescriptShown) DrawDescriptWindow(ctx, false);
      ctx.Render.BoxesDrawnKnown = true;
      ctx.Render.BoxesDrawnAt = ctx.DirectDraw.SurfaceChanges();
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
