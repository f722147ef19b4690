// A join waits on its own joiner only until each step's deadline, and never on another:
// the master's frames go on at their pace, other joiners join meanwhile, and only the end of
// a join pauses everyone, for a few seconds at most.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "runtime/session/current_users_file.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "runtime/world/main_loop.h"
#include "tests/runtime/session/join_crowd.h"
#include "tests/runtime/session/raw_joiner.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

constexpr size_t kJoinFailedCaption = 116;

TEST(JoinDeadlines, TheMastersFramesKeepTheirPaceWhileAGreetedPeerIsSilent) {
  SessionFixture f;
  SessionPeer& m = *f.master;
  RuntimeContext& mc = m.ctx();
  RawJoiner silent(MasterPort(f), RawJoiner::Stop::AfterGreeting);
  std::unique_ptr<RawJoiner> honest;
  struct Pass {
    int64_t at;
    bool paused;
  };
  std::vector<Pass> passes;
  m.h.TraceFrameParts(260);
  mc.Calls.ProcessPlayerInput = [&](RuntimeContext& c) { passes.push_back({m.h.clock.Peek(), c.Run.Paused}); };
  int64_t silent_closed_at = 0;
  m.h.window.EachPump([&] {
    silent.Poll();
    // The second one comes once the silent one holds its first header.
    if (!honest && silent.Words().size() >= 2) honest = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never);
    if (honest) honest->Poll();
    if (!silent_closed_at && silent.Closed()) silent_closed_at = m.h.clock.Peek();
  });
  const int64_t start = m.h.clock.Peek();
  MainLoop(mc);

  ASSERT_GT(passes.size(), 200u);
  for (size_t i = 1; i < passes.size(); ++i) ASSERT_EQ(passes[i].at - passes[i - 1].at, 45) << "pass " << i;
  ASSERT_TRUE(honest);
  EXPECT_TRUE(honest->Joined());
  EXPECT_TRUE(honest->Heard("JOINOK"));
  EXPECT_TRUE(mc.Session.PeerActive[1]) << "the second one joined and took the first index";
  const auto paused = std::count_if(passes.begin(), passes.end(), [](const Pass& p) { return p.paused; });
  EXPECT_LE(paused, 1) << "only the end of the honest join pauses, for a moment";
  EXPECT_TRUE(silent.Greeted());
  EXPECT_FALSE(silent.Heard("JOIN"));
  ASSERT_NE(silent_closed_at, 0) << "the silent one is closed after its step's deadline";
  EXPECT_LE(silent_closed_at - start, kJoinStepMs + 100);
  EXPECT_TRUE(mc.Session.Link->Joining.empty());
  EXPECT_EQ(mc.Session.NetPlayers[2].Slot, kFreeNetSlot);
  EXPECT_FALSE(m.ChatHas("2" + mc.Game.SystemCaptions[kJoinFailedCaption])) << "it never joined, so nothing failed";
}

TEST(JoinDeadlines, ASilentPeerAndAnHonestJoinerArriveTogether) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  RawJoiner silent(MasterPort(f), RawJoiner::Stop::AfterGreeting);
  SessionPeer& j = f.AddJoiner();
  j.h.window.EachPump([&] {
    PollSession(mc);
    silent.Poll();
  });
  ASSERT_TRUE(f.Join(j));
  EXPECT_TRUE(silent.Greeted());
  EXPECT_EQ(j.ctx().Session.MyPlayerSlot, 1);
  f.Settle([&] { return mc.Session.PeerActive[1] && !mc.Session.JoinInProgress; });
  EXPECT_TRUE(mc.Session.PeerActive[1]);
  EXPECT_FALSE(mc.Run.Paused);
  ASSERT_EQ(mc.Session.Link->Joining.size(), 1u) << "the silent one still has its few seconds";

  // Its seconds are up: it goes without a word to the players.
  f.master->h.clock.Advance(kJoinStepMs + 1);
  f.Settle([&] {
    silent.Poll();
    return silent.Closed();
  });
  EXPECT_TRUE(silent.Closed());
  EXPECT_TRUE(mc.Session.Link->Joining.empty());
  EXPECT_TRUE(mc.Session.PeerActive[1]);
  const std::string failed = "2" + mc.Game.SystemCaptions[kJoinFailedCaption];
  EXPECT_FALSE(f.master->ChatHas(failed));
  EXPECT_FALSE(j.ChatHas(failed));
  EXPECT_FALSE(j.ctx().Run.Paused);
}

// A joiner that stops before the end of its join holds everyone's pause only until the end's
// deadline; then the join fails for all and the game goes on.
TEST(JoinDeadlines, AJoinerThatStopsInTheEndOfItsJoinIsFailedInTime) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionPeer& a = f.AddJoiner();
  ASSERT_TRUE(f.Join(a));
  f.Settle([&] { return mc.Session.PeerActive[1] && !a.ctx().Run.Paused; });

  RawJoiner late(MasterPort(f), RawJoiner::Stop::AtUsersFile);
  f.Settle([&] {
    late.Poll();
    return a.ctx().Run.Paused;
  });
  EXPECT_TRUE(mc.Run.Paused);
  EXPECT_TRUE(a.ctx().Run.Paused) << "\"JOIN\" paused everyone";
  EXPECT_EQ(mc.Session.NetPlayers[2].Slot, 2);

  // It answered its download at once: its end may take a moment only.
  ASSERT_EQ(mc.Session.Link->Joining.size(), 1u);
  const int64_t end = mc.Session.Link->Joining[0]->FinishBy - f.master->h.clock.Peek();
  EXPECT_GE(end, kJoinEndBaseMs);
  EXPECT_LT(end, kJoinEndMs);
  f.master->h.clock.Advance(end - 1);
  f.Settle();
  EXPECT_TRUE(mc.Run.Paused) << "not yet";
  f.master->h.clock.Advance(2);
  f.Settle([&] {
    late.Poll();
    return !a.ctx().Run.Paused && late.Closed();
  });
  EXPECT_FALSE(mc.Run.Paused);
  EXPECT_FALSE(a.ctx().Run.Paused);
  EXPECT_TRUE(late.Closed());
  EXPECT_EQ(mc.Session.NetPlayers[2].Slot, kFreeNetSlot);
  EXPECT_FALSE(a.ChatHas("2" + mc.Game.SystemCaptions[kJoinFailedCaption])) << "a try that gives up is not told";
  EXPECT_TRUE(mc.Session.PeerActive[1]);
}

// The players hear of a newcomer once it plays: links that reach the end of their join and
// give up leave no chat line on anyone, however often they come; an honest join leaves its
// announcement and nothing else.
TEST(JoinDeadlines, OnlyAJoinThatEndsIsAnnouncedToThePlayers) {
  constexpr size_t kJoinCaption = 110, kJoinOkCaption = 111;
  const struct {
    RawJoiner::Stop stop;
    const char* what;
  } cases[] = {
      {RawJoiner::Stop::AtUsersFile, "stops at the current-users file"},
      {RawJoiner::Stop::AtProgress, "stops before its last word"},
      {RawJoiner::Stop::Never, "an honest join"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    SessionPeer& a = f.AddJoiner();
    ASSERT_TRUE(f.Join(a));
    f.Settle([&] { return mc.Session.PeerActive[1] && !a.ctx().Run.Paused; });
    const std::vector<std::string> master_before = f.master->ChatLines(), player_before = a.ChatLines();

    const bool honest = c.stop == RawJoiner::Stop::Never;
    for (int tries = 0; tries < (honest ? 1 : 3); ++tries) {
      RawJoiner link(MasterPort(f), c.stop);
      bool ending = false;
      f.Settle([&] {
        link.Poll();
        ending = ending || a.ctx().Session.JoinInProgress;
        return ending;
      });
      ASSERT_TRUE(ending) << "it reached the end of its join";
      // Its deadlines pass, and the pause share is spent again before the next try.
      for (int s = 0; s < 60 && (honest ? !link.Joined() || mc.Session.JoinInProgress : !link.Closed()); ++s) {
        if (!honest) f.master->h.clock.Advance(1000);
        f.Settle([&] {
          link.Poll();
          return honest ? link.Joined() && !mc.Session.JoinInProgress : link.Closed();
        });
      }
      ASSERT_TRUE(honest ? link.Joined() : link.Closed());
      f.Settle([&] { return !a.ctx().Run.Paused; });
      f.master->h.clock.Advance(60000);
    }

    std::vector<std::string> told;
    for (size_t i = player_before.size(); i < a.ChatLines().size(); ++i) told.push_back(a.ChatLines()[i]);
    std::vector<std::string> master_told;
    for (size_t i = master_before.size(); i < f.master->ChatLines().size(); ++i)
      master_told.push_back(f.master->ChatLines()[i]);
    const std::vector<std::string> announced =
        honest ? std::vector<std::string>{"3" + mc.Game.SystemCaptions[kJoinCaption],
                                          "3" + mc.Game.SystemCaptions[kJoinOkCaption]}
               : std::vector<std::string>{};
    EXPECT_EQ(told, announced);
    EXPECT_EQ(master_told, announced);
    EXPECT_FALSE(a.ctx().Run.Paused);
  }
}

// With one free index and a join under way that answers nothing, the next joiner takes its
// files once the silent one had its grace, and takes the index; the silent one is closed at
// its deadline, or, when it wakes with the index taken, told so before it takes the game.
TEST(JoinDeadlines, WithOneFreeIndexASilentJoinUnderWayKeepsNoOneWaiting) {
  for (const bool wakes : {false, true}) {
    SCOPED_TRACE(wakes ? "wakes" : "stays silent");
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    LeaveTheFirstIndexFree(mc);
    RawJoiner silent(MasterPort(f), wakes ? RawJoiner::Stop::HoldHeaders : RawJoiner::Stop::AfterGreeting);
    f.Settle([&] {
      silent.Poll();
      return silent.Words().size() >= 2;
    });
    SessionPeer& j = f.AddJoiner();
    int64_t waited = 0;
    j.h.window.EachPump([&] {
      f.master->h.clock.Advance(1);
      ++waited;
      PollSession(mc);
      silent.Poll();
    });
    ASSERT_TRUE(f.Join(j));
    EXPECT_EQ(j.ctx().Session.MyPlayerSlot, 1);
    EXPECT_LE(waited, kIdleGraceMs + 100) << "it waited for the silent one's grace only";
    EXPECT_FALSE(j.boxes.empty() || j.boxes.back().starts_with("접속이 거부되었습니다")) << "no refusal";
    if (wakes) {
      ASSERT_TRUE(silent.AnswerHeld());
    } else {
      f.master->h.clock.Advance(kJoinStepMs);
    }
    f.Settle([&] {
      silent.Poll();
      return silent.Closed();
    });
    EXPECT_TRUE(silent.Closed());
    if (!wakes) continue;
    EXPECT_EQ(silent.Told(), std::string(kJoinRefusedPrefix) + std::string(kNoIndexWords)) << f.master->h.log.str();
    EXPECT_EQ(std::count_if(silent.Words().begin(), silent.Words().end(),
                            [](const std::string& w) { return w.find('\\') != std::string::npos; }),
              1)
        << "no header after the information file's";
  }
}

// An end's deadline fits the line the joiner showed: one whose answers came a quarter second
// late on a busy line (its first at once) ends its join though the end's answer comes a second
// late. One that stalls at its end is told why in words, and the master's log names it.
TEST(JoinDeadlines, AnEndFitsTheLineTheJoinerShowedAndOneThatFailsIsToldWhy) {
  for (const bool stalls : {false, true}) {
    SCOPED_TRACE(stalls ? "stalls" : "congested");
    SessionFixture f;
    for (int i = 0; i < 5; ++i) f.master->h.game.Write("maps/m" + std::to_string(i) + ".map", std::string(3000, 'm'));
    RawJoiner j(MasterPort(f), stalls ? RawJoiner::Stop::AtProgress : RawJoiner::Stop::HoldHeaders, "127.0.0.7");
    int64_t held_since = -1;
    int answered = 0;
    RunFrames(f, 30000, [&](int64_t t) {
      j.Poll();
      if (!j.Held().empty()) {
        if (held_since < 0) held_since = t;
        const bool users = j.Held().ends_with(std::string(kCurrentUsersFile));
        if (t - held_since >= (answered == 0 ? 0 : users ? 1000 : 250)) {
          j.AnswerHeld();
          ++answered;
          held_since = -1;
        }
      }
      return !j.Heard("JOINOK") && !j.Closed();
    });
    const std::string log = f.master->h.log.str();
    if (!stalls) {
      EXPECT_TRUE(j.Heard("JOINOK")) << log;
      EXPECT_TRUE(f.master->ctx().Session.PeerActive[1]);
      continue;
    }
    EXPECT_TRUE(j.Closed());
    EXPECT_EQ(j.Told(), std::string(kJoinRefusedPrefix) + std::string(kEndLateWords));
    EXPECT_NE(log.find("did not end its join in time, the join fails (127.0.0.7, player 1)"), std::string::npos) << log;
  }
}

// A joiner behind a line of a 2 s round trip (its three round trips at the end are 6 s) ends its
// join: the end's deadline counts four times its slowest answer, within a hard bound.
TEST(JoinDeadlines, AnEndFitsASlowLinesRoundTripWithinItsBound) {
  SessionFixture f;
  RawJoiner j(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.7");
  j.AnswerAfter(2000, [&f] { return f.master->h.clock.Peek(); });
  RunFrames(f, 300000, [&](int64_t) {
    j.Poll();
    return !j.Heard("JOINOK") && !j.Closed();
  }, 2);
  EXPECT_TRUE(j.Heard("JOINOK")) << f.master->h.log.str();
  JoiningPeer slowest;
  slowest.Slowest = 60000;
  EXPECT_EQ(JoinEndDeadlineMs(slowest), kJoinEndMs);
  EXPECT_LE(kJoinEndMs + JoinEndBudget::kSlackMs, JoinEndBudget::kShareMs) << "an end of the bound fits the pause share";
}

// What a joiner wrote right behind its last answer, in the same write, is its first word as a
// player.
TEST(JoinDeadlines, FramesBehindTheLastAnswerOfAJoinAreRead) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  RawJoiner j(MasterPort(f), RawJoiner::Stop::Never);
  j.SayWithProgress(*BuildFrame("D)!@*", "j: 안녕"));
  f.Settle([&] {
    j.Poll();
    return f.master->ChatHas("0j: 안녕");
  });
  EXPECT_TRUE(mc.Session.PeerActive[1]);
  EXPECT_TRUE(f.master->ChatHas("0j: 안녕"));
}

// A greeting answered with a frame that has no ";" is no joiner: it is closed at once, and the
// log says why.
TEST(JoinDeadlines, AGarbageGreetingIsClosedAtOnceAndLogged) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  net::TcpTransport peer;
  const net::PeerId id = peer.Connect("127.0.0.1", MasterPort(f));
  std::string heard;
  bool closed = false;
  auto poll = [&] {
    for (const net::NetEvent& e : peer.Poll()) {
      if (e.kind == net::NetEvent::Kind::Data) heard.append(e.Bytes.begin(), e.Bytes.end());
      closed = closed || e.kind == net::NetEvent::Kind::Closed;
    }
  };
  f.Settle([&] {
    poll();
    return !heard.empty();
  });
  const std::string before = f.master->h.log.str();
  const auto logged_before = std::count(before.begin(), before.end(), '\n');
  const std::string garbage("garbage", 8);
  peer.Send(id, std::span(reinterpret_cast<const uint8_t*>(garbage.data()), garbage.size()));
  f.Settle([&] {
    poll();
    return closed;
  });
  EXPECT_TRUE(closed) << "no clock went by";
  EXPECT_TRUE(mc.Session.Link->Joining.empty());
  const std::string log = f.master->h.log.str();
  EXPECT_NE(log.find("did not answer its greeting and is closed: garbage"), std::string::npos);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), logged_before + 1) << "one line, and no other: " << log;
}

}  // namespace
}  // namespace velna::runtime::testing
