#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/net/tcp_transport.h"
#include "runtime/session/join_end_turn.h"
#include "runtime/session/session_state.h"

namespace velna::runtime {

class RuntimeContext;
struct JoiningPeer;

// How long a greeted connection may take to answer before it is dropped.
inline constexpr int64_t kGreetingMs = 5000;
// How long the master waits for a joiner's answer to a file's header, to a file's last byte
// and to "%Proc1".
inline constexpr int64_t kJoinStepMs = 5000;
// How long a file's bytes may wait for a joiner that takes none of them.
inline constexpr int64_t kJoinStallMs = 15000;
// From "JOIN" (everyone is paused) to the joiner's last answer: a base and four times the
// joiner's slowest answer to a header, at most kJoinEndMs. So the end fits the line the
// joiner showed (its three round trips), and a joiner that answered quickly and stalls at its
// end pauses everyone only a moment. The bound lets a line of a 2 s round trip end its join;
// the ends' share of any minute (JoinEndBudget) holds however long each may be.
inline constexpr int64_t kJoinEndBaseMs = 500;
inline constexpr int64_t kJoinEndMs = 10000;
// The answers' times count in steps of this much.
inline constexpr int64_t kAnswerStepMs = 100;
// How many joins may take their files at once (each holds a link, a file being sent and what
// is queued for it). Player indexes are taken only at the ends; no more joins take their
// files than indexes are free, so none downloads the game for an index another took (a join
// that answered nothing past kIdleGraceMs is not counted, and is told so if it wakes past its
// grace).
inline constexpr size_t kMostPlaces = 16;
// How many joins may wait for a place (each answered its greeting; the joiner waits for its
// files as long as it takes). Who is let into a full line: waiting_line.h.
inline constexpr size_t kMostWaiting = 64;
// How many links from one address may be on their way in unplaced (greeted or waiting): as
// many as a session ever has joiners, so neighbours behind one address are never kept out by it.
inline constexpr size_t kMostUnplacedFromOneAddress = kNetPlayerCount - 1;
// How long a placed join that has answered nothing holds its place against a newcomer, beside
// twice its round trip, and how long it claims an index (waiting_line.h, rule 6).
inline constexpr int64_t kIdleGraceMs = 1000;
// How long a join whose files are done holds its place against a newcomer while it waits
// for its end.
inline constexpr int64_t kReadyHoldMs = 90000;
// How long a placed join taking files holds its place while another waits (waiting_line.h,
// rule 9).
inline constexpr int64_t kHoldWhileWaitedMs = 30000;
// A placed join too slow to take the game in a bounded time gives way to one that waits: even
// at kSlowestBytesPerSecond from now on it would not be done within kSlowGraceMs and the
// game's bytes (and steps) at that pace. Its time counts only while something the master
// offered it waits on it (a header's answer, file bytes the system holds for it): a master that
// did not send makes no joiner slow. It is judged once that time passed kSlowGraceMs.
inline constexpr int64_t kSlowGraceMs = 5000;
inline constexpr uint64_t kSlowestBytesPerSecond = 8 * 1024;
// What an answered step counts for against file bytes when the joins' progress is compared.
inline constexpr uint64_t kStepWork = 4096;
// How long a kicked player's address is kept out unless the master opens joining again.
inline constexpr int64_t kKickedOutMs = 10 * 60000;

// How long a join whose files are done may wait for its end. The ends take at most a fifth of
// any minute, and each waits behind those before it in turn (EndsBefore) only until its bound
// (EndAgedAt): past this the master ends it, in words, and marks no one.
inline constexpr int64_t kEndWaitMs = 5 * 60000;
// The deadline of the end of this join.
int64_t JoinEndDeadlineMs(const JoiningPeer& j);
// The file bytes the joiner took and the steps it answered, in bytes.
uint64_t JoinProgress(const RuntimeContext& ctx, const JoiningPeer& j);

// A connection reached the master's listener: it is refused and closed ("-3" joining is
// closed or its address was kicked, "-1" players hold every index or its address has
// kMostUnplacedFromOneAddress links on their way in unplaced, "-2" the last index is given to a
// join in its end, the waiting line is full and no link in it gives way to this one, or the
// master holds as many links as its descriptors allow and none of them is still to answer its
// greeting; else the oldest such link is shed), or greeted with "%CON_WITH_HOST". Once it
// answers it waits for a place in its turn (waiting_line.h): a free one, or that of a join that
// gives way (nothing answered within its grace, its files done and held past kReadyHoldMs,
// too slow to take the game in a bounded time, taking files past kHoldWhileWaitedMs while
// another waits, slower between files than the pace those that wait ask, or over its
// address's share while others wait). A join the master ends is
// told why in words wherever it reads frames, a waiting one when the last index is taken.
void AcceptJoiner(RuntimeContext& ctx, net::PeerId Peer);
// Bytes from a connection on its way in: its answers move its join on; anything else it says
// is dropped and counted, and kMostNoiseFrames of it in a row end the join; an answer out of
// turn or a frame too long fails it. At most kFramesPerPoll of its frames are handled a poll,
// the rest wait in its reader. False when Peer is no such connection.
bool JoiningData(RuntimeContext& ctx, net::PeerId Peer, std::span<const uint8_t> Bytes);
// A connection on its way in went away. False when Peer is no such connection.
bool JoiningLost(RuntimeContext& ctx, net::PeerId Peer);
// Before the transport runs in a poll: which placed joins still leave file bytes untaken that
// the system was handed for them (their pace counts that while against them).
void NoteUntakenBytes(RuntimeContext& ctx);
// Once a poll, after the transport ran: handles what the joining connections' readers hold
// within their share of the poll, fails the steps past their deadlines, sends the file bytes
// each joiner may take now, places the joins that wait as places free, starts the next end
// (EndsBefore) when the pause share allows, lets the readers take what they may, and logs
// the dropped frames' counts when their line is due.
void ServiceJoins(RuntimeContext& ctx);
// The player index a join in its end holds (0: none is in its end).
uint8_t EndingJoinPlayer(const RuntimeContext& ctx);
// The player at index Player is kicked: its address is kept out until joining is opened
// again or kKickedOutMs passed.
void KeepKickedOut(RuntimeContext& ctx, uint8_t Player);
// The master kicked the player at index Player and that index is a join's in its end: the
// join ends, its joiner told why, and its address is kept out as a kicked player's. False
// when no join holds that index.
bool EndKickedJoin(RuntimeContext& ctx, uint8_t Player);
// The master opened joining again: kicked addresses may come back.
void ForgetKicked(RuntimeContext& ctx);

}  // namespace velna::runtime
