// Rules of the waiting line that a one-line slip would break unseen elsewhere: a join whose
// files are done is never cut as one taking files; the pace those that wait ask holds only once
// one of them waited its time, never as the last file is done; a join that gives way for pace
// has its address and its address's waiting links ask anew; a newcomer that takes its own
// address's turn takes that turn's age; the record knows an address it let go of in both windows of its
// filter; an address's share of the claimed indexes counts only its joins that claim one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/session/address_record.h"
#include "runtime/session/let_go_filter.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "runtime/session/waiting_line.h"
#include "tests/runtime/session/join_crowd.h"
#include "tests/runtime/session/set_links.h"

namespace velna::runtime::testing {
namespace {

using Stop = RawJoiner::Stop;
using Step = JoiningPeer::Step;

std::string GaveWayTold(std::string_view words) { return std::string(kJoinRefusedPrefix) + std::string(words); }

JoiningPeer* JoinFromAt(SessionLink& link, const std::string& address, Step step) {
  for (const auto& j : link.Joining)
    if (j->Address == address && j->step == step) return j.get();
  return nullptr;
}

// A join whose files are done waits for its end (an end that never ends lets none start) and
// holds the one free index. A returning player's link that waits stands better, but the join
// takes no files: it holds its place kReadyHoldMs from its readiness, not kHoldWhileWaitedMs
// from the waiter's coming, and is told it waited for its end.
TEST(JoinSlips, AJoinWaitingForItsEndHoldsItsPlaceItsOwnWhileAgainstOneThatStandsBetter) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  LeaveTheFirstIndexFree(mc);
  link.Ends.Started(f.master->h.clock.Peek());
  RawJoiner ready(MasterPort(f), Stop::Never, "127.0.0.2");
  f.Settle([&] {
    ready.Poll();
    return JoinFromAt(link, "127.0.0.2", Step::WaitTurn) != nullptr;
  });
  const JoiningPeer* held = JoinFromAt(link, "127.0.0.2", Step::WaitTurn);
  ASSERT_NE(held, nullptr) << f.master->h.log.str();
  const int64_t ready_since = held->ReadySince;
  link.Record.Joined("127.0.0.3", f.master->h.clock.Peek());
  RawJoiner player(MasterPort(f), Stop::Never, "127.0.0.3");
  const auto settle = [&] {
    f.Settle([&] {
      ready.Poll();
      player.Poll();
      return player.Words().size() > 1;
    });
  };
  settle();
  ASSERT_TRUE(player.Greeted());
  for (const int64_t at : {kHoldWhileWaitedMs + kJoinStallMs + 1000, kReadyHoldMs - 1}) {
    f.master->h.clock.Advance(ready_since + at - f.master->h.clock.Peek());
    settle();
    EXPECT_EQ(player.Words().size(), 1u) << "it still waits " << at << " ms after the join was ready";
    EXPECT_FALSE(ready.Closed());
  }
  f.master->h.clock.Advance(1);
  settle();
  EXPECT_GT(player.Words().size(), 1u) << "it has a place";
  f.Settle([&] {
    ready.Poll();
    return ready.Closed();
  });
  EXPECT_EQ(ready.Told(), GaveWayTold(kGaveWayHeldWords));
}

// One index is free. A download at 10 KB/s from 127.0.0.2 holds it, a second link of that
// address waits, and a first-time stranger comes once the download's buffered lead is gone: it
// stands as well, so the download is held to twice the slowest pace only once the stranger
// waited kHoldWhileWaitedMs, and gives way as its next file is done, unmarked. Its address then
// asks anew, its waiting link with it, behind the stranger that asked while it held the place.
TEST(JoinSlips, ThePaceThoseThatWaitAskHoldsOnlyOnceOneWaitedItsTimeAndTheAddressAsksAnew) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  LeaveTheFirstIndexFree(mc);
  for (int i = 0; i < 16; ++i)
    f.master->h.game.Write("maps/step" + std::to_string(10 + i) + ".map", std::string(64 << 10, 's'));
  SteadyReader download(MasterPort(f), "127.0.0.2");
  std::unique_ptr<RawJoiner> neighbour, stranger;
  constexpr int64_t kNeighbourMs = 1000, kStrangerMs = 40000;
  net::PeerId held = net::kNoPeer;
  int64_t gave_way = -1, stranger_asked = -1, last = -1;
  RunFrames(
      f, 150000,
      [&](int64_t t) {
        const bool new_frame = t != last;
        last = t;
        download.Read(new_frame ? 450 : 0);  // 10 KB/s
        if (held == net::kNoPeer && !link.Joining.empty() && HoldsPlace(*link.Joining[0])) held = link.Joining[0]->Id;
        if (!neighbour && t >= kNeighbourMs)
          neighbour = std::make_unique<RawJoiner>(MasterPort(f), Stop::Never, "127.0.0.2");
        if (!stranger && t >= kStrangerMs) stranger = std::make_unique<RawJoiner>(MasterPort(f), Stop::Never, "127.0.0.3");
        if (neighbour) neighbour->Poll();
        if (stranger) stranger->Poll();
        if (const JoiningPeer* s = JoinFromAt(link, "127.0.0.3", Step::Waiting); s && stranger_asked < 0)
          stranger_asked = s->AskingSince;
        const bool holds = std::any_of(link.Joining.begin(), link.Joining.end(), [&](const auto& j) { return j->Id == held; });
        if (held == net::kNoPeer || holds) return true;
        gave_way = t;
        // Its neighbour, waiting or just placed, asks from the give-way on.
        for (const auto& j : link.Joining) {
          if (j->Address == "127.0.0.2") {
            EXPECT_GT(j->AskingSince, stranger_asked) << "the neighbour asks anew";
          }
        }
        EXPECT_GT(link.Record.Weigh("127.0.0.2", f.master->h.clock.Peek()).asking_since, stranger_asked);
        return false;
      },
      2);
  ASSERT_GE(gave_way, 0) << f.master->h.log.str();
  ASSERT_GE(stranger_asked, 0);
  EXPECT_GE(gave_way - kStrangerMs, kHoldWhileWaitedMs - kCrowdFrameMs) << "the download kept its place its time";
  EXPECT_LE(gave_way - kStrangerMs, kHoldWhileWaitedMs + 15000) << "and a file at 10 KB/s more";
  f.Settle([&] {
    download.Read(64 << 10);
    return download.Closed();
  });
  EXPECT_EQ(download.Told(), GaveWayTold(kGaveWayWaitedWords));
  EXPECT_NE(link.Record.Weigh("127.0.0.2", f.master->h.clock.Peek()).standing, AddressRecord::Standing::Lost);
}

// The pace those that wait ask is never asked as the last file is done: a download at 9 KB/s,
// below twice the slowest pace all along, whose last file is large, beside a stranger that came
// as it began that file and waited past its time, takes it whole and ends its join.
TEST(JoinSlips, ASlowJoinTakingItsLastFileIsNotCutForThePaceThoseThatWaitAsk) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  LeaveTheFirstIndexFree(mc);
  for (int i = 0; i < 20; ++i)
    f.master->h.game.Write("maps/early" + std::to_string(10 + i) + ".map", std::string(30 << 10, 'e'));
  constexpr uint64_t kLast = 320 << 10;
  f.master->h.game.Write("skins/zlast.skn", std::string(kLast, 'z'));
  SteadyReader download(MasterPort(f), "127.0.0.2");
  std::unique_ptr<RawJoiner> stranger;
  int64_t last = -1, came = -1;
  RunFrames(
      f, 150000,
      [&](int64_t t) {
        const bool new_frame = t != last;
        last = t;
        download.Read(new_frame ? 405 : 0);  // 9 KB/s
        if (!stranger) {
          const JoiningPeer* j = JoinFromAt(link, "127.0.0.2", Step::SendingData);
          if (!j) j = JoinFromAt(link, "127.0.0.2", Step::WaitFileDone);
          if (j && j->Files.size() > 1 && j->Next + 1 == j->Files.size()) {
            EXPECT_EQ(j->Files.back().Size, kLast) << "the large file is the last";
            stranger = std::make_unique<RawJoiner>(MasterPort(f), Stop::Never, "127.0.0.3");
            came = t;
          }
        }
        if (stranger) stranger->Poll();
        return !download.Joined() && !download.Closed();
      },
      2);
  ASSERT_GE(came, 0) << f.master->h.log.str();
  EXPECT_TRUE(download.Joined()) << download.Told() << "\n" << f.master->h.log.str();
  EXPECT_GE(last - came, kHoldWhileWaitedMs) << "the stranger waited past its time";
}

// A full line holds a link of 127.0.0.7 that came after its address's loss and waited longer
// than an address's ask is kept; a newcomer of that address takes its turn (once after a loss)
// and with it the turn's place in the order: its age too, not an ask that starts anew.
TEST(JoinSlips, ANewcomerTakingItsOwnAddressesTurnTakesItsAge) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  LeaveTheFirstIndexFree(mc);
  f.master->h.game.Write("maps/long0.map", std::string(900 << 10, 'l'));
  f.master->h.game.Write("maps/long1.map", std::string(900 << 10, 'l'));
  // A returning player's download holds the index at the pace it may keep against all who wait.
  link.Record.Joined("127.0.0.5", f.master->h.clock.Peek());
  SteadyReader holder(MasterPort(f), "127.0.0.5");
  const std::string own = "127.0.0.7";
  link.Record.Lost(own, f.master->h.clock.Peek() - 1);
  RawJoiner first(MasterPort(f), Stop::AfterGreeting, own);
  std::unique_ptr<QuietLinks> crowd;
  std::unique_ptr<RawJoiner> newcomer;
  const int64_t crowd_ms = AddressRecord::kAskKeptMs + 5000;
  int64_t last = -1;
  JoiningPeer before;
  RunFrames(
      f, crowd_ms + 10000,
      [&](int64_t t) {
        const bool new_frame = t != last;
        last = t;
        holder.Read(new_frame ? 450 : 0);
        first.Poll();
        if (!crowd && t >= crowd_ms)
          crowd = std::make_unique<QuietLinks>(MasterPort(f), kMostWaiting - 1, LocalAddresses(kMostWaiting - 1));
        if (crowd) crowd->Poll();
        size_t waiting = 0;
        for (const auto& j : link.Joining) waiting += j->step == Step::Waiting;
        if (crowd && !newcomer && waiting == kMostWaiting) {
          const JoiningPeer* turn = JoinFromAt(link, own, Step::Waiting);
          if (!turn) return false;
          before.AskingSince = turn->AskingSince;
          before.WaitingSince = turn->WaitingSince;
          before.InLineSince = turn->InLineSince;
          newcomer = std::make_unique<RawJoiner>(MasterPort(f), Stop::AfterGreeting, own);
        }
        if (newcomer) newcomer->Poll();
        return !(newcomer && newcomer->Greeted() && first.Closed());
      },
      2);
  ASSERT_TRUE(newcomer) << f.master->h.log.str();
  EXPECT_TRUE(first.Closed());
  EXPECT_EQ(first.Told(), GaveWayTold(kLineTurnedOverWords));
  const JoiningPeer* kept = nullptr;
  for (const auto& j : link.Joining)
    if (j->Address == own && j->KeepsTurn) kept = j.get();
  ASSERT_NE(kept, nullptr) << "the newcomer took its own address's turn";
  EXPECT_EQ(kept->AskingSince, before.AskingSince) << "it asks since the turn's link did";
  EXPECT_EQ(kept->WaitingSince, before.WaitingSince);
  EXPECT_EQ(kept->InLineSince, before.InLineSince);
  EXPECT_FALSE(holder.Closed()) << "the returning player's download kept its place";
}

// An address let go of is known from its letting go for a window at least and at most two,
// whichever of the filter's two sets holds it: the current one, or the older once a later
// letting go turned to a new window.
TEST(JoinSlips, TheLetGoFilterKnowsAnAddressInBothItsWindows) {
  constexpr int64_t W = LetGoFilter::kWindowMs;
  const struct {
    const char* what;
    int64_t added, turned, looked;  // turned: another address let go of then (-1: none)
    bool holds;
  } cases[] = {
      {"in its own window", 0, -1, W - 1, true},
      {"late in its window, looked at in the next", W - 1, -1, W + 1, true},
      {"in the older set once the window turned", 0, W, W + 1, true},
      {"late in the older set", W - 1, W, 2 * W - 1, true},
      {"past both windows", 0, W, 2 * W, false},
      {"past both windows, none turned", 0, -1, 2 * W, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LetGoFilter filter;
    filter.Add("10.1.1.1", 0);  // the first window starts
    filter.Add("10.2.2.2", c.added);
    if (c.turned >= 0) filter.Add("10.3.3.3", c.turned);
    EXPECT_EQ(filter.Holds("10.2.2.2", c.looked), c.holds);
    EXPECT_FALSE(filter.Holds("10.9.9.9", c.looked)) << "one it never held";
  }
}

// With every free index claimed, an address's share is of those indexes, and its joins that
// answered nothing past kIdleGraceMs claim none and so count against no share of them; of the
// places, every join it placed counts.
TEST(JoinSlips, AnAddressShareOfTheIndexesCountsOnlyItsJoinsThatClaimOne) {
  const struct {
    const char* what;
    size_t claiming, idle;
    bool indexes, over;
  } cases[] = {
      {"indexes: its share, and idle ones beside", 4, 3, true, false},
      {"indexes: one more", 5, 0, true, true},
      {"places: its share, idle ones counted", 8, 1, false, true},
      {"places: its share", 8, 0, false, false},
  };
  constexpr size_t kFree = 7;  // an even split of the indexes is 4 each
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLinks s;
    JoiningPeer* first = nullptr;
    for (size_t i = 0; i < c.claiming; ++i) {
      JoiningPeer& j = s.Placed("10.0.0.1", 1);
      if (!first) first = &j;
    }
    for (size_t i = 0; i < c.idle; ++i) s.Placed("10.0.0.1", 0);
    s.Placed("10.0.0.2", 1);
    s.Waits("10.0.0.2", 1);
    ASSERT_TRUE(ClaimsIndex(*first, s.Now()));
    EXPECT_EQ(OverItsShare(s.ctx(), *first, "10.0.0.2", c.indexes, kFree, s.Now()), c.over);
  }
}

}  // namespace
}  // namespace velna::runtime::testing
