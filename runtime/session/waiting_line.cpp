#include "runtime/session/waiting_line.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/sys/clock.h"
#include "runtime/core/runtime_context.h"
#include "runtime/session/master_service.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {
namespace {

using Step = JoiningPeer::Step;

bool Unplaced(const JoiningPeer& j) { return j.step == Step::Greeted || j.step == Step::Waiting; }

// Where an address stands (rule 3), the worse the larger: a player of it joined since its last
// loss before all else, then its share, then how its joins last ended, then the time of the
// loss that stands, then since when it asks.
using Standing = std::tuple<bool, size_t, AddressRecord::Standing, int64_t, int64_t>;
Standing StandingOf(const AddressRecord::Weight& w, size_t links, int64_t asking_since) {
  return {w.standing != AddressRecord::Standing::Joined, links + (w.loss_counts ? 1 : 0), w.standing, w.last_lost,
          asking_since};
}

// The addresses of the waiting links, sorted, so each address's count is one search. A link
// still to answer its greeting is not in the line yet: one that comes back at once is nearly
// always there, and would weigh on its address's other links as a second link.
struct WaitingCounts {
  explicit WaitingCounts(const RuntimeContext& ctx) {
    for (const JoiningPeer* j : LineAndPlaces(*ctx.Session.Link))
      if (j->step == Step::Waiting) addresses.push_back(j->Address);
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

bool ClaimsIndex(const JoiningPeer& j, int64_t now) {
  return HoldsPlace(j) && (!TookNothing(j) || now - j.PlacedAt < kIdleGraceMs);
}

size_t UnplacedFrom(const RuntimeContext& ctx, const std::string& address) {
  if (address.empty()) return 0;
  const auto& lined = LineAndPlaces(*ctx.Session.Link);
  const auto lined_from = std::count_if(lined.begin(), lined.end(),
                                        [&](const JoiningPeer* j) { return Unplaced(*j) && j->Address == address; });
  return StillGreetedFrom(*ctx.Session.Link, address) + static_cast<size_t>(lined_from);
}

PlacesHeld PlacesHeldNow(const RuntimeContext& ctx) {
  PlacesHeld out;
  for (const JoiningPeer* j : LineAndPlaces(*ctx.Session.Link)) {
    if (!HoldsPlace(*j)) continue;
    out.all.push_back(j->Address);
    if (TookNothing(*j)) out.idle.push_back(j->Address);
  }
  return out;
}

PlacingTurn TurnOf(const RuntimeContext& ctx, const JoiningPeer& j, const PlacesHeld& placed, int64_t now) {
  // An address the transport does not know holds none and did nothing.
  const auto held = [&](const std::vector<std::string>& places) {
    return j.Address.empty() ? 0 : static_cast<size_t>(std::count(places.begin(), places.end(), j.Address));
  };
  const AddressRecord::Weight w = ctx.Session.Link->Record.Weigh(j.Address, now);
  // Past its bound it goes before every link that came into the line after it, its address's
  // places weighed first so one address's many links take turns with others.
  const bool aged = now >= j.LineAgedAt;
  const size_t all = held(placed.all);
  return {!aged,
          aged ? all : 0,
          aged ? w.last_joined : 0,
          aged ? j.WaitingSince : 0,
          held(placed.idle),
          static_cast<int>(w.standing),
          all,
          w.last_lost,
          j.AskingSince,
          j.WaitingSince,
          j.InLineSince};
}

int64_t LineAgedAt(const RuntimeContext& ctx, const JoiningPeer& j, int64_t now) {
  std::vector<std::string_view> others;
  int64_t unknown = 0;
  for (const JoiningPeer* o : LineAndPlaces(*ctx.Session.Link)) {
    if (o == &j || o->step != Step::Waiting || (!j.Address.empty() && o->Address == j.Address)) continue;
    if (o->Address.empty()) ++unknown;
    else others.push_back(o->Address);
  }
  std::sort(others.begin(), others.end());
  const auto addresses = static_cast<int64_t>(std::unique(others.begin(), others.end()) - others.begin()) + unknown;
  return now + kLineAgeBaseMs + std::min(addresses * kLineAgePerAddressMs, kLineAgeMostMs);
}

// Comebacks that find the line full cost this look each: the links' standings first, and their
// turns only when one stands worse than the newcomer.
TurnGiven TurnGivenUpFor(RuntimeContext& ctx, const std::string& address, int64_t asking_since) {
  if (address.empty()) return {};
  const int64_t now = ctx.Clock().NowMs();
  const AddressRecord& record = ctx.Session.Link->Record;
  const AddressRecord::Weight weight = record.Weigh(address, now);
  // Once after each loss of its address, the turn of its link that came into the line since.
  if (weight.may_hand_on) {
    JoiningPeer* own = nullptr;
    for (JoiningPeer* j : LineAndPlaces(*ctx.Session.Link))
      if (j->step == Step::Waiting && j->Address == address && j->AnsweredAt > weight.last_lost &&
          (!own || j->InLineSince > own->InLineSince))
        own = j;
    if (own) return {own, true};
  }
  const WaitingCounts waiting_from(ctx);
  const Standing newcomer = StandingOf(weight, waiting_from.Of(address) + 1, asking_since);
  struct Waiter {
    JoiningPeer* j;
    Standing standing;
    PlacingTurn turn;
  };
  std::vector<Waiter> worse;
  std::vector<JoiningPeer*> waiting;
  const JoiningPeer* last_in = nullptr;
  for (JoiningPeer* j : LineAndPlaces(*ctx.Session.Link)) {
    if (j->step != Step::Waiting) continue;
    waiting.push_back(j);
    if (!last_in || j->InLineSince > last_in->InLineSince) last_in = j;
    const Standing s = StandingOf(record.Weigh(j->Address, now), waiting_from.Of(j->Address), j->AskingSince);
    if (newcomer < s) worse.push_back({j, s, {}});
  }
  if (worse.empty()) return {};
  // The link let in last keeps its turn only as its address's one link in the line.
  if (last_in && waiting_from.Of(last_in->Address) > 1) last_in = nullptr;
  const PlacesHeld placed = PlacesHeldNow(ctx);
  // The link whose turn to be placed comes next keeps it (no two waiting links share a turn).
  const JoiningPeer* next = nullptr;
  PlacingTurn least{};
  for (const JoiningPeer* o : waiting)
    if (const PlacingTurn t = TurnOf(ctx, *o, placed, now); !next || t < least) {
      next = o;
      least = t;
    }
  // Worst first: where its address stands, a link that took a turn itself; then the last in
  // turn, looked up only among the worst.
  const auto key = [](const Waiter& w) { return std::make_tuple(w.standing, w.j->PushedIn); };
  while (!worse.empty()) {
    const auto top = key(*std::max_element(worse.begin(), worse.end(), [&](const Waiter& a, const Waiter& b) { return key(a) < key(b); }));
    const auto tied = std::partition(worse.begin(), worse.end(), [&](const Waiter& w) { return key(w) != top; });
    for (auto w = tied; w != worse.end(); ++w) w->turn = TurnOf(ctx, *w->j, placed, now);
    std::sort(tied, worse.end(), [](const Waiter& a, const Waiter& b) { return a.turn > b.turn; });
    for (auto w = tied; w != worse.end(); ++w)
      if (w->j != last_in && w->j != next) return {w->j};
    worse.erase(tied, worse.end());
  }
  return {};
}

int64_t HeldWhileWaitedMs(const RuntimeContext& ctx, const JoiningPeer& j, const JoiningPeer& waiter, int64_t now) {
  if (!HoldsPlace(j) || j.step == Step::WaitTurn || TookNothing(j) || waiter.step != Step::Waiting) return -1;
  if (!j.Address.empty() && waiter.Address == j.Address) return -1;
  const AddressRecord& record = ctx.Session.Link->Record;
  if (std::make_pair(record.Weigh(waiter.Address, now).standing, waiter.AskingSince) >=
      std::make_pair(record.Weigh(j.Address, now).standing, j.AskingSince))
    return -1;
  return std::max<int64_t>(0, now - std::max(j.PlacedAt, waiter.WaitingSince));
}

uint64_t PaceWhileWaited(const RuntimeContext& ctx, const JoiningPeer& j, int64_t now) {
  if (!HoldsPlace(j) || j.step == Step::WaitTurn || TookNothing(j)) return 0;
  const AddressRecord& record = ctx.Session.Link->Record;
  const AddressRecord::Standing own = record.Weigh(j.Address, now).standing;
  std::vector<std::string_view> as_well;
  bool waited = false;
  for (const JoiningPeer* o : LineAndPlaces(*ctx.Session.Link)) {
    if (o->step != Step::Waiting || (!j.Address.empty() && o->Address == j.Address)) continue;
    if (record.Weigh(o->Address, now).standing > own) continue;
    as_well.push_back(o->Address);
    waited = waited || now - std::max(j.PlacedAt, o->WaitingSince) >= kHoldWhileWaitedMs;
  }
  if (!waited) return 0;
  std::sort(as_well.begin(), as_well.end());
  const auto addresses = static_cast<uint64_t>(std::unique(as_well.begin(), as_well.end()) - as_well.begin());
  return kSlowestBytesPerSecond * (1 + addresses);
}

JoiningPeer* NextToBePlaced(const RuntimeContext& ctx, int64_t now) {
  const PlacesHeld placed = PlacesHeldNow(ctx);
  JoiningPeer* next = nullptr;
  PlacingTurn least{};
  for (JoiningPeer* j : LineAndPlaces(*ctx.Session.Link)) {
    if (j->step != Step::Waiting || j->Noisy || j->Reader.Buffered() != 0) continue;
    if (const PlacingTurn t = TurnOf(ctx, *j, placed, now); !next || t < least) {
      next = j;
      least = t;
    }
  }
  return next;
}

bool OverItsShare(const RuntimeContext& ctx, const JoiningPeer& j, const std::string& waiting, bool indexes, size_t free,
                  int64_t now) {
  if (j.Address.empty() || waiting.empty() || waiting == j.Address) return false;
  std::vector<std::string_view> addresses;
  size_t held = 0;
  for (const JoiningPeer* o : LineAndPlaces(*ctx.Session.Link)) {
    const bool placed = HoldsPlace(*o);
    if (!placed && o->step != Step::Waiting) continue;
    if (!o->Address.empty()) addresses.push_back(o->Address);
    if (placed && o->Address == j.Address && (!indexes || ClaimsIndex(*o, now))) ++held;
  }
  std::sort(addresses.begin(), addresses.end());
  const size_t n = static_cast<size_t>(std::unique(addresses.begin(), addresses.end()) - addresses.begin());
  const size_t room = indexes ? free : kMostPlaces;
  const size_t share = std::max<size_t>(1, (room + n - 1) / std::max<size_t>(n, 1));
  return held > share;
}

}  // namespace velna::runtime
