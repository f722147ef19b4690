/*
 * Renames the local player, either in the records kept here or, during a session, by a command to
 * the others.
 */
#include "runtime/core/player_name.h"

#include "runtime/core/pending_game_systems.h"
#include "runtime/core/runtime_context.h"

namespace velna::runtime {

void SetPlayerName(RuntimeContext& ctx, const std::string& Name) {
  SessionState& session = ctx.Session;
  if (!session.NetRole.empty()) {
    // Slot 2 and the name Ann are sent as "2Ann".
    SendNetCommand(ctx, "NAME", std::to_string(session.MyPlayerSlot) + Name);
    return;
  }
  ctx.Game.PlayerRecords[0].Name = Name;
  session.NetPlayers[0].Name = Name;
}

}  // namespace velna::runtime
