#pragma once
// The turn of a join's end (waiting_line.h, rule 8).
#include <cstdint>
#include <tuple>

namespace velna::runtime {

class RuntimeContext;
struct JoiningPeer;

// How long an end that became ready waits in the order of its standing and due time before it
// goes before every end that became ready after it: this much, and the pause the ends of the
// addresses ahead of it then take at most (EndAgedAt), up to kEndAgeMostMs. The order by due
// time keeps quick ends before slow ones that wait their turns in the share: a slow end goes
// before later ones only once it waited well past what those ahead of it take.
inline constexpr int64_t kEndAgeBaseMs = 60000;
inline constexpr int64_t kEndAgeMostMs = 150000;

// The clock from which the join `j`, ready for its end at `now`, goes before later ones: for
// each address with an end ready or under way, its longest end, the failed end's charge and the
// run of the game after it.
int64_t EndAgedAt(const RuntimeContext& ctx, const JoiningPeer& j, int64_t now);

// The turn of a join's end, the least first (waiting_line.h, rule 8): past its bound, in the
// order they became ready; then whether its address spent its part of the pause while another
// waits; then the pause its address's ends took in whole steps of an end's base
// (kJoinEndBaseMs), its address's standing, that pause exactly, its address's other joins ready,
// when it is due and when it became ready.
using EndTurn = std::tuple<bool, int64_t, bool, int64_t, bool, int64_t, size_t, int64_t, int64_t>;
EndTurn EndTurnOf(const RuntimeContext& ctx, const JoiningPeer& j, int64_t now);
// Whether the join a, its files done, ends before b at `now`: the lesser EndTurnOf.
bool EndsBefore(const RuntimeContext& ctx, const JoiningPeer& a, const JoiningPeer& b, int64_t now);

}  // namespace velna::runtime
