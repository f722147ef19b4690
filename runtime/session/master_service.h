#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/net/tcp_transport.h"

namespace velna::runtime {

class RuntimeContext;
struct OutgoingFile;

// How long a greeted connection may take to answer before it is dropped.
inline constexpr int64_t kGreetingMs = 5000;
// How long the master waits for a joiner's answer to a file's header, to a file's last byte
// and to "%Proc1".
inline constexpr int64_t kJoinStepMs = 5000;
// How long a file's bytes may wait for a joiner that takes none of them.
inline constexpr int64_t kJoinStallMs = 15000;
// From "JOIN" (everyone is paused) to the joiner's last answer.
inline constexpr int64_t kJoinEndMs = 5000;
// A whole join, from the greeting to its end: a base, a share for each file and one for its
// bytes at a slow link's pace, so a joiner that answers each step just in time still ends.
inline constexpr int64_t kJoinBaseMs = 30000;
inline constexpr int64_t kJoinPerFileMs = 250;
inline constexpr int64_t kJoinBytesPerSecond = 32 * 1024;
// How long an address whose join failed in its end (after everyone was paused) is told to
// wait; each further failure in a row doubles it, up to kRestMostMs.
inline constexpr int64_t kRestMs = 60000;
inline constexpr int64_t kRestMostMs = 8 * 60000;

// The deadline of a whole join that sends these files.
int64_t JoinDeadlineMs(const std::vector<OutgoingFile>& Files);

// A connection reached the master's listener: it is refused and closed ("-3" joining is
// closed, "-1" no free index, "-2" every free index is held by a join under way, its address
// would hold the last free one, or its address rests after a failed end) or greeted with
// "%CON_WITH_HOST".
void AcceptJoiner(RuntimeContext& ctx, net::PeerId Peer);
// Bytes from a connection on its way in: its answers move its join on; anything else it says
// is dropped, an answer out of turn or a frame too long fails it. False when Peer is no such
// connection.
bool JoiningData(RuntimeContext& ctx, net::PeerId Peer, std::span<const uint8_t> Bytes);
// A connection on its way in went away. False when Peer is no such connection.
bool JoiningLost(RuntimeContext& ctx, net::PeerId Peer);
// Once a poll: fails the steps past their deadlines, sends the file bytes each joiner may
// take now, starts the end of the next join whose files are done, and lets the readers of
// the joining connections take what they may.
void ServiceJoins(RuntimeContext& ctx);
// The player index a join in its end holds (0: none is in its end).
uint8_t EndingJoinPlayer(const RuntimeContext& ctx);

}  // namespace velna::runtime
