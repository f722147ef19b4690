#include "runtime/session/waiting_line.h"

#include <algorithm>
#include <string_view>

#include "platform/sys/clock.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

using Step = JoiningPeer::Step;

bool Unplaced(const JoiningPeer& j) { return j.step == Step::Greeted || j.step == Step::Waiting; }

// The share of the line an address holds (rule 3): its links on their way in without a place,
// and one more while a loss of its own counts.
size_t Share(const AddressRecord::Weight& w, size_t unplaced) { return unplaced + (w.loss_counts ? 1 : 0); }

// The addresses of the links on their way in without a place, sorted, so each address's count
// is one search. `left_out`: a newcomer already on its way in, weighed as one not yet come, so
// its own address stands no larger than it does and it never takes a neighbour's turn.
struct UnplacedCounts {
  UnplacedCounts(const RuntimeContext& ctx, const JoiningPeer* left_out) {
    for (const auto& j : ctx.Session.Link->Joining)
      if (Unplaced(*j) && j.get() != left_out) addresses.push_back(j->Address);
    std::sort(addresses.begin(), addresses.end());
  }
  size_t Of(std::string_view address) const {
    if (address.empty()) return 0;
    const auto [from, to] = std::equal_range(addresses.begin(), addresses.end(), address);
    return static_cast<size_t>(to - from);
  }
  std::vector<std::string_view> addresses;
};

}  // namespace

int64_t GraceMs(const JoiningPeer& j) { return kIdleGraceMs + 2 * j.RoundTrip; }

size_t UnplacedFrom(const RuntimeContext& ctx, const std::string& address) {
  if (address.empty()) return 0;
  const auto& joining = ctx.Session.Link->Joining;
  return static_cast<size_t>(
      std::count_if(joining.begin(), joining.end(), [&](const auto& j) { return Unplaced(*j) && j->Address == address; }));
}

std::vector<std::string> IdlePlaceAddresses(const RuntimeContext& ctx) {
  std::vector<std::string> out;
  for (const auto& j : ctx.Session.Link->Joining)
    if (HoldsPlace(*j) && TookNothing(*j)) out.push_back(j->Address);
  return out;
}

PlacingTurn TurnOf(const RuntimeContext& ctx, const JoiningPeer& j, const std::vector<std::string>& placed, int64_t now) {
  // An address the transport does not know holds none and did nothing.
  const size_t places = j.Address.empty() ? 0 : static_cast<size_t>(std::count(placed.begin(), placed.end(), j.Address));
  const AddressRecord::Weight w = ctx.Session.Link->Record.Weigh(j.Address, now);
  return {places, w.last_lost, w.comings, j.WaitingSince, j.InLineSince};
}

// Comebacks that find the line full cost this look each: the links' standings first, and their
// turns only when one stands worse than the newcomer.
JoiningPeer* TurnGivenUpFor(RuntimeContext& ctx, const std::string& address, const JoiningPeer* self) {
  if (address.empty()) return nullptr;
  const int64_t now = ctx.Clock().NowMs();
  const AddressRecord& record = ctx.Session.Link->Record;
  const UnplacedCounts unplaced(ctx, self);
  const size_t newcomer = Share(record.Weigh(address, now), unplaced.Of(address));
  struct Waiter {
    JoiningPeer* j;
    size_t share;
    uint32_t comings;
    PlacingTurn turn;
  };
  std::vector<Waiter> worse;
  std::vector<JoiningPeer*> waiting;
  const JoiningPeer* last_in = nullptr;
  for (const auto& j : ctx.Session.Link->Joining) {
    if (j->step != Step::Waiting) continue;
    waiting.push_back(j.get());
    if (!last_in || j->InLineSince > last_in->InLineSince) last_in = j.get();
    const AddressRecord::Weight w = record.Weigh(j->Address, now);
    const size_t share = Share(w, unplaced.Of(j->Address));
    if (newcomer < share) worse.push_back({j.get(), share, w.comings, {}});
  }
  if (worse.empty()) return nullptr;
  const std::vector<std::string> placed = IdlePlaceAddresses(ctx);
  // The link whose turn to be placed comes next keeps it (no two waiting links share a turn).
  const JoiningPeer* next = nullptr;
  PlacingTurn least{};
  for (const JoiningPeer* o : waiting)
    if (const PlacingTurn t = TurnOf(ctx, *o, placed, now); !next || t < least) {
      next = o;
      least = t;
    }
  // Worst first: the share its address holds, how often its address's links came in, a link that
  // took a turn itself; then the last in turn, looked up only among the worst.
  const auto key = [](const Waiter& w) { return std::make_tuple(w.share, w.comings, w.j->PushedIn); };
  while (!worse.empty()) {
    const auto top = key(*std::max_element(worse.begin(), worse.end(), [&](const Waiter& a, const Waiter& b) { return key(a) < key(b); }));
    const auto tied = std::partition(worse.begin(), worse.end(), [&](const Waiter& w) { return key(w) != top; });
    for (auto w = tied; w != worse.end(); ++w) w->turn = TurnOf(ctx, *w->j, placed, now);
    std::sort(tied, worse.end(), [](const Waiter& a, const Waiter& b) { return a.turn > b.turn; });
    for (auto w = tied; w != worse.end(); ++w)
      if (w->j != last_in && w->j != next) return w->j;
    worse.erase(tied, worse.end());
  }
  return nullptr;
}

}  // namespace velna::runtime
