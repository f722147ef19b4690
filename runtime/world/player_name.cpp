/*
 * Sets the player's name by one of two routes. In a session an acceptable name is only sent as a
 * command and the record stays untouched here; otherwise the name is bounded, then stored.
 */
#include "runtime/world/player_name.h"

#include "platform/text/cp949.h"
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
  PutPlayerName(ctx, Name, "NAME");
  // Taken from the record, not from Name, so both hold the same bounded text.
  session.NetPlayers[0].Name = ctx.Game.PlayerRecords[0].Name;
}

void PutPlayerName(RuntimeContext& ctx, std::string_view Name, std::string_view From) {
  ctx.Game.PlayerRecords[0].Name = BoundedPlayerName(ctx, Name, From);
}

std::string BoundedPlayerName(RuntimeContext& ctx, std::string_view Name, std::string_view From) {
  size_t end = 0;
  // Counts characters but advances by bytes, so a cut never splits one: 300 three-byte characters
  // stop at byte 765. The min keeps a truncated last sequence inside Name.
  for (size_t chars = 0; end < Name.size() && chars < kMostPlayerNameChars; ++chars)
    end += std::min(text::Utf8SeqLength(static_cast<unsigned char>(Name[end])), Name.size() - end);
  if (end < Name.size())
    ctx.Log(std::string(From) + ": the player's name passes " + std::to_string(kMostPlayerNameChars) +
            " characters; its first " + std::to_string(kMostPlayerNameChars) + " are kept");
  return std::string(Name.substr(0, end));
}

}  // namespace velna::runtime
