// The waiting line's rules, each shown both ways: what marks an address and what does not, how
// long a loss counts, which link gives its turn in a full line, and what the record of addresses
// keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/session/address_record.h"
#include "runtime/session/master_service.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/join_crowd.h"

namespace velna::runtime::testing {
namespace {

using Stop = RawJoiner::Stop;

TEST(AddressRecordRules, ALossCountsFromTheLastOneForItsShareOnly) {
  const struct {
    std::vector<int64_t> losses;
    int64_t at;
    bool counts;
  } cases[] = {
      {{}, 0, false},
      {{0}, 0, true},
      {{0}, AddressRecord::kLossShareMs - 1, true},
      {{0}, AddressRecord::kLossShareMs, false},
      {{0, 20000}, AddressRecord::kLossShareMs, true},  // the last loss, not the first
      {{0, 20000}, 20000 + AddressRecord::kLossShareMs, false},
  };
  for (const auto& c : cases) {
    AddressRecord r;
    for (int64_t t : c.losses) r.Lost("10.0.0.1", t);
    EXPECT_EQ(r.Weigh("10.0.0.1", c.at).loss_counts, c.counts) << c.losses.size() << " losses, at " << c.at;
    EXPECT_FALSE(r.Weigh("10.0.0.2", c.at).loss_counts) << "another address";
  }
}

TEST(AddressRecordRules, WhatAnAddressDidIsKeptForItsTimeThenForgotten) {
  AddressRecord r;
  r.Lost("10.0.0.1", 1000);
  r.CameIn("10.0.0.1", 2000);
  r.CameIn("10.0.0.1", 3000);
  EXPECT_EQ(r.Weigh("10.0.0.1", 3000).last_lost, 1000);
  EXPECT_EQ(r.Weigh("10.0.0.1", 3000).comings, 2u);
  // Each kept for its time.
  EXPECT_EQ(r.Weigh("10.0.0.1", 1000 + AddressRecord::kKeptMs - 1).last_lost, 1000);
  EXPECT_EQ(r.Weigh("10.0.0.1", 1000 + AddressRecord::kKeptMs).last_lost, AddressRecord::kNone);
  EXPECT_EQ(r.Weigh("10.0.0.1", 3000 + AddressRecord::kKeptMs - 1).comings, 2u);
  EXPECT_EQ(r.Weigh("10.0.0.1", 3000 + AddressRecord::kKeptMs).comings, 0u);
  // Coming back after that, it starts as a new address.
  r.CameIn("10.0.0.1", 3000 + AddressRecord::kKeptMs);
  EXPECT_EQ(r.Weigh("10.0.0.1", 3000 + AddressRecord::kKeptMs).comings, 1u);
  EXPECT_EQ(r.Weigh("10.0.0.1", 3000 + AddressRecord::kKeptMs).last_lost, AddressRecord::kNone);
}

// Ten thousand addresses churning for a minute are all still there; ever new ones beyond the
// bound cost it no more than its bound.
TEST(AddressRecordRules, TenThousandChurningAddressesAreAllRememberedAndTheRecordStaysBounded) {
  AddressRecord r;
  const auto address = [](size_t i) { return "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." + std::to_string(i % 256); };
  constexpr size_t kChurning = 10000;
  for (int64_t t = 0; t < 60000; t += 5000)
    for (size_t i = 0; i < kChurning; ++i) i % 2 ? r.Lost(address(i), t) : r.CameIn(address(i), t);
  size_t remembered = 0;
  for (size_t i = 0; i < kChurning; ++i)
    remembered += i % 2 ? r.Weigh(address(i), 60000).last_lost != AddressRecord::kNone : r.Weigh(address(i), 60000).comings > 0;
  EXPECT_EQ(remembered, kChurning);
  for (size_t i = kChurning; i < kChurning + 4 * AddressRecord::kMost; ++i) {
    r.Lost(address(i), 60000 + static_cast<int64_t>(i));
    ASSERT_LE(r.Size(), AddressRecord::kMost);
  }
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
    Settle([&] { return l->Closed() || Waiting(from) > before; });
    return l;
  }
  // One link from each of as many addresses as fill the line, 127.0.2.1 on, by address.
  std::map<std::string, RawJoiner*> Fill() {
    std::map<std::string, RawJoiner*> by_address;
    for (size_t i = 1; Waiting() < kMostWaiting; ++i) {
      const std::string from = "127.0.2." + std::to_string(i);
      by_address[from] = Comes(from);
    }
    return by_address;
  }

  SessionFixture f;
  std::vector<std::unique_ptr<RawJoiner>> links;
};

constexpr const char* kLossyAddress = "127.0.0.7";

// A full line of one link from each address is found by a newcomer from an address whose joins
// ended by their own doing at `losses` (ms before it comes). Its loss counts as one more of its
// links for 30 s from the last: while it does, the newcomer holds as large a share as any in the
// line and is told "-2"; after that it takes a turn.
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
      {{AddressRecord::kLossShareMs + 20000, AddressRecord::kLossShareMs}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.losses_ago.size()) + " losses, the last " +
                 (c.losses_ago.empty() ? std::string("none") : std::to_string(c.losses_ago.back())) + " ms ago");
    FullLine line;
    line.Fill();
    for (int64_t ago : c.losses_ago) line.Link().Record.Lost(kLossyAddress, line.Now() - ago);
    RawJoiner* newcomer = line.Comes(kLossyAddress);
    EXPECT_EQ(newcomer->Greeted(), c.let_in);
    EXPECT_EQ(newcomer->Heard("-2"), !c.let_in);
  }
}

// In a full line the link that pushed in itself gives its turn before those that came into room,
// except the link let in last; of those that came into room, the one of the address that took
// the most turns lately. The one turned over is not marked: its comeback takes a turn again.
TEST(WaitingLineRules, TheLinkThatGivesWayIsTheWorstButNotTheOneJustLetIn) {
  FullLine line;
  // Two of the line's addresses took turns elsewhere lately, one more often.
  const std::map<std::string, RawJoiner*> in_line = line.Fill();
  line.Link().Record.CameIn("127.0.2.20", line.Now());
  for (int i = 0; i < 3; ++i) line.Link().Record.CameIn("127.0.2.30", line.Now());
  RawJoiner* most_turns = in_line.at("127.0.2.30");
  RawJoiner* fewer_turns = in_line.at("127.0.2.20");

  RawJoiner* a = line.Comes("127.0.3.1");
  ASSERT_TRUE(a->Greeted());
  line.Settle([&] { return most_turns->Closed(); });
  EXPECT_EQ(most_turns->Told(), std::string(kJoinRefusedPrefix) + std::string(kLineTurnedOverWords))
      << "of those that came into room, the address that took the most turns gives way";
  EXPECT_EQ(line.Link().Record.Weigh("127.0.2.30", line.Now()).last_lost, AddressRecord::kNone) << "a turnover marks no one";

  // a pushed in, but was let in last: b takes another's turn.
  RawJoiner* b = line.Comes("127.0.3.2");
  ASSERT_TRUE(b->Greeted());
  line.Settle([&] { return fewer_turns->Closed(); });
  EXPECT_TRUE(fewer_turns->Closed());
  EXPECT_FALSE(a->Closed()) << "the link let in last keeps its turn";
  EXPECT_EQ(line.Waiting(), kMostWaiting);

  // Now a, which pushed in, gives way before the links that came into room; b, let in last,
  // keeps its turn.
  RawJoiner* c = line.Comes("127.0.3.3");
  ASSERT_TRUE(c->Greeted());
  line.Settle([&] { return a->Closed(); });
  EXPECT_TRUE(a->Closed());
  EXPECT_FALSE(b->Closed());

  // The address turned over first comes back and takes a turn again.
  RawJoiner* back = line.Comes("127.0.2.30");
  EXPECT_TRUE(back->Greeted());
  EXPECT_FALSE(back->HeardRefusal());
}

// A link greeted while the line had room that finds it full as it answers is weighed as one not
// yet come. A neighbour's link on an honest joiner's address so never takes the honest one's turn
// (its address stands no larger than the neighbour does), while one from an address with nothing
// in the line still takes the turn of a link that stands worse.
TEST(WaitingLineRules, ALinkThatFindsTheLineFullAsItAnswersNeverTakesItsOwnAddresssTurn) {
  const struct {
    const char* from;
    bool takes_a_turn;
  } cases[] = {
      {"127.0.2.5", false},  // the honest joiner's address
      {"127.0.3.1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    FullLine line;
    const std::map<std::string, RawJoiner*> in_line = line.Fill();
    RawJoiner* honest = in_line.at("127.0.2.5");
    // Room for one: a link of another address goes.
    std::erase_if(line.links, [&](const auto& l) { return l.get() == in_line.at("127.0.2.9"); });
    line.Settle([&] { return line.Waiting() < kMostWaiting; });
    // Greeted while there is room, it answers a round trip later, once another filled the line.
    line.links.push_back(std::make_unique<RawJoiner>(MasterPort(line.f), Stop::AfterGreeting, c.from));
    RawJoiner* late = line.links.back().get();
    late->AnswerAfter(200, [&line] { return line.Now(); });
    line.Settle([&] { return late->Greeted(); });
    ASSERT_TRUE(late->Greeted());
    line.Comes("127.0.3.2");
    ASSERT_EQ(line.Waiting(), kMostWaiting);
    line.f.master->h.clock.Advance(250);
    const size_t before = line.Waiting(c.from);
    line.Settle([&] { return late->Closed() || line.Waiting(c.from) > before; });
    EXPECT_FALSE(honest->Closed()) << honest->Told();
    EXPECT_EQ(late->Closed(), !c.takes_a_turn);
    EXPECT_EQ(line.Waiting(), kMostWaiting);
  }
}

// With one index free, a placed join holds it against a link that waits only within its grace,
// which counts twice its greeting's round trip: a link behind a slow line is not taken for a
// quiet one, nor for a slow one where the game is many small files (each answer it waits a
// round trip for counts that much less against its pace). A quiet one that never answers ends by
// its own doing and its address is marked; a slow honest one keeps its place and its address is
// not.
TEST(WaitingLineRules, AJoinsGraceCountsItsOwnRoundTripAndOnlyWhatItDidMarksItsAddress) {
  const struct {
    const char* name;
    int64_t rtt;
    bool answers;
    int64_t held_ms;  // how long it holds the index against the one that waits; -1: for good
    int small_files = 0;
  } cases[] = {
      {"quiet", 0, false, kIdleGraceMs},
      {"quiet behind a slow line", 1100, false, kIdleGraceMs + 2 * 1100},
      {"honest behind a slow line", 1100, true, -1},
      {"honest behind a slow line, a game of small files", 1100, true, -1, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    for (uint8_t i = 2; i < kNetPlayerCount; ++i) mc.Session.NetPlayers[i].Slot = i;  // one index free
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
    if (c.held_ms < 0) {
      EXPECT_LT(waiting_placed_at, 0) << "placed " << waiting_placed_at - placed_at << " ms after it";
    } else {
      EXPECT_GE(waiting_placed_at - placed_at, c.held_ms);
      EXPECT_LE(waiting_placed_at - placed_at, c.held_ms + 4 * kCrowdFrameMs);
    }
    EXPECT_EQ(placed.Closed(), !c.answers);
    EXPECT_EQ(mc.Session.Link->Record.Weigh("127.0.0.5", clock()).last_lost != AddressRecord::kNone, !c.answers);
  }
}

}  // namespace
}  // namespace velna::runtime::testing
