#include "runtime/world/player_name.h"

#include "runtime/core/runtime_context.h"
#include "runtime/screen/chat.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"

namespace velna::runtime {

void SetPlayerName(RuntimeContext& ctx, const std::string& Name) {
  SessionState& session = ctx.Session;
  if (!session.NetRole.empty()) {
    // A name travels inside a frame: it may not end the frame or break its fields.
    if (!IsAcceptableName(Name)) {
      AddChatLine(ctx, "이름에는 ;를 쓸 수 없고 20자를 넘을 수 없습니다", kChatPlayerLeft);
      return;
    }
    SendNetCommand(ctx, "NAME", std::to_string(session.MyPlayerSlot) + Name);
    return;
  }
  ctx.Game.PlayerRecords[0].Name = Name;
  session.NetPlayers[0].Name = Name;
}

}  // namespace velna::runtime
