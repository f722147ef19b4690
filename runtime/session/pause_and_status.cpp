#include <algorithm>
#include <string_view>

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

void SetStatusCaption(RuntimeContext& ctx, const std::string& Text) {
  // A file's progress, "<name> - n/m": a long name is cut to the box, the count stays whole.
  const std::string_view text = Text;
  const size_t count = std::min(text.rfind(" - "), text.size());
  SetFittedFirstItem(ctx, text.substr(0, count), text.substr(count));
  DrawMenuWindow(ctx);
  PresentFrame(ctx);
}

}  // namespace velna::runtime
