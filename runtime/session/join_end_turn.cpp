// Why an end's bound is set once, as it becomes ready: it grows with the ends ahead of it then,
// never with how long those after it keep coming.
#include "runtime/session/join_end_turn.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "runtime/core/runtime_context.h"
#include "runtime/session/join_end_budget.h"
#include "runtime/session/master_service.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

// The other joins ready for their ends or in one, by address (an unknown address is a link's
// own), each with its longest end; and how many of them are of j's own address.
struct EndsAhead {
  std::vector<std::pair<std::string_view, int64_t>> addresses;
  size_t own = 0;
};
EndsAhead EndsBesides(const RuntimeContext& ctx, const JoiningPeer& j) {
  EndsAhead out;
  std::vector<std::pair<std::string_view, int64_t>> ends;
  for (const JoiningPeer* o : LineAndPlaces(*ctx.Session.Link)) {
    if (o == &j || (o->step != JoiningPeer::Step::WaitTurn && o->Player == 0)) continue;
    if (!j.Address.empty() && o->Address == j.Address) ++out.own;
    if (o->Address.empty()) out.addresses.emplace_back(o->Address, JoinEndDeadlineMs(*o));
    else ends.emplace_back(o->Address, JoinEndDeadlineMs(*o));
  }
  std::sort(ends.begin(), ends.end());
  for (const auto& e : ends) {
    if (!out.addresses.empty() && !out.addresses.back().first.empty() && out.addresses.back().first == e.first)
      out.addresses.back().second = std::max(out.addresses.back().second, e.second);
    else
      out.addresses.push_back(e);
  }
  return out;
}

}  // namespace

int64_t EndAgedAt(const RuntimeContext& ctx, const JoiningPeer& j, int64_t now) {
  int64_t ahead = 0;
  for (const auto& [address, deadline] : EndsBesides(ctx, j).addresses)
    ahead += (1 + JoinEndBudget::kRunBetween) * (deadline + JoinEndBudget::kFailedMs + JoinEndBudget::kSlackMs);
  return now + kEndAgeBaseMs + std::min(ahead, kEndAgeMostMs);
}

EndTurn EndTurnOf(const RuntimeContext& ctx, const JoiningPeer& j, int64_t now) {
  const SessionLink& link = *ctx.Session.Link;
  const bool aged = now >= j.EndAgedAt;
  const EndsAhead besides = EndsBesides(ctx, j);
  const auto others = static_cast<int64_t>(std::count_if(besides.addresses.begin(), besides.addresses.end(), [&](const auto& a) {
    return a.first.empty() || a.first != j.Address;
  }));
  const int64_t used = link.Ends.UsedBy(j.Address, now);
  // While another address waits, each has an even part of the share.
  const bool over = others > 0 && used >= JoinEndBudget::kShareMs / (others + 1);
  const bool joined = link.Record.Weigh(j.Address, now).standing == AddressRecord::Standing::Joined;
  // An end costs the game its deadline and the run after it: it is due when it could have had
  // that much of the share since it was ready.
  const int64_t due = j.ReadySince + (1 + JoinEndBudget::kRunBetween) * JoinEndDeadlineMs(j);
  // A quick end weighs nothing before the standing: a returning player that just got in is not
  // put behind strangers for it, where ends that pause long or keep coming are.
  return {!aged, aged ? j.ReadySince : 0, over, used / kJoinEndBaseMs, !joined, used, besides.own, due, j.ReadySince};
}

bool EndsBefore(const RuntimeContext& ctx, const JoiningPeer& a, const JoiningPeer& b, int64_t now) {
  return EndTurnOf(ctx, a, now) < EndTurnOf(ctx, b, now);
}

}  // namespace velna::runtime
