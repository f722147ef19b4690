#pragma once
// The waiting line's rules, stated once; the code that keeps them points here.
//
// 1. One address has at most kMostUnplacedFromOneAddress links on their way in without a
//    place (greeted or waiting); the next is told "-1".
// 2. At most kMostWaiting links wait for a place; one greeted while there was room that finds
//    the line full as it answers is a newcomer to it. In a full line a newcomer takes the turn of a
//    waiting link whose address holds a larger share (rule 3) than the newcomer's, the newcomer
//    counted in neither, so never one of its own address; the one that gives way is told so in
//    words. Else the newcomer is told "-2". Never given way: the link
//    let in last, so each newcomer keeps the turn it took while others come, and the link whose
//    turn to be placed comes next.
// 3. An address's share is its links on their way in without a place, and one more while a
//    loss of its own counts (AddressRecord::kLossShareMs from its last). Of the links that may
//    give way, the one of the largest share gives way first; then one whose address's links came
//    in most often lately (links that keep coming back came many times, a joiner that came once
//    once); then one that itself took another's turn before one that came into room; then the
//    one whose turn to be placed comes last.
// 4. An address is marked with a loss only for what its own links did: a placed join that took
//    nothing within its grace (rule 6), or a join it ended itself (its link went, an answer
//    wrong, out of turn or late, noise, the information file refused, an end not finished in
//    time). A turnover, a refusal, a place given up for pace or for a held end, a link shed at
//    the master's bound, no index free, a kick or a file the master cannot send marks no one. So
//    one quiet link costs the other users of its address at most its own share: one link.
// 5. Waiting links are placed in turn (TurnOf), the least first: those of the addresses that
//    hold the fewest places with nothing taken yet, then those of the addresses whose last loss
//    is the longest ago (none first), then those whose addresses' links came in the fewest times
//    lately, then in the order they answered their greeting.
// 6. A placed join's grace is kIdleGraceMs and twice the round trip its greeting's answer
//    showed (GraceMs): one that takes nothing within it gives way to one that waits; and each
//    step it answers counts that round trip less against its pace. A link slow to answer because
//    its line is slow is so never taken for a quiet one nor for a slow one.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace velna::runtime {

class RuntimeContext;
struct JoiningPeer;

// The link's grace (rule 6).
int64_t GraceMs(const JoiningPeer& j);

// The links from `address` on their way in without a place; an address the transport does not
// know counts none.
size_t UnplacedFrom(const RuntimeContext& ctx, const std::string& address);

// The address of each placed join that has taken nothing yet, one for each such place.
std::vector<std::string> IdlePlaceAddresses(const RuntimeContext& ctx);

// A waiting link's turn to be placed, the least first (rule 5).
using PlacingTurn = std::tuple<size_t, int64_t, uint32_t, int64_t, uint64_t>;
PlacingTurn TurnOf(const RuntimeContext& ctx, const JoiningPeer& j, const std::vector<std::string>& placed, int64_t now);

// In a full line, the waiting link whose turn a newcomer from `address` takes (rule 2); null
// when none gives way to it. `self`: the newcomer, when it is already on its way in.
JoiningPeer* TurnGivenUpFor(RuntimeContext& ctx, const std::string& address, const JoiningPeer* self = nullptr);

}  // namespace velna::runtime
