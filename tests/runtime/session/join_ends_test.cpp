// The ends of joins pause everyone: whatever the peers do, and from however many addresses,
// they pause the game at most a fifth of any minute, one at a time and in the order the
// joins became ready; an end that stalls costs a moment; and no one is kept out for what a
// peer on the same address did.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <tuple>

#include "runtime/session/current_users_file.h"
#include "runtime/session/join_end_budget.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/join_crowd.h"

namespace velna::runtime::testing {
namespace {

std::function<std::string()> OneAddress(const std::string& a) {
  return [a] { return a; };
}

struct EndCase {
  const char* name;
  RawJoiner::Stop stop;  // HoldHeaders: slow but successful ends; AtUsersFile: stalled ends
  bool many_addresses;
};

class JoinEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(JoinEnds, PauseAtMostAFifthOfAnyMinuteOneAtATimeAndInTurn) {
  const EndCase& c = GetParam();
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  const bool slow = c.stop == RawJoiner::Stop::HoldHeaders;
  Crowd crowd(f, 4, c.stop, c.many_addresses ? FreshAddresses() : OneAddress("127.0.0.2"), slow);
  uint8_t ending = 0;
  int ends = 0;
  bool in_turn = true;
  const auto paused = RunFrames(f, 150000, [&](int64_t) {
    crowd.Poll();
    if (slow) AnswerLate(crowd, f.master->h.clock.Peek(), 1200, 4500);
    const uint8_t before = ending;
    in_turn = EndsGoInTurn(mc, ending) && in_turn;
    ends += ending != 0 && ending != before;
    return true;
  });
  EXPECT_TRUE(in_turn);
  EXPECT_GE(ends, 3) << "the ends did come";
  EXPECT_LE(WorstMinuteShare(paused), 0.20);
  if (slow) {
    EXPECT_GE(crowd.joined, 3) << "slow ends succeed";
  } else {
    // They answered their download at once: a stall costs a moment.
    EXPECT_LE(LongestPauseMs(paused), kJoinEndBaseMs + 2 * kCrowdFrameMs);
    EXPECT_LE(WorstMinuteShare(paused), 0.11) << "failed ends count more";
  }
}

INSTANTIATE_TEST_SUITE_P(Peers, JoinEnds,
                         ::testing::Values(EndCase{"SlowEndsFromOneAddress", RawJoiner::Stop::HoldHeaders, false},
                                           EndCase{"SlowEndsFromManyAddresses", RawJoiner::Stop::HoldHeaders, true},
                                           EndCase{"StalledEndsFromOneAddress", RawJoiner::Stop::AtUsersFile, false},
                                           EndCase{"StalledEndsFromManyAddresses", RawJoiner::Stop::AtUsersFile, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every window before an end's start plus its deadline fits the share, so no minute holds more.
TEST(JoinEndBudget, AnEndStartsOnlyWhenItsDeadlineFitsTheShareOfTheMinuteBehindIt) {
  JoinEndBudget b;
  EXPECT_TRUE(b.MayStart(0, 5000));
  b.Started(0);
  EXPECT_FALSE(b.MayStart(1000, 1000)) << "one at a time";
  b.Ended(1000, false);
  EXPECT_FALSE(b.MayStart(4999, 1000)) << "the game runs four times as long as the end paused it";
  EXPECT_TRUE(b.MayStart(5000, 5000));
  b.Started(5000);
  b.Ended(9500, false);
  EXPECT_EQ(b.Used(27500), 5500);
  EXPECT_FALSE(b.MayStart(27499, 1000));
  EXPECT_TRUE(b.MayStart(27500, 5000));
  b.Started(27500);
  b.Ended(32000, true);
  EXPECT_EQ(b.Used(50000), 10000 + JoinEndBudget::kFailedMs) << "a failed end counts more";
  EXPECT_FALSE(b.MayStart(50000, 2000)) << "the share is spent";
  EXPECT_TRUE(b.MayStart(50000, 1000));
  EXPECT_TRUE(b.MayStart(62000, 2000)) << "the first end left the window";
  EXPECT_EQ(b.Used(130000), 0);
}

// Each end is charged to its address once it is over: its pause within the window, a failed one
// kFailedMs more; an end under way and other addresses' ends are not.
TEST(JoinEndBudget, AnEndIsChargedToItsAddressOnceItIsOver) {
  JoinEndBudget b;
  b.Started(0, "10.0.0.1");
  b.Ended(500, true);
  b.Started(3000, "10.0.0.2");
  b.Ended(3400, false);
  b.Started(6000, "10.0.0.1");
  EXPECT_EQ(b.UsedBy("10.0.0.1", 7000), 500 + JoinEndBudget::kFailedMs) << "the end under way is not yet";
  EXPECT_EQ(b.UsedBy("10.0.0.2", 7000), 400);
  EXPECT_EQ(b.UsedBy("10.0.0.3", 7000), 0);
  EXPECT_EQ(b.UsedBy("", 7000), 0);
  b.Ended(6200, false);
  EXPECT_EQ(b.UsedBy("10.0.0.1", 7000), 500 + JoinEndBudget::kFailedMs + 200);
  EXPECT_EQ(b.UsedBy("10.0.0.1", 60500), 200) << "the first left the window";
  EXPECT_EQ(b.Used(7000), 500 + JoinEndBudget::kFailedMs + 400 + 200) << "the game's share counts them all";
}

// Six peers from new addresses each time take the files, stall at their ends and come back,
// spending the pause share as it frees: an honest joiner who comes every 3 seconds is taken,
// never refused, and joins within a minute, again and again.
// Answers a few ms apart differ by the line's noise, not by the joiners: the turn of an end
// weighs them in whole steps only, so a joiner ready first is not kept behind link after
// link whose answers happened to come a little sooner.
TEST(JoinEndOrder, AnswersAFewMsApartKeepTheOrderOfReadiness) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  const int64_t now = f.master->h.clock.Peek();
  JoiningPeer honest;
  honest.Slowest = 47;
  honest.ReadySince = 1000;
  const struct {
    int64_t slowest;
    int64_t ready_since;
    bool honest_first;
  } cases[] = {
      {41, 2000, true},    // a few ms quicker, ready later
      {0, 1500, true},     // answered at once, ready later
      {-1, 1500, true},    // no answer timed yet, ready later
      {99, 900, false},    // the same step, ready sooner
      {100, 900, true},    // a step slower, ready sooner: the quicker end goes first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slowest);
    JoiningPeer other;
    other.Slowest = c.slowest;
    other.ReadySince = c.ready_since;
    EXPECT_EQ(EndsBefore(mc, honest, other, now), c.honest_first);
    EXPECT_EQ(EndsBefore(mc, other, honest, now), !c.honest_first);
  }
}

// The turn of an end weighs what its address's joins did and what the ends cost the game, never
// the bytes a join took: a join whose address's player got in goes before one whose address
// lost lately; then one whose address's ends paused the game less in the last minute, a failed
// end charged more; then one whose address has fewer other joins ready for their ends; then the
// one due first, ready plus its end and the run after it. An address whose ends paused long goes
// behind, whatever its standing; and an end past its bound goes before those ready after it.
TEST(JoinEndOrder, TheTurnOfAnEndWeighsItsAddressesDeedsAndTheEndsCostNotItsBytes) {
  constexpr int64_t kNow = 100000;
  const struct {
    const char* name;
    uint64_t a_bytes = 0;
    int64_t a_ready = kNow - 1000, b_ready = kNow - 1000;
    int64_t a_slowest = 0, b_slowest = 0;
    bool a_joined = false, b_lost = false, b_joined = false;
    bool a_aged = false;  // it waited past its bound
    int64_t a_end_ms = -1, b_end_ms = -1;  // an end of its address in the last minute, that long
    bool a_end_failed = false;
    size_t a_others = 0;  // other joins of its address ready for their ends
    bool a_first;
  } cases[] = {
      {.name = "ready first", .a_ready = kNow - 2000, .a_first = true},
      {.name = "more bytes, ready later", .a_bytes = 5 << 20, .a_ready = kNow - 500, .a_first = false},
      {.name = "its player got in, ready later", .a_ready = kNow - 500, .a_joined = true, .a_first = true},
      {.name = "its player got in, ready later, beside a loss", .a_ready = kNow - 500, .a_joined = true, .b_lost = true,
       .a_first = true},
      {.name = "its address's end paused the game, ready first", .a_ready = kNow - 2000, .a_end_ms = 500,
       .a_first = false},
      {.name = "a shorter end of its address", .a_end_ms = 500, .b_end_ms = 700, .a_first = true},
      {.name = "as long an end of its address, failed", .a_end_ms = 500, .b_end_ms = 500, .a_end_failed = true,
       .a_first = false},
      {.name = "another of its address ready too, ready first", .a_ready = kNow - 2000, .a_others = 1, .a_first = false},
      {.name = "a slower line ready well before", .a_ready = kNow - 20000, .a_slowest = 200, .a_first = true},
      {.name = "a slower line ready just before", .a_ready = kNow - 2000, .a_slowest = 200, .a_first = false},
      {.name = "its player got in but its address's ends paused long", .a_ready = kNow - 2000, .a_joined = true,
       .a_end_ms = 8800, .a_first = false},
      {.name = "past its bound, beside a returning player's end ready later", .a_ready = kNow - 2000, .b_joined = true,
       .a_aged = true, .a_first = true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    SessionLink& link = *mc.Session.Link;
    JoiningPeer a, b;
    a.Address = "10.0.0.1";
    b.Address = "10.0.0.2";
    a.Queued = c.a_bytes;
    a.ReadySince = c.a_ready;
    b.ReadySince = c.b_ready;
    a.Slowest = c.a_slowest;
    b.Slowest = c.b_slowest;
    if (c.a_joined) link.Record.Joined(a.Address, kNow - 30000);
    if (c.b_lost) link.Record.Lost(b.Address, kNow - 30000);
    if (c.b_joined) link.Record.Joined(b.Address, kNow - 30000);
    if (c.a_aged) a.EndAgedAt = kNow;
    int64_t at = kNow - 50000;
    for (const auto& [address, ms, failed] : {std::tuple{a.Address, c.a_end_ms, c.a_end_failed},
                                              std::tuple{b.Address, c.b_end_ms, false}}) {
      if (ms < 0) continue;
      link.Ends.Started(at, address);
      link.Ends.Ended(at + ms, failed);
      at += 10000;
    }
    for (size_t i = 0; i < c.a_others; ++i) {
      link.Joining.push_back(std::make_unique<JoiningPeer>());
      link.Joining.back()->Address = a.Address;
      link.Joining.back()->step = JoiningPeer::Step::WaitTurn;
    }
    EXPECT_EQ(EndsBefore(mc, a, b, kNow), c.a_first);
    EXPECT_EQ(EndsBefore(mc, b, a, kNow), !c.a_first);
    link.Joining.clear();
  }
}

TEST(JoinEndsUnderAttack, ChainedStallsFromFreshAddressesLetAnHonestJoinerIn) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  Crowd stall(f, 6, RawJoiner::Stop::AtUsersFile, FreshAddresses());
  std::unique_ptr<RawJoiner> honest;
  int64_t tried = -3000, round_start = -1;
  int joins = 0, refusals = 0;
  int64_t slowest = 0;
  const auto paused = RunFrames(f, 250000, [&](int64_t t) {
    stall.Poll();
    if (honest) honest->Poll();
    if (honest && honest->Heard("JOINOK")) {
      ++joins;
      slowest = std::max(slowest, t - round_start);
      round_start = -1;
      honest.reset();  // it leaves and comes back a little later
      tried = t;
    } else if (honest && honest->Closed()) {
      refusals += honest->HeardRefusal();
      honest.reset();
    }
    if (!honest && t >= 10000 && t - tried >= 3000) {
      if (round_start < 0) round_start = t;
      honest = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never);
      tried = t;
    }
    return true;
  });
  EXPECT_GE(joins, 3) << slowest;
  EXPECT_EQ(refusals, 0);
  EXPECT_LE(slowest, 60000) << "at most a minute behind the stalls that were ready before it";
  EXPECT_LE(WorstMinuteShare(paused), 0.20);
  EXPECT_FALSE(mc.Session.PeerActive[2] && mc.Session.PeerActive[3]) << "the stalls never became players";
}

// Eight links from new addresses take the information file, cancel every other and stall at
// their end, coming back from a new address each time they are closed: their ends queue and
// fail. A player that has the game and whose address joined before comes 20 s on: its end goes
// before theirs, within a few seconds; one from an address that never joined waits its turn
// behind them.
TEST(JoinEndsUnderAttack, AReturningPlayersEndGoesBeforeLinksThatStallAtTheirEnds) {
  for (const bool returning : {true, false}) {
    SCOPED_TRACE(returning ? "returning" : "first time");
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    if (returning) mc.Session.Link->Record.Joined("127.0.0.1", f.master->h.clock.Peek());
    Crowd stall(f, 8, RawJoiner::Stop::CancelAndStall, FreshAddresses());
    std::unique_ptr<RawJoiner> player;
    constexpr int64_t kComesMs = 20000;
    int64_t joined_at = -1;
    uint8_t last_ending = 0;
    RunFrames(
        f, 90000,
        [&](int64_t t) {
          stall.Poll();
          EXPECT_TRUE(EndsGoInTurn(mc, last_ending));
          if (!player && t >= kComesMs) player = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HasTheGame, "127.0.0.1");
          if (player) player->Poll();
          if (player && joined_at < 0 && player->Heard("JOINOK")) joined_at = t;
          return joined_at < 0;
        },
        2);
    ASSERT_GE(joined_at, 0) << f.master->h.log.str();
    if (returning) EXPECT_LE(joined_at - kComesMs, 5000);
    else EXPECT_GT(joined_at - kComesMs, 5000);
  }
}

// A player from 127.0.0.1 comes at `comes_ms` beside `crowd` links (none: alone) and comes back
// whenever it is closed, answering everything `rtt_ms` late; how long after it first came it
// joined (-1: not within `ms`), and the worst minute's share of pause.
struct Beside {
  size_t crowd = 0;
  RawJoiner::Stop stop = RawJoiner::Stop::AtUsersFile;
  std::function<std::string()> from;
  RawJoiner::Stop player = RawJoiner::Stop::Never;
  bool returning = false;
  int64_t rtt_ms = 0;
};
std::pair<int64_t, double> JoinsAfter(const Beside& b, int64_t ms) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  if (b.returning) mc.Session.Link->Record.Joined("127.0.0.1", f.master->h.clock.Peek());
  std::optional<Crowd> crowd;
  if (b.crowd > 0) crowd.emplace(f, b.crowd, b.stop, b.from);
  // The crowd had a minute: the ends' share is as it stays while they go on.
  constexpr int64_t kComesMs = 70000;
  std::unique_ptr<RawJoiner> player;
  int64_t joined_at = -1;
  uint8_t last_ending = 0;
  const auto paused = RunFrames(
      f, kComesMs + ms,
      [&](int64_t t) {
        if (crowd) crowd->Poll();
        EXPECT_TRUE(EndsGoInTurn(mc, last_ending));
        if (player && player->Closed()) player.reset();
        if (!player && t >= kComesMs) {
          player = std::make_unique<RawJoiner>(MasterPort(f), b.player, "127.0.0.1");
          if (b.rtt_ms > 0) player->AnswerAfter(b.rtt_ms, [&f] { return f.master->h.clock.Peek(); });
        }
        if (player) player->Poll();
        if (player && player->Heard("JOINOK")) joined_at = t - kComesMs;
        return joined_at < 0;
      },
      2);
  return {joined_at, WorstMinuteShare(paused)};
}

// Links that stall at their ends and come back at once, from one address or from ever new ones,
// keep no player out: a returning player beside three links of one address that take the
// information file and one more, and a first-time player behind a 0.2 s round trip that takes
// the whole game beside three that take it all at once, each join within three times as long as
// alone and 10 s; the pause stays within a fifth of any minute.
TEST(JoinEndsUnderAttack, LinksThatStallAtTheirEndsKeepNoPlayerOut) {
  const struct {
    const char* name;
    Beside beside;
  } cases[] = {
      {"a returning player beside three links of one address that take two files",
       {3, RawJoiner::Stop::TwoAndStall, OneAddress("127.0.0.5"), RawJoiner::Stop::HasTheGame, true}},
      {"a first-time player at a 0.2 s round trip beside three that take all",
       {3, RawJoiner::Stop::AtUsersFile, FreshAddresses(), RawJoiner::Stop::Never, false, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Beside alone_plan = c.beside;
    alone_plan.crowd = 0;
    const auto [alone, alone_share] = JoinsAfter(alone_plan, 60000);
    ASSERT_GE(alone, 0);
    const int64_t bound = 3 * alone + 10000;
    const auto [beside, share] = JoinsAfter(c.beside, bound + 5000);
    EXPECT_GE(beside, 0) << "alone it joined in " << alone << " ms";
    EXPECT_LE(beside, bound) << "alone it joined in " << alone << " ms";
    EXPECT_LE(share, 0.20);
  }
}

// Eight links from fresh addresses take the information file, cancel the rest and stall at their
// end, coming back at once. A player whose address got in before takes the whole game again at
// 200 KiB/s, coming back when closed: it joins within three times as long as alone and 10 s.
TEST(JoinEndsUnderAttack, AReturningPlayerTakingTheWholeGameJoinsBesideLinksThatCancelAndStall) {
  const auto joins_after = [](bool crowded) {
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    mc.Session.Link->Record.Joined("127.0.0.1", f.master->h.clock.Peek());
    for (int i = 0; i < 4; ++i) f.master->h.game.Write("maps/big" + std::to_string(i) + ".map", std::string(256 << 10, 'b'));
    std::optional<Crowd> crowd;
    if (crowded) crowd.emplace(f, 8, RawJoiner::Stop::CancelAndStall, FreshAddresses());
    constexpr int64_t kComesMs = 70000;
    std::unique_ptr<SteadyReader> player;
    int64_t joined_at = -1, last = -1;
    RunFrames(
        f, kComesMs + 120000,
        [&](int64_t t) {
          const bool new_frame = t != last;
          last = t;
          if (crowd) crowd->Poll();
          if (player && player->Closed()) player.reset();
          if (!player && t >= kComesMs) player = std::make_unique<SteadyReader>(MasterPort(f), "127.0.0.1");
          if (player) player->Read(new_frame ? 200 * 1024 * kCrowdFrameMs / 1000 : 0);
          if (player && player->Joined()) joined_at = t - kComesMs;
          return joined_at < 0;
        },
        2);
    return joined_at;
  };
  const int64_t alone = joins_after(false);
  ASSERT_GE(alone, 0);
  const int64_t beside = joins_after(true);
  EXPECT_GE(beside, 0) << "alone it joined in " << alone << " ms";
  EXPECT_LE(beside, 3 * alone + 10000) << "alone it joined in " << alone << " ms";
}

// Four peers from new addresses answer every header 1.2 s late and the current-users file
// 4.5 s late, so each of their ends takes nearly 5 s, and come back once they joined: their
// ends queue. An honest joiner whose files
// are whole is not kept behind them: its end comes within a minute, each time, and the
// pause share holds.
TEST(JoinEndsUnderAttack, AQuickJoinerIsNotKeptBehindSlowEnds) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  Crowd slow(f, 4, RawJoiner::Stop::HoldHeaders, FreshAddresses(), true);
  std::unique_ptr<RawJoiner> honest;
  int64_t came = 0, slowest = 0;
  int joins = 0;
  bool queued = false;
  const auto paused = RunFrames(f, 200000, [&](int64_t t) {
    slow.Poll();
    AnswerLate(slow, f.master->h.clock.Peek(), 1200, 4500);
    const auto& joining = mc.Session.Link->Joining;
    queued = queued || std::count_if(joining.begin(), joining.end(), [](const auto& j) {
                         return j->step == JoiningPeer::Step::WaitTurn && JoinEndDeadlineMs(*j) >= 5000;
                       }) >= 2;
    if (honest) honest->Poll();
    if (honest && honest->Heard("JOINOK")) {
      ++joins;
      slowest = std::max(slowest, t - came);
      honest.reset();
    } else if (honest && honest->Closed()) {
      honest.reset();
    }
    if (!honest && t >= 30000 + 40000 * joins) {
      came = t;
      honest = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.1");
    }
    return true;
  });
  EXPECT_TRUE(queued) << "slow ends did queue";
  EXPECT_GE(slow.joined, 2) << "slow ends succeed";
  EXPECT_GE(joins, 3);
  EXPECT_LE(slowest, 60000);
  EXPECT_LE(WorstMinuteShare(paused), 0.20);
}

// A peer on the honest player's own address fails its end again and again: the honest player
// still joins on every try, and is never told a reason that is not so.
TEST(JoinEndsUnderAttack, APeerFailingItsEndsFromAnAddressDoesNotKeepItsNeighbourOut) {
  for (const char* shared : {"127.0.0.1", "127.0.0.5"}) {
    SCOPED_TRACE(shared);
    SessionFixture f;
    Crowd stall(f, 2, RawJoiner::Stop::AtUsersFile, OneAddress(shared));
    std::unique_ptr<RawJoiner> honest;
    int tries = 0, joins = 0;
    std::vector<std::string> refusals;
    RunFrames(f, 240000, [&](int64_t t) {
      stall.Poll();
      if (honest) honest->Poll();
      if (honest && honest->Heard("JOINOK")) {
        ++joins;
        honest.reset();
      } else if (honest && honest->Closed()) {
        for (const char* w : {"-1", "-2", "-3"})
          if (honest->Heard(w)) refusals.push_back(w);
        honest.reset();
      }
      if (!honest && tries < 6 && t >= 5000 + 20000 * tries) {
        ++tries;
        honest = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, shared);
      }
      return tries < 6 || honest;
    });
    EXPECT_EQ(tries, 6);
    EXPECT_EQ(joins, 6);
    EXPECT_TRUE(refusals.empty()) << refusals.front();
  }
}

}  // namespace
}  // namespace velna::runtime::testing
