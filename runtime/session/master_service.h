#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/tcp_transport.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {

class RuntimeContext;

// How long the master waits for the joiner it serves before the join fails.
inline constexpr int64_t kJoinSilenceMs = 30000;
// How long a greeted connection may take to answer before it is dropped.
inline constexpr int64_t kGreetingMs = 5000;
// Greeted connections held at once; more are refused ("-2").
inline constexpr size_t kMaxGreeted = 7;
// The first file a joiner receives: the game's information record alone.
inline constexpr std::string_view kGameInfoFile = "gameinfo.dat";

// A connection reached the master's listener: it is refused ("-1" no free index, "-2" too
// many connections wait for their turn, "-3" joining is closed) and closed, or greeted with
// "%CON_WITH_HOST". It gets the lowest free index once it has answered and the join service
// is free.
void AcceptJoiner(RuntimeContext& ctx, net::PeerId Peer);
// Bytes from a greeted connection: its answer, or it is dropped. False when Peer is no
// greeted connection.
bool GreetedData(RuntimeContext& ctx, net::PeerId Peer, std::span<const uint8_t> Bytes);
// A greeted connection went away.
void GreetedLost(RuntimeContext& ctx, net::PeerId Peer);
// One of the four answers of the joiner being served.
void JoinAnswer(RuntimeContext& ctx, uint8_t Player, const std::string& Command);
// Drops greeted connections that did not answer in time, starts serving the next one that
// did, sends what the served joiner may take now and gives up after its silence.
void ServiceJoin(RuntimeContext& ctx);
// The join of the served joiner failed: its link is closed and "JOINFAILED" goes to all.
void FailJoin(RuntimeContext& ctx);

// The files a joiner is sent, in order, for joiner index Player: the information record,
// game.inf, the top-level data files, the data folders, the current-users file. Files a
// frame cannot carry (a ";" in the path) or over the size cap are left out and named in
// LeftOut with the reason.
std::vector<OutgoingFile> GameFilesToSend(RuntimeContext& ctx, uint8_t Player, std::vector<std::string>* LeftOut = nullptr);

}  // namespace velna::runtime
