#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/tcp_transport.h"
#include "runtime/core/session/session_link.h"

namespace velna::runtime {

class RuntimeContext;

// How long the master waits for the joiner it serves before the join fails.
inline constexpr int64_t kJoinSilenceMs = 30000;
// The first file a joiner receives: the game's information record alone.
inline constexpr std::string_view kGameInfoFile = "gameinfo.dat";

// A connection reached the master's listener: it is refused ("-1" no free index, "-2" another
// join is being served, "-3" joining is closed) and closed, or given the lowest free index
// and "%CON_WITH_HOST".
void AcceptJoiner(RuntimeContext& ctx, net::PeerId Peer);
// One of the four answers of the joiner being served.
void JoinAnswer(RuntimeContext& ctx, uint8_t Player, const std::string& Command);
// Sends what the served joiner may take now and gives up after its silence.
void ServiceJoin(RuntimeContext& ctx);
// The join of the served joiner failed: its link is closed and "JOINFAILED" goes to all.
void FailJoin(RuntimeContext& ctx);

// The files a joiner is sent, in order, for joiner index Player: the information record,
// game.inf, the top-level data files, the data folders, the current-users file.
std::vector<OutgoingFile> GameFilesToSend(RuntimeContext& ctx, uint8_t Player);

}  // namespace velna::runtime
