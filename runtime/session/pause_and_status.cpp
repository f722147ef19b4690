#include "runtime/core/runtime_context.h"
#include "runtime/screen/present_frame.h"
#include "runtime/screen/window_drawing.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/widgets/menu_window.h"

namespace velna::runtime {

// Single play pauses itself; a master pauses everyone through a "PAUSE" unless the pause
// came from something that leaves the session running; a joiner cannot pause the session.
// The players read the message as a chat line: a pause without words (a script's, a
// window's) tells them what the user menu's does.
void SetPause(RuntimeContext& ctx, bool Pause, std::string_view Message, bool FromNetwork) {
  SessionState& s = ctx.Session;
  if (Pause) {
    if (s.NetRole.empty()) {
      ctx.Run.Paused = true;
    } else if (s.NetConnected && !FromNetwork) {
      SendNetCommand(ctx, "PAUSE", std::string(Message.empty() ? kUserMenuPauseText : Message));
    }
    return;
  }
  if (!s.NetConnected) {
    ctx.Run.Paused = false;
  } else if (!FromNetwork) {
    SendNetCommand(ctx, "DEPAUSE", std::string(Message.empty() ? kUserMenuResumeText : Message));
  }
}

void SetProgressCaption(RuntimeContext& ctx, std::string_view Name, int64_t Done, int64_t Total) {
  SetFittedFirstItem(ctx, Name, " - " + std::to_string(Done) + "/" + std::to_string(Total));
  DrawMenuWindow(ctx);
  PresentFrame(ctx);
}

}  // namespace velna::runtime
