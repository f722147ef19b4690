// The once-a-second step of the main loop: the balloon's time runs out, and the oldest chat
// line goes every eight seconds.
#include "runtime/world/second_tick.h"

#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/screen/chat.h"

namespace velna::runtime {

void ProcessSecondTick(RuntimeContext& ctx) {
  InterfaceState& ui = ctx.Ui;
  if (ui.ConvMsgShown || ui.DescriptShown || ctx.Run.Paused || ctx.Run.ModalSuspend) return;
  if (ui.BalloonTimer > 0 && --ui.BalloonTimer == 0) ui.BalloonShown = false;
  if (ui.ChatScrollTimer == 0) {
    if (!ctx.Chat.ChatLines.front().empty()) ScrollChat(ctx);
    ui.ChatScrollTimer = 7;
  } else {
    --ui.ChatScrollTimer;
  }
}

}  // namespace velna::runtime
