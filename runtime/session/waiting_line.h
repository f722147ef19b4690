#pragma once
// The waiting line's rules, stated once; the code that keeps them points here.
//
// 1. One address has at most kMostUnplacedFromOneAddress links on their way in without a
//    place (greeted or waiting); the next is told "-1".
// 2. At most kMostWaiting links wait for a place; one greeted while there was room that finds
//    the line full as it answers is a newcomer to it. In a full line a newcomer takes the turn of
//    a waiting link whose address stands worse (rule 3) than the newcomer's, the newcomer counted
//    in its own address's share; so never one of an address that stands as well as it does:
//    among equals a newcomer is told "-2", and the line keeps its order. The one exception is
//    its own address's: once after each loss of its address (rule 4), a newcomer takes the turn
//    of its address's link that came into the line since that loss, and answers into that turn's
//    place in the order. So a quiet link that comes back at once keeps its address's turn from
//    the address's other users for one loss at most. The one that gives way is told so in words.
//    Never given way to another address's newcomer: the link let in last, while it is its
//    address's one link in the line, and the link whose turn to be placed comes next.
// 3. An address stands by, in order: whether its joins last ended with its player in (rule 4),
//    which stands before all else; its share, that is its links waiting in the line (one still
//    to answer its greeting is not in it yet), and one more while a loss of its own counts
//    (AddressRecord::kLossShareMs from its last); then whether its joins last ended by its own
//    doing, the later such loss the worse; then since when it asks to join, the later the worse:
//    its first ask since it last lost, joined or gave up a place for pace (rules 6, 7 and 10: it
//    had its turn), while it asks again within AddressRecord::kAskKeptMs (AddressRecord::Asked);
//    so strangers that come back at once take their turns in the order they asked, and a
//    first-time joiner waits for those that asked before it, once each. One a full record let
//    go of asks from its next ask, and stands before the addresses that asked only once. A link
//    carries its address's from its coming. So a player told "-2" who tries again keeps its
//    age, and links that come back from ever new addresses, or that come after it, never stand
//    before it; one that lost starts anew, behind those that asked while it held its turn.
//    An address whose player joined so stands first only until one of its links ends its own
//    join: its links are placed first (rule 5), and a quiet one is marked at once. Of the links
//    that may give way, the one whose address stands worst gives way first; then one that itself
//    took another's turn before one that came into room; then the one whose turn to be placed
//    comes last. How often an address came, its tries and the turnovers the master chose for it
//    weigh nothing.
// 4. An address is marked with a loss only for what its own links did: a placed join that took
//    nothing within its grace (rule 6), or a join it ended itself (its link went, an answer
//    wrong, out of turn or late, noise, the information file refused, an end not finished in
//    time). A turnover, a refusal, a place given up for pace, for a held end, for its
//    address's share (rule 7) or to one that waited (rule 9), an end that waited past its bound
//    (rule 8), a link shed at the master's bound, no index free, a kick or a file the master
//    cannot send marks no one. So one quiet link costs the other users of its
//    address at most its own share: one link. A join that ends with its player in stands in
//    place of an earlier loss, and a later loss in place of it.
// 5. Waiting links are placed in turn (TurnOf), the least first: those that waited in the line
//    past their bound (LineAgedAt: kLineAgeBaseMs and kLineAgePerAddressMs for each other
//    address waiting as they came, up to kLineAgeMostMs), those of the addresses that hold the
//    fewest places first, then those whose addresses' players got in longest ago or never, then
//    in the order they came into the line, so an address of many links takes its turns in step
//    with others and one whose player just got in goes after them; then those of the addresses
//    that hold the fewest places with nothing taken yet, then by how their addresses' joins last
//    ended (with a player in first, then none, then a loss), then those of the addresses that
//    hold the fewest places of any kind, so addresses that stand alike take turns however long
//    their joins hold their places, then the oldest loss, then those whose addresses asked first
//    (rule 3), then in the order they answered their greeting (or the link whose turn they
//    kept, rule 2). So the order by standing holds a waiting link back only until its bound,
//    which grows with the addresses ahead of it as it came, never with how long others go on.
// 6. A placed join's grace is kIdleGraceMs and twice the round trip its greeting's answer
//    showed (GraceMs): one that takes nothing within it gives way to one that waits, by its own
//    doing; and each step it answers counts that round trip less against its pace. A link slow
//    to answer because its line is slow is so never taken for a quiet one nor for a slow one.
//    That round trip the peer times itself: it earns patience, never a place others wait for.
//    A placed join that took nothing claims a free player index only for kIdleGraceMs
//    (ClaimsIndex), and links keep being placed on the indexes it does not claim.
// 7. While a link of another address waits, an address holds no more than its share of the
//    places, and of the free indexes when they are all claimed (OverItsShare: them split evenly
//    among the addresses placed or waiting, at least one). A link of an address over its share
//    that leans on its patience (it took nothing past kIdleGraceMs, or it is too slow once its
//    round trip is not counted off) gives way, and its address is not marked.
// 8. The ends of joins pause everyone (JoinEndBudget) and go one at a time in turn (EndTurnOf),
//    the least first: those that waited for their end past their bound (EndAgedAt: kEndAgeBaseMs,
//    and for each address with an end ready or under way as they became ready, its longest end,
//    JoinEndBudget::kFailedMs and the run of the game after it, up to kEndAgeMostMs), in the order
//    they became ready, so an end waits by standing or due time only until its bound and then
//    goes before every later one; then those of addresses whose ends took less than an even
//    part of the pause share in the last kWindowMs, the share split among the addresses with
//    ends ready or under way, so while another address waits one address's ends cost at most
//    its part; then those whose addresses' ends took less of the pause in whole steps of an
//    end's base (kJoinEndBaseMs), a failed end counting JoinEndBudget::kFailedMs more, so an
//    address whose joins succeed but pause long, or whose ends keep coming, goes behind those
//    that pause little and ends that fail are charged to their address, while a returning
//    player's quick end weighs nothing; then those of addresses whose joins last ended with
//    their player in (rule 3); then those whose addresses' ends took less of the pause, and then
//    those whose addresses have fewer other joins ready for their ends, so one address's ends
//    cannot hold the head; then the one due first: ready, plus its end's deadline and the run of
//    the game after it, so a quick end is not kept behind slow ones nor a slower line behind
//    quick ends that keep coming. The file bytes a join took weigh nothing. Only the first may
//    start, when the share allows it; a long end holds the head only while its address is
//    within its part and the pause step, or once it is past its bound. A join ready for its end
//    waits at most kEndWaitMs, then is told so and its address is not marked.
// 9. A placed join that took files holds its place kHoldWhileWaitedMs at most while a link of
//    another address waits whose address stands better (AddressRecord::Standing: its player
//    got in where the join's did not, or it lost nothing where the join's address lost; or, as
//    well, it asked first, rule 3), counted
//    from the place or the waiter's coming, the later (HeldWhileWaitedMs). Then it gives way,
//    unmarked, as its next file is done, told in words that others waited and that the files it
//    took whole are kept; amid a file it gives way only kJoinStallMs later, where no frame
//    reaches it as one and the joiner names the file it was taking. So no pace an attacker
//    keeps holds a place against a returning player for long; against those that stand as
//    well, rule 10 holds it.
// 10. While links of other addresses that stand as well as its own (AddressRecord::Standing)
//    wait with no room, and one of them waited kHoldWhileWaitedMs (counted as in rule 9), a
//    placed join that took files keeps its place only at the slowest pace times one more than
//    the number of those addresses (PaceWhileWaited), its time counted as for its pace (rule 6).
//    Below it, it gives way as a file other than its last is done, never amid one (a file taken
//    at the slowest pace is its own), unmarked, told in words as in rule 9; and its address asks
//    anew, its waiting links with it (AddressRecord::AsksAnew), behind those that asked while it
//    held its place. So downloads paced just above any bound, from however many addresses that
//    asked first, turn over within the game's bytes at that rising pace and a file's bytes at the
//    slowest, and a crowd that waits shortens each turn; a slow honest line takes a file at
//    least each turn, in turn with those that wait, and keeps its place once none waits.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace velna::runtime {

class RuntimeContext;
struct JoiningPeer;

// The link's grace (rule 6).
int64_t GraceMs(const JoiningPeer& j);

// Whether a placed join counts against the free player indexes (rule 6): it answered a step,
// or it was placed within kIdleGraceMs.
bool ClaimsIndex(const JoiningPeer& j, int64_t now);

// The links from `address` on their way in without a place; an address the transport does not
// know counts none.
size_t UnplacedFrom(const RuntimeContext& ctx, const std::string& address);

// The address of each placed join, one for each place: of all, and of those that took nothing.
struct PlacesHeld {
  std::vector<std::string> idle;
  std::vector<std::string> all;
};
PlacesHeld PlacesHeldNow(const RuntimeContext& ctx);

// How long a link waits in the line in the order of rule 5 before it is placed before every link
// that came into the line after it: this much, and kLineAgePerAddressMs for each other address
// waiting as it came, up to kLineAgeMostMs.
inline constexpr int64_t kLineAgeBaseMs = 20000;
inline constexpr int64_t kLineAgePerAddressMs = 2000;
inline constexpr int64_t kLineAgeMostMs = 150000;

// The clock from which the link `j`, coming into the line at `now`, is placed before those that
// came after it (rule 5).
int64_t LineAgedAt(const RuntimeContext& ctx, const JoiningPeer& j, int64_t now);

// A waiting link's turn to be placed, the least first (rule 5).
using PlacingTurn = std::tuple<bool, size_t, int64_t, int64_t, size_t, int, size_t, int64_t, int64_t, int64_t, uint64_t>;
PlacingTurn TurnOf(const RuntimeContext& ctx, const JoiningPeer& j, const PlacesHeld& placed, int64_t now);

// In a full line, the waiting link whose turn a newcomer from `address`, asking since
// `asking_since`, takes (rule 2); null when none gives way to it. `own`: a link of the
// newcomer's own address, whose place in the order the newcomer keeps.
struct TurnGiven {
  JoiningPeer* j = nullptr;
  bool own = false;
};
TurnGiven TurnGivenUpFor(RuntimeContext& ctx, const std::string& address, int64_t asking_since);

// How long the placed join took files while `waiter` waited, where rule 9 counts it; -1 where
// it does not.
int64_t HeldWhileWaitedMs(const RuntimeContext& ctx, const JoiningPeer& j, const JoiningPeer& waiter, int64_t now);

// The pace the placed join keeps its place at while links of other addresses that stand as well
// wait (rule 10), in bytes a second; 0 while none of them has waited its time.
uint64_t PaceWhileWaited(const RuntimeContext& ctx, const JoiningPeer& j, int64_t now);

// The waiting link whose turn to be placed comes next (rule 5), passing over one that sent
// noise in this poll or has frames unread; null when none.
JoiningPeer* NextToBePlaced(const RuntimeContext& ctx, int64_t now);

// Whether the placed join's address holds more than its share (rule 7) of the places, or with
// `indexes` of the `free` indexes, while a link from `waiting` (another address) waits.
bool OverItsShare(const RuntimeContext& ctx, const JoiningPeer& j, const std::string& waiting, bool indexes, size_t free,
                  int64_t now);

}  // namespace velna::runtime
