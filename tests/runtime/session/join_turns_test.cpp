// Whose turn comes next, however the orders of the line and of the ends are kept: a first-time
// joiner is not kept out for ever by an address whose joins succeed slowly and come back, by
// addresses of many links that answer a little late, by fresh links that stall at their ends, nor
// by a crowd of strangers that come back at once; and one address's ends spend only its part of
// the players' pauses while another waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/session/current_users_file.h"
#include "runtime/session/join_end_budget.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/join_crowd.h"

namespace velna::runtime::testing {
namespace {

constexpr const char* kFirstTimer = "127.0.0.1";

// Raw joiners that answer everything `delay_ms` late on the master's clock, and their held
// headers (HoldHeaders) `others_ms` or, the current-users file's, `users_ms` later still; each
// comes back `back_ms` after it was closed, or at once once it joined (it leaves).
struct LateLinks {
  LateLinks(SessionFixture& fixture, size_t n, RawJoiner::Stop s, std::function<std::string()> address, int64_t delay)
      : f(fixture), stop(s), from(std::move(address)), delay_ms(delay), links(n), held_since(n, -1), back_at(n, 0) {}
  void Poll() {
    const int64_t now = f.master->h.clock.Peek();
    for (size_t i = 0; i < links.size(); ++i) {
      if (!links[i] && now >= back_at[i]) {
        links[i] = std::make_unique<RawJoiner>(MasterPort(f), stop, from());
        if (delay_ms > 0) links[i]->AnswerAfter(delay_ms, [this] { return f.master->h.clock.Peek(); });
        held_since[i] = -1;
      }
      if (!links[i]) continue;
      RawJoiner& l = *links[i];
      l.Poll();
      if (!l.Held().empty()) {
        if (held_since[i] < 0) held_since[i] = now;
        const int64_t late = l.Held().ends_with(std::string(kCurrentUsersFile)) ? users_ms : others_ms;
        if (now - held_since[i] >= late) {
          l.AnswerHeld();
          held_since[i] = -1;
        }
      }
      if (l.Heard("JOINOK")) {
        ++joined;
        links[i].reset();
        back_at[i] = now;
      } else if (l.Closed()) {
        links[i].reset();
        back_at[i] = now + back_ms;
      }
    }
  }
  SessionFixture& f;
  RawJoiner::Stop stop;
  std::function<std::string()> from;
  int64_t delay_ms;
  int64_t others_ms = 0, users_ms = 0, back_ms = 0;
  std::vector<std::unique_ptr<RawJoiner>> links;
  std::vector<int64_t> held_since, back_at;
  int joined = 0;
};

std::function<std::string()> InTurn(std::vector<std::string> addresses) {
  auto n = std::make_shared<size_t>(0);
  return [addresses = std::move(addresses), n] { return addresses[(*n)++ % addresses.size()]; };
}

struct FirstTimeRun {
  int64_t join_ms = -1;  // from its first try to "JOINOK"; -1: not within the run
  double worst_share = 0;
  int tries = 0;
  std::string told;  // what closed its last try
};

// `attack` runs from the start (polled once a poll); from `comes_ms` a first-time joiner from
// kFirstTimer answering everything `rtt_ms` late comes, and again whenever it is closed, for at
// most `ms`.
FirstTimeRun FirstTimeJoin(SessionFixture& f, const std::function<void()>& attack, int64_t comes_ms, int64_t ms,
                           RawJoiner::Stop stop = RawJoiner::Stop::Never, int64_t rtt_ms = 0) {
  std::unique_ptr<RawJoiner> player;
  FirstTimeRun run;
  const auto paused = RunFrames(
      f, comes_ms + ms,
      [&](int64_t t) {
        attack();
        if (player && player->Closed()) {
          run.told = player->Told();
          for (const char* w : {"-1", "-2", "-3"})
            if (player->Heard(w)) run.told = w;
          player.reset();
        }
        if (!player && t >= comes_ms) {
          ++run.tries;
          player = std::make_unique<RawJoiner>(MasterPort(f), stop, kFirstTimer);
          if (rtt_ms > 0) player->AnswerAfter(rtt_ms, [&f] { return f.master->h.clock.Peek(); });
        }
        if (player) player->Poll();
        if (player && player->Heard("JOINOK")) run.join_ms = t - comes_ms;
        return run.join_ms < 0;
      },
      2);
  run.worst_share = WorstMinuteShare(paused);
  // Where its last try stands at the master, when it did not join.
  const int64_t now = f.master->h.clock.Peek();
  for (const auto& j : f.master->ctx().Session.Link->Joining)
    if (run.join_ms < 0 && j->Address == kFirstTimer)
      run.told += " (at the master: step " + std::to_string(static_cast<int>(j->step)) + ", waited in the line " +
                  std::to_string(j->step == JoiningPeer::Step::Waiting ? now - j->WaitingSince : -1) +
                  " ms, for its end " + std::to_string(j->step == JoiningPeer::Step::WaitTurn ? now - j->ReadySince : -1) +
                  " ms)";
  return run;
}

// Two links of one address answer every step 2 s late and hold each header 0.3 s more, the
// current-users file's 2.5 s: each end nears its deadline of about 9.7 s and succeeds, the
// player leaves and its link comes back. Its address stands as one whose player got in. A
// first-time joiner whose end is short gets in within two minutes, and the pauses stay within
// the share.
TEST(JoinTurns, AnAddressWhoseSlowEndsSucceedDoesNotKeepAFirstTimeJoinerOut) {
  SessionFixture f;
  LateLinks slow(f, 2, RawJoiner::Stop::HoldHeaders, [] { return std::string("127.0.0.5"); }, 2000);
  slow.others_ms = 300;
  slow.users_ms = 2500;
  const FirstTimeRun run = FirstTimeJoin(f, [&] { slow.Poll(); }, 60000, 150000);
  EXPECT_GE(slow.joined, 1) << "a slow end succeeded: the address stands as one whose player got in";
  EXPECT_GE(run.join_ms, 0) << run.tries << " tries, the last told " << run.told;
  EXPECT_LE(run.join_ms, 120000);
  EXPECT_LE(run.worst_share, 0.20);
}

// Eight addresses of five links each answer everything 0.3 s late, join, leave and come back: a
// first-time joiner gets in within two minutes.
TEST(JoinTurns, AddressesOfManyLateLinksThatJoinDoNotKeepAFirstTimeJoinerOut) {
  SessionFixture f;
  LateLinks crowd(f, 40, RawJoiner::Stop::Never, InTurn(LocalAddresses(8)), 300);
  const FirstTimeRun run = FirstTimeJoin(f, [&] { crowd.Poll(); }, 30000, 150000);
  EXPECT_GE(crowd.joined, 4) << "the crowd joins";
  EXPECT_GE(run.join_ms, 0) << "the crowd joined " << crowd.joined << " times; " << run.tries
                             << " tries, the last told " << run.told;
  EXPECT_LE(run.join_ms, 120000);
  EXPECT_LE(run.worst_share, 0.20);
}

// 29 links from fresh addresses take every file and stall at their ends, coming back 23 s after
// they are closed: a first-time joiner that has the game, on a line of a 0.2 s round trip (so its
// end is longer than theirs), gets in within three minutes.
TEST(JoinTurns, FreshLinksThatStallAtTheirEndsDoNotKeepAFirstTimeJoinerOut) {
  SessionFixture f;
  LateLinks stall(f, 29, RawJoiner::Stop::AtUsersFile, FreshAddresses(), 0);
  stall.back_ms = 23000;
  const FirstTimeRun run =
      FirstTimeJoin(f, [&] { stall.Poll(); }, 30000, 200000, RawJoiner::Stop::HasTheGame, 200);
  EXPECT_GE(run.join_ms, 0);
  EXPECT_LE(run.join_ms, 180000);
  EXPECT_LE(run.worst_share, 0.20);
}

// 256 strangers answer their greeting, sit and come back at once, each address asking since the
// start: a first-time joiner that comes later gets in within ten minutes.
TEST(JoinTurns, AFirstTimeJoinerAmongACrowdOfEqualStrangersGetsATurn) {
  SessionFixture f;
  QuietLinks quiet(MasterPort(f), 256, ManyAddresses(256));
  const FirstTimeRun run = FirstTimeJoin(f, [&] { quiet.Poll(); }, 20000, 600000);
  EXPECT_GE(run.join_ms, 0);
  EXPECT_LE(run.join_ms, 600000);
}

}  // namespace
}  // namespace velna::runtime::testing
