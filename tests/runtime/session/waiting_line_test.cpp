// The waiting line's rules, each shown both ways: what marks an address and what does not, how
// long a loss counts, which link gives its turn in a full line, and what the record of addresses
// keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/session/address_record.h"
#include "runtime/session/master_service.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "runtime/session/waiting_line.h"
#include "tests/runtime/session/join_crowd.h"
#include "tests/runtime/session/set_links.h"

namespace velna::runtime::testing {
namespace {

using Stop = RawJoiner::Stop;

TEST(AddressRecordRules, ALossCountsFromTheLastOneForItsShareOnlyUntilAJoinStandsInItsPlace) {
  using Standing = AddressRecord::Standing;
  const struct {
    std::vector<int64_t> losses;
    int64_t joined;  // -1: none
    int64_t at;
    bool counts;
    Standing standing;
  } cases[] = {
      {{}, -1, 0, false, Standing::Stranger},
      {{0}, -1, 0, true, Standing::Lost},
      {{0}, -1, AddressRecord::kLossShareMs - 1, true, Standing::Lost},
      {{0}, -1, AddressRecord::kLossShareMs, false, Standing::Lost},
      {{0, 20000}, -1, AddressRecord::kLossShareMs, true, Standing::Lost},  // the last loss, not the first
      {{0, 20000}, -1, 20000 + AddressRecord::kLossShareMs, false, Standing::Lost},
      {{0}, 1000, 1000, false, Standing::Joined},   // a join after the loss stands in its place
      {{2000}, 1000, 2000, true, Standing::Lost},   // and a later loss in place of the join
      {{}, 0, AddressRecord::kKeptMs - 1, false, Standing::Joined},
      {{}, 0, AddressRecord::kKeptMs, false, Standing::Stranger},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.losses.size()) + " losses, joined at " + std::to_string(c.joined) + ", at " +
                 std::to_string(c.at));
    AddressRecord r;
    for (int64_t t : c.losses) r.Lost("10.0.0.1", t);
    if (c.joined >= 0) r.Joined("10.0.0.1", c.joined);
    EXPECT_EQ(r.Weigh("10.0.0.1", c.at).loss_counts, c.counts);
    EXPECT_EQ(r.Weigh("10.0.0.1", c.at).standing, c.standing);
    EXPECT_EQ(r.Weigh("10.0.0.2", c.at).standing, Standing::Stranger) << "another address";
  }
}

TEST(AddressRecordRules, WhatAnAddressDidIsKeptForItsTimeThenForgotten) {
  AddressRecord r;
  r.Lost("10.0.0.1", 1000);
  EXPECT_EQ(r.Weigh("10.0.0.1", 1000 + AddressRecord::kKeptMs - 1).last_lost, 1000);
  EXPECT_EQ(r.Weigh("10.0.0.1", 1000 + AddressRecord::kKeptMs).last_lost, AddressRecord::kNone);
  EXPECT_EQ(r.Weigh("10.0.0.1", 1000 + AddressRecord::kKeptMs).standing, AddressRecord::Standing::Stranger);
  // Coming back after that, it starts as a new address.
  r.Joined("10.0.0.1", 1000 + AddressRecord::kKeptMs);
  EXPECT_EQ(r.Weigh("10.0.0.1", 1000 + AddressRecord::kKeptMs).standing, AddressRecord::Standing::Joined);
  r.Lost("10.0.0.1", 2000 + AddressRecord::kKeptMs);
  EXPECT_EQ(r.Weigh("10.0.0.1", 2000 + AddressRecord::kKeptMs).last_lost, 2000 + AddressRecord::kKeptMs);
}

// A hand-on can be all an entry holds: the address's loss was forgotten between the master's two
// looks at the clock in one hand-on. It is seen then, stands as a new address, and ages out.
TEST(AddressRecordRules, AnEntryHoldingOnlyAHandOnIsSeenAndAgesOut) {
  constexpr int64_t kAt = AddressRecord::kKeptMs;
  AddressRecord r;
  r.Lost("10.0.0.1", 0);
  r.HandedOn("10.0.0.1", kAt);  // the loss is forgotten as the hand-on comes
  for (const int64_t at : {kAt, kAt + AddressRecord::kKeptMs - 1}) {
    SCOPED_TRACE(at);
    const AddressRecord::Weight w = r.Weigh("10.0.0.1", at);
    EXPECT_EQ(w.standing, AddressRecord::Standing::Stranger);
    EXPECT_EQ(w.last_lost, AddressRecord::kNone);
    EXPECT_FALSE(w.loss_counts);
  }
  r.Lost("10.0.0.2", kAt + 1);  // a sweep comes with a new address
  EXPECT_EQ(r.Size(), 2u) << "seen at its hand-on, it is kept";
  r.Lost("10.0.0.3", kAt + 1 + AddressRecord::kKeptMs);
  EXPECT_EQ(r.Size(), 1u) << "the hand-on aged out with its time";
}

// An address asks since its first ask while it keeps asking; a long while away, a loss or a join
// starts it anew, and what the record forgets it forgets too.
TEST(AddressRecordRules, AnAddressAsksSinceItsFirstAskWhileItKeepsAsking) {
  constexpr int64_t kKept = AddressRecord::kAskKeptMs;
  constexpr int64_t kNone = AddressRecord::kNone;
  enum Kind { kAsk, kLoss, kJoin, kAnew };
  const struct {
    const char* what;
    std::vector<std::pair<Kind, int64_t>> deeds;  // in order
    int64_t at;
    int64_t since;
  } cases[] = {
      {"one ask", {{kAsk, 1000}}, 1000, 1000},
      {"asked again in time", {{kAsk, 1000}, {kAsk, 1000 + kKept - 1}}, 1000 + kKept, 1000},
      {"away too long", {{kAsk, 1000}, {kAsk, 1000 + kKept}}, 1000 + kKept, 1000 + kKept},
      {"no ask for its while", {{kAsk, 1000}}, 1000 + kKept, kNone},
      {"a loss since", {{kAsk, 1000}, {kLoss, 3000}, {kAsk, 5000}}, 5000, 5000},
      {"a join since", {{kAsk, 1000}, {kJoin, 3000}, {kAsk, 5000}}, 5000, 5000},
      {"a loss after the last ask", {{kAsk, 1000}, {kLoss, 3000}}, 3000, kNone},
      {"a loss before the first", {{kLoss, 3000}, {kAsk, 5000}, {kAsk, 6000}}, 6000, 5000},
      {"gave way to those that waited", {{kAsk, 1000}, {kAnew, 4000}, {kAsk, 5000}}, 5000, 4000},
      {"gave way, then away too long", {{kAsk, 1000}, {kAnew, 4000}, {kAsk, 4000 + kKept}}, 4000 + kKept, 4000 + kKept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AddressRecord r;
    for (const auto& [kind, t] : c.deeds) {
      if (kind == kLoss) r.Lost("10.0.0.1", t);
      if (kind == kJoin) r.Joined("10.0.0.1", t);
      if (kind == kAnew) r.AsksAnew("10.0.0.1", t);
      if (kind != kAsk) continue;
      const int64_t since = r.Asked("10.0.0.1", t);
      EXPECT_EQ(since, r.Weigh("10.0.0.1", t).asking_since) << "as it says";
    }
    EXPECT_EQ(r.Weigh("10.0.0.1", c.at).asking_since, c.since);
    EXPECT_EQ(r.Weigh("10.0.0.2", c.at).asking_since, kNone) << "another address";
  }
  AddressRecord r;
  r.Asked("10.0.0.1", 0);
  r.Lost("10.0.0.2", AddressRecord::kKeptMs);  // a sweep comes with a new address
  EXPECT_EQ(r.Size(), 1u) << "an ask ages out with its time";
  EXPECT_EQ(r.Asked("", 7), 7) << "an unknown address asks from now";
}

std::string NthAddress(size_t i) {
  return "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." + std::to_string(i % 256);
}

// Ten thousand addresses churning for a minute are all still there; ever new ones beyond the
// bound cost it no more than its bound.
TEST(AddressRecordRules, TenThousandChurningAddressesAreAllRememberedAndTheRecordStaysBounded) {
  AddressRecord r;
  constexpr size_t kChurning = 10000;
  for (int64_t t = 0; t < 60000; t += 5000)
    for (size_t i = 0; i < kChurning; ++i) i % 2 ? r.Lost(NthAddress(i), t) : r.Joined(NthAddress(i), t);
  size_t remembered = 0;
  for (size_t i = 0; i < kChurning; ++i)
    remembered += r.Weigh(NthAddress(i), 60000).standing == (i % 2 ? AddressRecord::Standing::Lost : AddressRecord::Standing::Joined);
  EXPECT_EQ(remembered, kChurning);
  for (size_t i = kChurning; i < kChurning + 4 * AddressRecord::kMost; ++i) {
    r.Lost(NthAddress(i), 60000 + static_cast<int64_t>(i));
    ASSERT_LE(r.Size(), AddressRecord::kMost);
  }
}

// Asks from ever new addresses fill a record that holds what thousands of addresses did: the
// asks go, what the addresses did stays, and the record stays bounded.
TEST(AddressRecordRules, AsksFromEverNewAddressesNeverPushOutWhatAddressesDid) {
  AddressRecord r;
  constexpr size_t kDid = AddressRecord::kMost / 2;
  for (size_t i = 0; i < kDid; ++i) i % 2 ? r.Lost(NthAddress(i), 0) : r.Joined(NthAddress(i), 0);
  for (size_t i = kDid; i < kDid + 3 * AddressRecord::kMost; ++i) {
    r.Asked(NthAddress(i), 1000 + static_cast<int64_t>(i));
    ASSERT_LE(r.Size(), AddressRecord::kMost);
  }
  const int64_t now = 1000 + static_cast<int64_t>(kDid + 3 * AddressRecord::kMost);
  size_t remembered = 0;
  for (size_t i = 0; i < kDid; ++i)
    remembered += r.Weigh(NthAddress(i), now).standing ==
                  (i % 2 ? AddressRecord::Standing::Lost : AddressRecord::Standing::Joined);
  EXPECT_EQ(remembered, kDid);
  EXPECT_NE(r.Weigh(NthAddress(kDid + 3 * AddressRecord::kMost - 1), now).asking_since, AddressRecord::kNone)
      << "the latest asks are kept";
}

// A first-time player tries again every few seconds while ever new addresses ask, far more of
// them between two of its tries than the record holds: from its second try on it asks since that
// try, however many come; one that asked once is let go of first. The memory for those let go of
// is taken only once the record lets one go.
TEST(AddressRecordRules, AnAddressThatTriesAgainKeepsItsAgeAgainstEverNewAddresses) {
  const struct {
    const char* what;
    int64_t tries_every;
  } cases[] = {{"every 3 s", 3000}, {"every 25 s", 25000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AddressRecord r;
    const std::string player = "192.168.7.7";
    constexpr int64_t kFirstMs = 30000;
    EXPECT_EQ(r.Asked(player, kFirstMs), kFirstMs);
    size_t next = 0;
    int64_t since = -1;
    for (int64_t t = kFirstMs; t < kFirstMs + 8 * c.tries_every; t += c.tries_every) {
      EXPECT_EQ(r.LetGoBytes() == 0, next < AddressRecord::kMost) << "no memory for those let go of until one is";
      // More new addresses between two tries than the record holds, each asking once.
      constexpr size_t kBetween = AddressRecord::kMost + AddressRecord::kMost / 2;
      for (size_t k = 0; k < kBetween; ++k)
        r.Asked(NthAddress(next++), t + static_cast<int64_t>(k) * c.tries_every / static_cast<int64_t>(kBetween));
      const int64_t asks_since = r.Asked(player, t + c.tries_every);
      if (since < 0) since = asks_since;
      ASSERT_EQ(asks_since, since) << "at " << t;
      ASSERT_LE(r.Size(), AddressRecord::kMost);
    }
    EXPECT_EQ(since, kFirstMs + c.tries_every) << "it asks since its second try";
  }
}

// What the sweeps cost, counted: each new address a constant share of entries looked at,
// whether the record fills with addresses of one moment, of ever later moments, or ages out
// while it is far from full; and what aged out goes without the record filling.
TEST(AddressRecordRules, TheSweepCostsEachNewAddressAConstantShareAndAgedEntriesGo) {
  const struct {
    const char* what;
    int64_t step_every;  // the clock moves 1 ms every this many addresses
    int64_t start_gap;   // ms between the first half of the addresses and the second
  } cases[] = {
      {"all at one moment", 1 << 30, 0},
      {"each a moment after the last", 1, 0},
      {"half aged out before the rest come", 1 << 30, AddressRecord::kKeptMs},
  };
  constexpr size_t kNew = 3 * AddressRecord::kMost;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AddressRecord r;
    int64_t now = 0;
    for (size_t i = 0; i < kNew; ++i) {
      if (i == kNew / 2) now += c.start_gap;
      now += static_cast<int64_t>(i) % c.step_every == 0 && i > 0 ? 1 : 0;
      r.Lost(NthAddress(i), now);
      ASSERT_LE(r.SweepWork(), 4 * AddressRecord::kMost + 12 * i) << "after " << i << " new addresses";
    }
    EXPECT_LE(r.Size(), AddressRecord::kMost);
    EXPECT_LE(r.SweepWork(), 12 * kNew) << "entries looked at by the sweeps for " << kNew << " new addresses";
  }
  // Far from full, what aged out goes once the record is next added to.
  AddressRecord r;
  for (size_t i = 0; i < 100; ++i) r.Lost(NthAddress(i), 0);
  r.Lost("10.9.9.9", AddressRecord::kKeptMs);
  EXPECT_EQ(r.Size(), 1u);
}

// A master whose every free index is claimed by holders (placed, answering nothing, within their
// grace while the clock stands), so links that answer their greeting wait in the line.
struct FullLine {
  FullLine() {
    for (size_t i = 0; i + 1 < kNetPlayerCount; ++i)
      links.push_back(std::make_unique<RawJoiner>(MasterPort(f), Stop::HoldHeaders, "127.0.1." + std::to_string(i + 1)));
    Settle([&] {
      return std::all_of(links.begin(), links.end(), [](const auto& l) { return !l->Held().empty(); });
    });
  }
  SessionLink& Link() { return *f.master->ctx().Session.Link; }
  int64_t Now() { return f.master->h.clock.Peek(); }
  void Settle(const std::function<bool()>& done) {
    f.Settle([&] {
      for (auto& l : links) l->Poll();
      return done();
    });
  }
  size_t Waiting(const std::string& from = "") {
    const auto& joining = Link().Joining;
    return static_cast<size_t>(std::count_if(joining.begin(), joining.end(), [&](const auto& j) {
      return j->step == JoiningPeer::Step::Waiting && (from.empty() || j->Address == from);
    }));
  }
  // A link from `from` that answers its greeting: once it waits, or was closed.
  RawJoiner* Comes(const std::string& from) {
    const size_t before = Waiting(from);
    links.push_back(std::make_unique<RawJoiner>(MasterPort(f), Stop::AfterGreeting, from));
    RawJoiner* l = links.back().get();
    from_[l] = from;
    Settle([&] { return l->Closed() || Waiting(from) > before; });
    return l;
  }
  // `per` links from each of as many addresses as fill the line, 127.0.2.1 on, by address (the
  // last of each).
  std::map<std::string, RawJoiner*> Fill(size_t per = 1) {
    std::map<std::string, RawJoiner*> by_address;
    for (size_t i = 1; Waiting() < kMostWaiting; ++i) {
      const std::string from = "127.0.2." + std::to_string(i);
      for (size_t k = 0; k < per && Waiting() < kMostWaiting; ++k) by_address[from] = Comes(from);
    }
    return by_address;
  }
  // Closes a waiting link, making room in the line.
  void Drop(RawJoiner* l) {
    const size_t before = Waiting();
    std::erase_if(links, [&](const auto& p) { return p.get() == l; });
    Settle([&] { return Waiting() < before; });
  }
  // The newest link in the line from `from`.
  RawJoiner* Last(const std::string& from) {
    for (auto it = links.rbegin(); it != links.rend(); ++it)
      if ((*it)->Greeted() && !(*it)->Closed() && from_[it->get()] == from) return it->get();
    return nullptr;
  }
  std::map<const RawJoiner*, std::string> from_;

  SessionFixture f;
  std::vector<std::unique_ptr<RawJoiner>> links;
};

constexpr const char* kLossyAddress = "127.0.0.7";
constexpr const char* kJoinedAddress = "127.0.0.8";

// A full line of two links from each address is found by a newcomer from an address whose joins
// ended by their own doing at `losses` (ms before it comes). Its loss counts as one more of its
// links for 30 s from the last: while it does, the newcomer stands as large a share as any in
// the line and worse for its loss, and is told "-2"; after that it takes a turn.
TEST(WaitingLineRules, ALossCountsAsOneMoreLinkForThirtySecondsFromTheLast) {
  const struct {
    std::vector<int64_t> losses_ago;
    bool let_in;
  } cases[] = {
      {{}, true},
      {{0}, false},
      {{AddressRecord::kLossShareMs - 1}, false},
      {{AddressRecord::kLossShareMs}, true},
      {{AddressRecord::kLossShareMs + 20000, AddressRecord::kLossShareMs - 1}, false},  // the last, not the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.losses_ago.size()) + " losses, the last " +
                 (c.losses_ago.empty() ? std::string("none") : std::to_string(c.losses_ago.back())) + " ms ago");
    FullLine line;
    line.Fill(2);
    for (int64_t ago : c.losses_ago) line.Link().Record.Lost(kLossyAddress, line.Now() - ago);
    RawJoiner* newcomer = line.Comes(kLossyAddress);
    EXPECT_EQ(newcomer->Greeted(), c.let_in);
    EXPECT_EQ(newcomer->Heard("-2"), !c.let_in);
  }
}

// Among addresses that stand alike a newcomer takes no turn, however often it tries: the line
// keeps its order. One whose address stands better takes the turn of the link whose address
// stands worst (the later loss first), which is not marked for it and takes a turn again when
// its address stands better than a waiting one's.
TEST(WaitingLineRules, ANewcomerTakesOnlyTheTurnOfOneThatStandsWorse) {
  FullLine line;
  const std::map<std::string, RawJoiner*> in_line = line.Fill();
  for (int i = 0; i < 3; ++i) {
    RawJoiner* stranger = line.Comes("127.0.3.1");
    EXPECT_TRUE(stranger->Heard("-2")) << "try " << i;
  }
  line.Link().Record.Lost("127.0.2.20", line.Now() - 2000);
  line.Link().Record.Lost("127.0.2.30", line.Now() - 1000);
  line.Link().Record.Joined(kJoinedAddress, line.Now());
  RawJoiner* joined = line.Comes(kJoinedAddress);
  ASSERT_TRUE(joined->Greeted());
  line.Settle([&] { return in_line.at("127.0.2.30")->Closed(); });
  EXPECT_EQ(in_line.at("127.0.2.30")->Told(), std::string(kJoinRefusedPrefix) + std::string(kLineTurnedOverWords))
      << "the later loss stands worse";
  EXPECT_FALSE(in_line.at("127.0.2.20")->Closed());
  EXPECT_EQ(line.Link().Record.Weigh("127.0.2.30", line.Now()).last_lost, line.Now() - 1000) << "a turnover marks no one";
  // A stranger stands better than an address whose loss still counts.
  RawJoiner* stranger = line.Comes("127.0.3.1");
  EXPECT_TRUE(stranger->Greeted());
  line.Settle([&] { return in_line.at("127.0.2.20")->Closed(); });
  EXPECT_TRUE(in_line.at("127.0.2.20")->Closed());
  EXPECT_FALSE(joined->Closed());
  EXPECT_EQ(line.Waiting(), kMostWaiting);
}

// A newcomer told "-2" that tries again stands before the links that asked after it, though they
// stand as it does otherwise: it takes the turn of one of them that came into room (not the last
// let in), and its turn to be placed comes before theirs.
TEST(WaitingLineRules, ANewcomerThatTriesAgainStandsBeforeThoseThatAskedAfterIt) {
  FullLine line;
  const std::map<std::string, RawJoiner*> in_line = line.Fill();
  EXPECT_TRUE(line.Comes("127.0.3.1")->Heard("-2")) << "those in the line asked no later";
  line.f.master->h.clock.Advance(500);  // within the placed joins' grace
  line.Drop(in_line.at("127.0.2.8"));
  line.Drop(in_line.at("127.0.2.9"));
  RawJoiner* after = line.Comes("127.0.3.2");
  RawJoiner* last = line.Comes("127.0.3.3");
  ASSERT_TRUE(after->Greeted());
  ASSERT_TRUE(last->Greeted());
  EXPECT_TRUE(line.Comes("127.0.3.4")->Heard("-2")) << "one that asked later still stands as the rest";
  RawJoiner* again = line.Comes("127.0.3.1");
  ASSERT_TRUE(again->Greeted()) << again->Told();
  line.Settle([&] { return after->Closed(); });
  EXPECT_EQ(after->Told(), std::string(kJoinRefusedPrefix) + std::string(kLineTurnedOverWords));
  EXPECT_FALSE(last->Closed()) << "the link let in last keeps its turn";
  RuntimeContext& ctx = line.f.master->ctx();
  const auto peer = [&](const std::string& from) -> const JoiningPeer& {
    for (const auto& j : line.Link().Joining)
      if (j->Address == from && j->step == JoiningPeer::Step::Waiting) return *j;
    ADD_FAILURE() << from << " does not wait";
    return *line.Link().Joining.front();
  };
  const PlacesHeld held = PlacesHeldNow(ctx);
  EXPECT_LT(TurnOf(ctx, peer("127.0.3.1"), held, line.Now()), TurnOf(ctx, peer("127.0.3.3"), held, line.Now()));
  EXPECT_LT(TurnOf(ctx, peer("127.0.2.1"), held, line.Now()), TurnOf(ctx, peer("127.0.3.1"), held, line.Now()))
      << "after those that asked before it";
}

// Never given way: the link whose turn to be placed comes next; and the link let in last, though
// it pushed in and stands as the others do, while it is its address's one link in the line.
// With another of its address there, it gives way as any other: a link that comes back at once
// does not keep its address's later turn by coming last.
TEST(WaitingLineRules, TheNextToBePlacedAndTheLastLetInKeepTheirTurns) {
  {
    FullLine line;
    RawJoiner* next = line.Comes("127.0.4.1");
    const std::map<std::string, RawJoiner*> in_line = line.Fill();
    // The other link of its address comes in last, into room.
    line.Drop(in_line.at("127.0.2.9"));
    RawJoiner* last = line.Comes("127.0.4.1");
    ASSERT_TRUE(last->Greeted());
    RawJoiner* newcomer = line.Comes("127.0.3.1");
    EXPECT_TRUE(newcomer->Greeted());
    line.Settle([&] { return last->Closed(); });
    EXPECT_TRUE(last->Closed());
    EXPECT_FALSE(next->Closed()) << next->Told();
  }
  {
    FullLine line;
    const std::map<std::string, RawJoiner*> in_line = line.Fill();
    line.Link().Record.Lost("127.0.2.20", line.Now());
    RawJoiner* pushed = line.Comes("127.0.3.1");
    ASSERT_TRUE(pushed->Greeted());
    line.Settle([&] { return in_line.at("127.0.2.20")->Closed(); });
    line.Link().Record.Joined(kJoinedAddress, line.Now());
    RawJoiner* joined = line.Comes(kJoinedAddress);
    ASSERT_TRUE(joined->Greeted());
    RawJoiner* last_filled = in_line.at("127.0.2." + std::to_string(in_line.size()));
    line.Settle([&] { return last_filled->Closed(); });
    EXPECT_TRUE(last_filled->Closed()) << "of the rest, the one whose turn comes last";
    EXPECT_FALSE(pushed->Closed()) << "the link let in last keeps its turn";
  }
}

// A link greeted while the line had room that finds it full as it answers is weighed as one not
// yet come. It never takes its own address's turn when its address lost nothing (the honest
// joiner's here), nor one of an
// address that stands as it does; it takes the turn of one that stands worse, and is flagged as
// one that pushed in: it gives way before links that came into room.
TEST(WaitingLineRules, ALinkThatFindsTheLineFullAsItAnswersPushesInOnlyPastOneThatStandsWorse) {
  const struct {
    const char* from;
    bool another_lost;  // a link of another address in the line stands worse for a loss
  } cases[] = {
      {"127.0.2.5", false},  // the honest joiner's address
      {"127.0.3.1", false},
      {"127.0.3.1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.another_lost ? ", another lost" : ""));
    FullLine line;
    const std::map<std::string, RawJoiner*> in_line = line.Fill();
    RawJoiner* honest = in_line.at("127.0.2.5");
    if (c.another_lost) line.Link().Record.Lost("127.0.2.7", line.Now());
    line.Drop(in_line.at("127.0.2.9"));
    // Greeted while there is room, it answers a round trip later, once another filled the line.
    line.links.push_back(std::make_unique<RawJoiner>(MasterPort(line.f), Stop::AfterGreeting, c.from));
    RawJoiner* late = line.links.back().get();
    late->AnswerAfter(200, [&line] { return line.Now(); });
    line.Settle([&] { return late->Greeted(); });
    ASSERT_TRUE(late->Greeted());
    line.Comes("127.0.3.2");
    ASSERT_EQ(line.Waiting(), kMostWaiting);
    // Two that come later asked as it did, so they stand as it does.
    for (const char* later : {"127.0.3.3", "127.0.3.4"}) line.Link().Record.Asked(later, line.Now());
    line.f.master->h.clock.Advance(250);
    const size_t before = line.Waiting(c.from);
    RawJoiner* worse = in_line.at("127.0.2.7");
    line.Settle([&] { return late->Closed() || (line.Waiting(c.from) > before && (!c.another_lost || worse->Closed())); });
    EXPECT_FALSE(honest->Closed()) << honest->Told();
    EXPECT_EQ(late->Closed(), !c.another_lost);
    EXPECT_EQ(worse->Closed(), c.another_lost);
    EXPECT_EQ(line.Waiting(), kMostWaiting);
    if (!c.another_lost) continue;
    // Two more come into room after it; of the three, the one that pushed in gives way first to
    // a newcomer that stands better, though the last of them is the one let in last.
    line.Drop(in_line.at("127.0.2.11"));
    RawJoiner* first_into_room = line.Comes("127.0.3.3");
    line.Drop(in_line.at("127.0.2.12"));
    line.Comes("127.0.3.4");
    line.Link().Record.Joined(kJoinedAddress, line.Now());
    ASSERT_TRUE(line.Comes(kJoinedAddress)->Greeted());
    line.Settle([&] { return late->Closed(); });
    EXPECT_TRUE(late->Closed());
    EXPECT_FALSE(first_into_room->Closed());
  }
}

// An address's share is its links in the line: one still to answer its greeting does not make it
// stand worse, so a newcomer of a stranger takes no turn for it; a second link waiting does.
TEST(WaitingLineRules, AnAddressShareCountsItsLinksInTheLineNotThoseStillToAnswer) {
  for (const bool second_waits : {false, true}) {
    SCOPED_TRACE(second_waits ? "two waiting" : "one waiting, one greeted");
    FullLine line;
    line.Comes("127.0.2.200");  // the next to be placed, which keeps its turn
    RawJoiner* first = line.Comes("127.0.4.1");
    RawJoiner* second = nullptr;
    if (second_waits) {
      second = line.Comes("127.0.4.1");
    } else {
      line.links.push_back(std::make_unique<RawJoiner>(MasterPort(line.f), Stop::AfterGreeting, "127.0.4.1"));
      second = line.links.back().get();
      second->AnswerAfter(AddressRecord::kKeptMs, [&line] { return line.Now(); });
      line.Settle([&] { return second->Greeted(); });
    }
    line.Fill();
    RawJoiner* newcomer = line.Comes("127.0.3.1");
    EXPECT_EQ(newcomer->Greeted(), second_waits);
    EXPECT_EQ(newcomer->Heard("-2"), !second_waits);
    // The later of the two gives way.
    EXPECT_FALSE(first->Closed()) << first->Told();
    EXPECT_EQ(second->Closed(), second_waits);
  }
}

// Once after each loss of its address a newcomer takes the turn of its address's link that came
// into the line since that loss, and answers into that turn's place in the order: a quiet link
// that comes back at once keeps its address's turn from the address's other users for one loss
// at most. Not for a link that was in the line before the loss, not twice for one loss, not
// for an address that lost nothing; the hand-on marks no one.
TEST(WaitingLineRules, OnceAfterEachLossANewcomerTakesItsOwnAddressesLaterTurn) {
  constexpr const char* kShared = "127.0.4.1";
  const struct {
    const char* name;
    bool lost;
    bool lost_before_it_came;
    bool handed;
    bool answers_late = false;  // the room it keeps is held for it meanwhile
  } cases[] = {
      {"lost before the waiting link came", true, true, true},
      {"lost before, the newcomer answering late", true, true, true, true},
      {"lost after the waiting link came", true, false, false},
      {"lost nothing", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FullLine line;
    line.Comes("127.0.2.200");  // the next to be placed
    if (c.lost && c.lost_before_it_came) line.Link().Record.Lost(kShared, line.Now() - 1);
    RawJoiner* quiet = line.Comes(kShared);
    ASSERT_TRUE(quiet->Greeted());
    if (c.lost && !c.lost_before_it_came) {
      line.f.master->h.clock.Advance(1);
      line.Link().Record.Lost(kShared, line.Now());
    }
    line.Fill();
    const auto turn_of = [&](const std::string& from) -> std::pair<uint64_t, int64_t> {
      for (const auto& j : line.Link().Joining)
        if (j->step == JoiningPeer::Step::Waiting && j->Address == from) return {j->InLineSince, j->WaitingSince};
      return {};
    };
    const auto quiets_turn = turn_of(kShared);
    const int64_t lost_at = line.Link().Record.Weigh(kShared, line.Now()).last_lost;
    line.f.master->h.clock.Advance(100);
    RawJoiner* honest = nullptr;
    if (c.answers_late) {
      line.links.push_back(std::make_unique<RawJoiner>(MasterPort(line.f), Stop::AfterGreeting, kShared));
      honest = line.links.back().get();
      honest->AnswerAfter(200, [&line] { return line.Now(); });
      line.Settle([&] { return honest->Greeted(); });
      EXPECT_TRUE(line.Comes("127.0.3.9")->Heard("-2")) << "the room is held";
      line.f.master->h.clock.Advance(250);
      line.Settle([&] { return honest->Closed() || line.Waiting(kShared) > 0; });
    } else {
      honest = line.Comes(kShared);
    }
    EXPECT_EQ(honest->Greeted(), c.handed);
    EXPECT_EQ(honest->Heard("-2"), !c.handed);
    line.Settle([&] { return quiet->Closed() || !c.handed; });
    EXPECT_EQ(quiet->Closed(), c.handed);
    EXPECT_EQ(line.Waiting(), kMostWaiting);
    EXPECT_EQ(line.Link().Record.Weigh(kShared, line.Now()).last_lost, lost_at) << "no one is marked for it";
    if (!c.handed) continue;
    EXPECT_EQ(quiet->Told(), std::string(kJoinRefusedPrefix) + std::string(kLineTurnedOverWords));
    EXPECT_EQ(turn_of(kShared), quiets_turn) << "the turn keeps its place in the order";
    for (const auto& j : line.Link().Joining) {
      if (j->step == JoiningPeer::Step::Waiting && j->Address == kShared) {
        EXPECT_FALSE(j->PushedIn) << "it took its own address's turn: it pushed in past no one";
      }
    }
    // The quiet link back at once: the loss's hand-on is spent, and the honest link came since.
    RawJoiner* back = line.Comes(kShared);
    EXPECT_TRUE(back->Heard("-2"));
    EXPECT_FALSE(honest->Closed());
    // A later loss hands on no turn of a link that waited since before it.
    line.f.master->h.clock.Advance(1);
    line.Link().Record.Lost(kShared, line.Now());
    line.f.master->h.clock.Advance(100);
    EXPECT_TRUE(line.Comes(kShared)->Heard("-2"));
    EXPECT_FALSE(honest->Closed());
  }
}

// Waiting links are placed by how their addresses' joins last ended, a join with its player in
// first, a loss last and the later loss later; then in the order they answered, however often
// their addresses came; an address holding an idle place after those that hold none; and of
// those that stand alike, one holding a place taking files after one that holds none.
TEST(WaitingLineRules, WaitingLinksArePlacedByHowTheirAddressesJoinsLastEndedThenInTurn) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  AddressRecord& record = mc.Session.Link->Record;
  const int64_t now = f.master->h.clock.Peek();
  record.Joined("10.0.0.1", now - 5000);
  record.Lost("10.0.0.3", now - 3000);
  record.Lost("10.0.0.4", now - 1000);
  record.Lost("10.0.0.5", now - 9000);
  record.Joined("10.0.0.5", now - 8000);  // joined since its loss
  record.Joined("10.0.0.6", now - 5000);
  const struct {
    const char* address;
    int64_t answered_ago;
  } links[] = {
      {"10.0.0.4", 9000}, {"10.0.0.3", 8000}, {"10.0.0.2", 3000}, {"10.0.0.7", 4000},
      {"10.0.0.1", 1000}, {"10.0.0.5", 500},  {"10.0.0.6", 7000},
  };
  const std::vector<std::string> expected = {"10.0.0.1", "10.0.0.5", "10.0.0.2", "10.0.0.7", "10.0.0.3",
                                            "10.0.0.4", "10.0.0.6"};
  // 10.0.0.7 holds a place taking files: it goes after the stranger that answered after it, and
  // before an address that stands worse.
  const PlacesHeld places_held{.idle = {"10.0.0.6"}, .all = {"10.0.0.6", "10.0.0.7"}};
  std::vector<std::pair<PlacingTurn, std::string>> turns;
  uint64_t entry = 0;
  for (const auto& l : links) {
    JoiningPeer j;
    j.Address = l.address;
    j.step = JoiningPeer::Step::Waiting;
    j.WaitingSince = now - l.answered_ago;
    j.InLineSince = ++entry;
    turns.emplace_back(TurnOf(mc, j, places_held, now), l.address);
  }
  std::sort(turns.begin(), turns.end());
  std::vector<std::string> order;
  for (const auto& t : turns) order.push_back(t.second);
  EXPECT_EQ(order, expected);
  // Every place is counted for its address, and apart those that took nothing.
  auto& joining = mc.Session.Link->Joining;
  for (const auto& [address, answers] : {std::pair{"10.0.0.8", 0}, {"10.0.0.9", 3}, {"10.0.0.9", 0}}) {
    joining.push_back(std::make_unique<JoiningPeer>());
    joining.back()->Address = address;
    joining.back()->step = JoiningPeer::Step::WaitHeaderAnswer;
    joining.back()->Answers = answers;
  }
  joining.push_back(std::make_unique<JoiningPeer>());
  joining.back()->Address = "10.0.0.10";  // waiting: no place
  joining.back()->step = JoiningPeer::Step::Waiting;
  PlacesHeld held = PlacesHeldNow(mc);
  std::sort(held.all.begin(), held.all.end());
  EXPECT_EQ(held.all, (std::vector<std::string>{"10.0.0.8", "10.0.0.9", "10.0.0.9"}));
  EXPECT_EQ(held.idle, (std::vector<std::string>{"10.0.0.8", "10.0.0.9"}));
  joining.clear();
}

// The link whose turn to be placed comes next never gives it to a newcomer, though it alone
// stands worse: here its address's loss still counts, and it is next as the others' addresses
// hold idle places.
TEST(WaitingLineRules, TheLinkWhoseTurnComesNextKeepsItThoughItAloneStandsWorse) {
  SetLinks s;
  s.ctx().Session.Link->Record.Lost("10.0.0.1", s.Now() - 1000);
  JoiningPeer& next = s.Waits("10.0.0.1", 1);
  for (uint64_t i = 2; i < 5; ++i) {
    const std::string other = "10.0.1." + std::to_string(i);
    s.Placed(other, 0);
    s.Waits(other, i);
  }
  const PlacesHeld held = PlacesHeldNow(s.ctx());
  for (const auto& j : s.ctx().Session.Link->Joining) {
    if (j.get() != &next && j->step == JoiningPeer::Step::Waiting) {
      ASSERT_LT(TurnOf(s.ctx(), next, held, s.Now()), TurnOf(s.ctx(), *j, held, s.Now())) << "it is next";
    }
  }
  EXPECT_EQ(TurnGivenUpFor(s.ctx(), "10.0.2.1", s.Now()).j, nullptr);
  // Once another link is next, it gives way.
  s.Waits("10.0.0.9", 9).WaitingSince = next.WaitingSince - 1;
  s.ctx().Session.Link->Record.Joined("10.0.0.9", s.Now());
  EXPECT_EQ(TurnGivenUpFor(s.ctx(), "10.0.2.1", s.Now()).j, &next);
}

// A download counts its time held against a waiter only where the waiter stands better: its
// player got in, or its address lost nothing, or it asked first; a stranger that asked after the
// download's address does not, nor one of its own address.
TEST(WaitingLineRules, ADownloadCountsItsTimeHeldOnlyAgainstAWaiterThatStandsBetter) {
  const struct {
    const char* what;
    const char* waiter;
    int64_t waiter_asked, download_asked;  // ms before now
    bool waiter_joined, download_lost;
    bool counts;
  } cases[] = {
      {"a stranger that asked first", "10.0.0.2", 20000, 10000, false, false, true},
      {"a stranger that asked after", "10.0.0.2", 10000, 20000, false, false, false},
      {"a stranger that asked with it", "10.0.0.2", 10000, 10000, false, false, false},
      {"a returning player that asked after", "10.0.0.2", 10000, 20000, true, false, true},
      {"a stranger that asked after, beside a loss", "10.0.0.2", 10000, 20000, false, true, true},
      {"its own address's link that asked first", "10.0.0.1", 20000, 10000, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLinks s;
    AddressRecord& record = s.ctx().Session.Link->Record;
    if (c.waiter_joined) record.Joined(c.waiter, s.Now() - 30000);
    if (c.download_lost) record.Lost("10.0.0.1", s.Now() - 30000);
    JoiningPeer& download = s.Placed("10.0.0.1", 3);
    download.AskingSince = s.Now() - c.download_asked;
    JoiningPeer& waiter = s.Waits(c.waiter, 1);
    waiter.AskingSince = s.Now() - c.waiter_asked;
    const int64_t held = HeldWhileWaitedMs(s.ctx(), download, waiter, s.Now());
    EXPECT_EQ(held >= 0, c.counts) << held;
    if (c.counts) {
      EXPECT_EQ(held, s.Now() - waiter.WaitingSince) << "from the later of its place and the waiter's coming";
    }
  }
}

// An address holds no more than its share while a link of another address waits: of the places
// (kMostPlaces split among the addresses placed or waiting), or of the free indexes when they are
// all claimed. Its share it may hold; one more gives way. Its own address's link waiting is no
// other's.
TEST(WaitingLineRules, AnAddressShareOfPlacesOrIndexesHoldsWhileAnotherAddressWaits) {
  const struct {
    const char* name;
    size_t held;
    bool indexes;
    const char* waiting;
    bool over;
  } cases[] = {
      {"places: its share", kMostPlaces / 2, false, "10.0.0.2", false},
      {"places: one more", kMostPlaces / 2 + 1, false, "10.0.0.2", true},
      {"indexes: its share", 4, true, "10.0.0.2", false},
      {"indexes: one more", 5, true, "10.0.0.2", true},
      {"places: one more, its own link waits", kMostPlaces / 2 + 1, false, "10.0.0.1", false},
      {"indexes: one more, its own link waits", 5, true, "10.0.0.1", false},
  };
  constexpr size_t kFree = 7;  // so an even split of the indexes is 4 each
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLinks s;
    JoiningPeer* first = nullptr;
    for (size_t i = 0; i < c.held; ++i) {
      JoiningPeer& j = s.Placed("10.0.0.1", 1);
      if (!first) first = &j;
    }
    s.Placed("10.0.0.2", 1);
    s.Waits("10.0.0.2", 1);
    s.Waits("10.0.0.1", 2);
    EXPECT_EQ(OverItsShare(s.ctx(), *first, c.waiting, c.indexes, kFree, s.Now()), c.over);
  }
}

// With one index free, a placed join that took nothing claims it only for kIdleGraceMs, whatever
// the round trip its greeting's answer showed: a link behind a slow line, or one that answers
// late, does not keep a waiting one from its place. Its grace still counts that round trip, and
// each answer counts it less against its pace: a slow honest joiner keeps its place and its
// address is not marked; a quiet one ends by its own doing once its header is not answered in
// time, and its address is.
TEST(WaitingLineRules, AJoinsGraceCountsItsOwnRoundTripButItsIndexClaimDoesNot) {
  const struct {
    const char* name;
    int64_t rtt;
    bool answers;
    int small_files = 0;
  } cases[] = {
      {"quiet", 0, false},
      {"quiet, answering late", 1100, false},
      {"honest behind a slow line", 1100, true},
      {"honest behind a slow line, a game of small files", 1100, true, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    LeaveTheFirstIndexFree(mc);  // one index free
    for (int i = 0; i < c.small_files; ++i) f.master->h.game.Write("maps/small" + std::to_string(i) + ".map", std::string(1024, 's'));
    const auto clock = [&f] { return f.master->h.clock.Peek(); };
    RawJoiner placed(MasterPort(f), c.answers ? Stop::AtProgress : Stop::HoldHeaders, "127.0.0.5");
    placed.AnswerAfter(c.rtt, clock);
    std::unique_ptr<RawJoiner> waiting;  // comes once the first is placed
    int64_t placed_at = -1, waiting_placed_at = -1;
    RunFrames(f, c.small_files > 0 ? 40000 : 12000, [&](int64_t t) {
      placed.Poll();
      if (placed_at < 0 && placed.Words().size() > 1) {
        placed_at = t;
        waiting = std::make_unique<RawJoiner>(MasterPort(f), Stop::HoldHeaders, "127.0.0.6");
      }
      if (waiting) waiting->Poll();
      if (waiting && waiting_placed_at < 0 && !waiting->Held().empty()) waiting_placed_at = t;
      return true;
    });
    ASSERT_GE(placed_at, 0) << "the first was placed";
    EXPECT_GE(waiting_placed_at - placed_at, kIdleGraceMs - kCrowdFrameMs);
    EXPECT_LE(waiting_placed_at - placed_at, kIdleGraceMs + 4 * kCrowdFrameMs);
    EXPECT_EQ(placed.Closed(), !c.answers);
    EXPECT_EQ(mc.Session.Link->Record.Weigh("127.0.0.5", clock()).standing,
              c.answers ? AddressRecord::Standing::Stranger : AddressRecord::Standing::Lost);
  }
}

// Seven links of one address that answer everything 4 s late (their greeting too) and decline
// each file but the information file claim every index, and their late answers count off
// against their pace. While a link of another address waits they hold no more than their
// address's share: those beyond it give way as too slow, unmarked, and the other joins; alone,
// they keep their places.
TEST(WaitingLineRules, AnAddressHoldsNoMoreThanItsShareWhileAnotherWaits) {
  for (const bool another : {true, false}) {
    SCOPED_TRACE(another ? "another waits" : "alone");
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    for (int i = 0; i < 40; ++i) f.master->h.game.Write("maps/small" + std::to_string(i) + ".map", std::string(1024, 's'));
    const auto clock = [&f] { return f.master->h.clock.Peek(); };
    std::vector<std::unique_ptr<RawJoiner>> late;
    for (size_t i = 0; i + 1 < kNetPlayerCount; ++i) {
      late.push_back(std::make_unique<RawJoiner>(MasterPort(f), Stop::CancelAndStall, "127.0.0.5"));
      late.back()->AnswerAfter(4000, clock);
    }
    std::unique_ptr<RawJoiner> honest;
    constexpr int64_t kComesMs = 12000;
    int64_t joined_at = -1;
    RunFrames(
        f, 40000,
        [&](int64_t t) {
          for (auto& l : late) l->Poll();
          if (another && !honest && t >= kComesMs) honest = std::make_unique<RawJoiner>(MasterPort(f), Stop::Never, "127.0.0.6");
          if (honest) honest->Poll();
          if (honest && joined_at < 0 && honest->Heard("JOINOK")) joined_at = t;
          return joined_at < 0;
        },
        2);
    size_t gave_way = 0;
    for (const auto& l : late) gave_way += l->Closed();
    const std::string log = f.master->h.log.str();
    size_t gave_way_logged = 0;
    for (size_t at = log.find("gives its place"); at != std::string::npos; at = log.find("gives its place", at + 1)) ++gave_way_logged;
    EXPECT_EQ(gave_way_logged, gave_way) << log;
    EXPECT_EQ(mc.Session.Link->Record.Weigh("127.0.0.5", clock()).standing, AddressRecord::Standing::Stranger);
    if (!another) {
      EXPECT_EQ(gave_way, 0u);
      continue;
    }
    EXPECT_GE(joined_at, 0) << f.master->h.log.str();
    EXPECT_LE(joined_at - kComesMs, 15000);
    EXPECT_GE(gave_way, 1u);
    EXPECT_LE(gave_way, 3u) << "no more than those beyond the share";
  }
}

}  // namespace
}  // namespace velna::runtime::testing
