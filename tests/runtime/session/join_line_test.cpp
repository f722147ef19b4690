// The waiting line beside quiet links from many addresses: an honest joiner gets in beside one
// link from each of as many addresses as come, all coming back as soon as they are closed;
// neighbours behind one address all get in; what the master remembers of the addresses whose
// joins ended without a player outlives their links and stays bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/tcp_transport.h"
#include "runtime/session/address_record.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/join_crowd.h"

namespace velna::runtime::testing {
namespace {

constexpr const char* kHonest = "127.0.0.1";
// How long one try of an honest joiner is given before it counts as kept out.
constexpr int64_t kTryMs = 30000;
constexpr int64_t kFirstTryMs = 20000;

// The quiet links beside the honest joiners: `per_address` links from each of `addresses`
// addresses, and `own` more from the honest joiners' own address.
struct QuietCrowd {
  size_t addresses = 0;
  size_t per_address = 1;
  size_t own = 0;
};

// The attack's quiet links answer their greeting, sit, and come back as soon as they are closed.
// From 20 s on, when they have been at it a while, `rounds` times, `joiners` honest joiners from
// one address come 0.5 s apart, each answering everything `rtt` ms late; those that join stay as
// players until each of the round joined, was closed or was given up after kTryMs, and the next
// round comes 1 s later. How long each try took to "JOINOK" (-1: it did not join), as they ended.
// `returning`: a player of their address joined before the attack began.
std::vector<int64_t> HonestTries(const QuietCrowd& attack, size_t joiners, size_t rounds, int64_t rtt = 0,
                                 bool returning = false) {
  SessionFixture f;
  if (returning) f.master->ctx().Session.Link->Record.Joined(kHonest, f.master->h.clock.Peek());
  std::vector<std::unique_ptr<QuietLinks>> quiet;
  if (attack.addresses > 0)
    quiet.push_back(std::make_unique<QuietLinks>(MasterPort(f), attack.addresses * attack.per_address, ManyAddresses(attack.addresses)));
  if (attack.own > 0) quiet.push_back(std::make_unique<QuietLinks>(MasterPort(f), attack.own, kHonest));
  struct Try {
    std::unique_ptr<RawJoiner> link;
    int64_t came = -1;
    bool done = false;
  };
  std::vector<Try> round(joiners);
  std::vector<int64_t> took;
  int64_t start = kFirstTryMs;
  RunFrames(f, kFirstTryMs + static_cast<int64_t>(rounds) * (kTryMs + 5000), [&](int64_t t) {
    for (auto& q : quiet) q->Poll();
    bool all_done = true;
    for (size_t k = 0; k < joiners; ++k) {
      Try& h = round[k];
      if (h.came < 0 && t >= start + 500 * static_cast<int64_t>(k)) {
        h.came = t;
        h.link = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, kHonest);
        if (rtt > 0) h.link->AnswerAfter(rtt, [&f] { return f.master->h.clock.Peek(); });
      }
      if (h.link) h.link->Poll();
      if (h.link && !h.done) {
        const bool joined = h.link->Heard("JOINOK");
        h.done = joined || h.link->Closed() || t - h.came >= kTryMs;
        if (h.done) took.push_back(joined ? t - h.came : -1);
      }
      all_done = all_done && h.done;
    }
    if (all_done) {
      round = std::vector<Try>(joiners);
      start = t + 1000;
    }
    return took.size() < rounds * joiners;
  }, 2);
  return took;
}

int Joined(const std::vector<int64_t>& took) {
  return static_cast<int>(std::count_if(took.begin(), took.end(), [](int64_t t) { return t >= 0; }));
}

struct LineCase {
  const char* name;
  QuietCrowd attack;
  int64_t rtt = 0;  // the honest joiner's round trip
};

class HonestBesideQuietLinks : public ::testing::TestWithParam<LineCase> {};

// Beside quiet links from as many addresses as the line holds or more, all coming back as soon as
// they are closed, at least four of a returning player's five tries join, the first within 10 s
// (a few times its time alone for a slow line); where the line is not full every try joins
// within a few times its time alone. One quiet link on the joiner's own address, beside twelve
// addresses of seven, costs it no more than that link's share; a slow line is not taken for a
// quiet link.
TEST_P(HonestBesideQuietLinks, FourOfFiveTriesJoinTheFirstWithinTenSeconds) {
  const LineCase& c = GetParam();
  const std::vector<int64_t> alone = HonestTries({}, 1, 5, c.rtt);
  ASSERT_EQ(Joined(alone), 5);
  const int64_t slowest_alone = *std::max_element(alone.begin(), alone.end());
  const std::vector<int64_t> beside = HonestTries(c.attack, 1, 5, c.rtt, true);
  ASSERT_EQ(beside.size(), 5u);
  std::string times;
  for (int64_t t : beside) times += std::to_string(t) + " ";
  SCOPED_TRACE("alone at most " + std::to_string(slowest_alone) + " ms; beside: " + times);
  EXPECT_GE(Joined(beside), 4);
  EXPECT_GE(beside[0], 0);
  EXPECT_LT(beside[0], std::max<int64_t>(10000, 3 * slowest_alone));
  if (c.attack.addresses * c.attack.per_address + c.attack.own < kMostWaiting)
    for (int64_t t : beside) {
      EXPECT_GE(t, 0);
      EXPECT_LE(t, 4 * slowest_alone + kIdleGraceMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, HonestBesideQuietLinks,
                         ::testing::Values(LineCase{"ThirtyTwo", {32}}, LineCase{"SixtyThree", {63}},
                                           LineCase{"OneHundredTwentyEight", {128}},
                                           LineCase{"TwoHundredFiftySix", {256}},
                                           LineCase{"TwelveOfSevenAndOneOnItsOwnAddress", {12, 7, 1}},
                                           LineCase{"OneHundredTwentyEightToASlowLine", {128}, 1100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neighbours behind one address coming 0.5 s apart beside one quiet link from each of 32
// addresses all join: two each within a few times as long as it took beside only each other,
// seven each within 10 s (their ends, one at a time with the game running between them, set
// the pace once they all wait for them); beside 128, which keep the line full, seven each
// within a minute.
TEST(JoinLine, NeighboursBehindOneAddressAllJoinBesideQuietLinks) {
  const struct {
    size_t joiners;
    size_t addresses;
    int64_t most_ms;  // 0: four times the slowest alone and a grace
  } cases[] = {{2, 32, 0}, {7, 32, 10000}, {7, 128, 60000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.joiners) + " neighbours beside " + std::to_string(c.addresses));
    const std::vector<int64_t> alone = HonestTries({}, c.joiners, 1);
    ASSERT_EQ(Joined(alone), static_cast<int>(c.joiners));
    const int64_t slowest_alone = *std::max_element(alone.begin(), alone.end());
    const std::vector<int64_t> beside = HonestTries({c.addresses}, c.joiners, 1);
    ASSERT_EQ(beside.size(), c.joiners);
    for (int64_t t : beside) {
      EXPECT_GE(t, 0) << "alone at most " << slowest_alone << " ms";
      EXPECT_LE(t, c.most_ms > 0 ? c.most_ms : 4 * slowest_alone + kIdleGraceMs) << "alone at most " << slowest_alone << " ms";
    }
  }
}

// A neighbour's join that takes its files holds the next neighbour behind the same address
// back no more than a stranger's: with a place freed, the neighbour goes before a link from an
// address that lost a join lately, and downloads beside the first.
TEST(JoinLine, ANeighbourDownloadsBesideTheFirstBeforeAStrangerThatLostLately) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  for (uint8_t i = 3; i < kNetPlayerCount; ++i) mc.Session.NetPlayers[i].Slot = i;  // two free
  constexpr const char* kNeighbours = "127.0.0.2";
  constexpr const char* kStranger = "127.0.0.3";
  std::vector<std::unique_ptr<RawJoiner>> links;
  auto settle = [&](const std::function<bool()>& done) {
    f.Settle([&] {
      for (auto& l : links) l->Poll();
      return done();
    });
  };
  auto comes = [&](const std::string& from) {
    links.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, from));
    RawJoiner& l = *links.back();
    settle([&] {
      const auto& joining = mc.Session.Link->Joining;
      return !l.Held().empty() || std::any_of(joining.begin(), joining.end(), [&](const auto& j) {
        return j->Address == from && j->step == JoiningPeer::Step::Waiting;
      });
    });
    return &l;
  };
  // The stranger's address lost a join.
  RawJoiner* lost = comes(kStranger);
  ASSERT_FALSE(lost->Held().empty());
  links.clear();
  settle([&] { return mc.Session.Link->Joining.empty(); });
  // The first neighbour takes the information file; a holder claims the other index while the
  // clock stands; the stranger's next link waits, then the second neighbour.
  RawJoiner* first = comes(kNeighbours);
  ASSERT_TRUE(first->AnswerHeld());
  comes("127.0.0.4");
  RawJoiner* stranger = comes(kStranger);
  f.master->h.clock.Advance(1);
  RawJoiner* second = comes(kNeighbours);
  ASSERT_TRUE(stranger->Held().empty() && second->Held().empty()) << "both wait";
  links.erase(links.begin() + 1);  // the holder goes: its index's place is free
  settle([&] { return !second->Held().empty() || !stranger->Held().empty(); });
  EXPECT_FALSE(second->Held().empty()) << "the second neighbour took the place";
  EXPECT_TRUE(stranger->Held().empty()) << "the stranger that lost lately waits";
}

// Links from many addresses that each answer their greeting and go (a join each ended itself)
// are remembered once their links are gone: one of them that comes back waits behind a newcomer
// that came after it. A loss older than the record keeps is forgotten.
TEST(JoinLine, WhatAddressesLostOutlivesTheirLinks) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  // One index free: a holder from an address of its own claims it while the clock stands.
  LeaveTheFirstIndexFree(mc);
  std::vector<std::unique_ptr<RawJoiner>> links;
  auto settle = [&](const std::function<bool()>& done) {
    f.Settle([&] {
      for (auto& l : links) l->Poll();
      return done();
    });
  };
  const std::vector<std::string> churn = ManyAddresses(300);
  for (size_t from = 0; from < churn.size(); from += net::kAcceptsPerPoll) {
    links.clear();
    for (size_t k = from; k < std::min(churn.size(), from + net::kAcceptsPerPoll); ++k)
      links.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::AfterGreeting, churn[k]));
    settle([&] { return std::all_of(links.begin(), links.end(), [](const auto& l) { return l->Greeted() || l->Closed(); }); });
    links.clear();
    settle([&] { return link.Joining.empty(); });
    ASSERT_TRUE(link.Joining.empty());
    f.master->h.clock.Advance(10);
  }
  EXPECT_EQ(link.Record.Size(), churn.size()) << "the record kept them";

  auto comes = [&](const std::string& from) {
    links.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, from));
    RawJoiner& l = *links.back();
    settle([&] {
      const auto& joining = link.Joining;
      return !l.Held().empty() || std::any_of(joining.begin(), joining.end(), [&](const auto& j) {
        return j->Address == from && j->step == JoiningPeer::Step::Waiting;
      });
    });
    return &l;
  };
  RawJoiner* holder = comes("127.0.0.2");
  ASSERT_FALSE(holder->Held().empty());
  RawJoiner* comeback = comes(churn.back());
  f.master->h.clock.Advance(1);
  RawJoiner* newcomer = comes("127.0.0.3");
  ASSERT_TRUE(comeback->Held().empty() && newcomer->Held().empty()) << "both wait";
  links.erase(links.begin());  // the holder goes: the index's place is free
  settle([&] { return !newcomer->Held().empty() || !comeback->Held().empty(); });
  EXPECT_FALSE(newcomer->Held().empty()) << "the newcomer took the place";
  EXPECT_TRUE(comeback->Held().empty()) << "the address lately lost waits";

  links.clear();
  settle([&] { return link.Joining.empty(); });
  f.master->h.clock.Advance(AddressRecord::kKeptMs);
  links.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::AfterGreeting, "127.0.0.4"));
  settle([&] { return links.back()->Greeted(); });
  links.clear();
  settle([&] { return link.Joining.empty(); });
  EXPECT_EQ(link.Record.Size(), 1u) << "the old losses are forgotten";
  EXPECT_EQ(link.Record.Weigh(churn.back(), f.master->h.clock.Peek()).last_lost, AddressRecord::kNone);
}

}  // namespace
}  // namespace velna::runtime::testing
