// Links on their way in that send nothing but frames that move nothing (empty ones, ";" alone,
// words that are no answer): each gets its share of a poll and no more, is ended after a run
// of them, and costs the log a counted line now and then, not a line a frame. An honest join
// beside many of them is as quick in polls as alone, and a joiner the master was slow to serve
// is not called slow for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>

#include "runtime/session/dropped_frames.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "tests/platform/net/link_wait.h"
#include "tests/runtime/session/join_crowd.h"
#include "tests/runtime/session/link_bytes.h"

namespace velna::runtime::testing {
namespace {

// Links the master takes for accepted ones, fed by hand: each call of ServiceJoins ends a poll.
// No transport link stands behind them, so what the master says to them goes nowhere.
struct HandFedLinks {
  explicit HandFedLinks(RuntimeContext& master) : mc(master) {}
  // A link that answered its greeting and, once the poll ends, holds a place.
  net::PeerId Add() {
    const net::PeerId id = next++;
    AcceptJoiner(mc, id);
    JoiningData(mc, id, Bytes(Frame("%CON_READY_OK", "21")));
    return id;
  }
  // One that holds its place already, waiting on its first answer.
  net::PeerId AddPlaced() {
    const net::PeerId id = Add();
    ServiceJoins(mc);
    return id;
  }
  JoiningPeer* Find(net::PeerId id) const {
    for (const auto& j : mc.Session.Link->Joining)
      if (j->Id == id) return j.get();
    return nullptr;
  }
  RuntimeContext& mc;
  net::PeerId next = 9000;
};

std::string Times(const std::string& frame, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += frame;
  return out;
}

const struct NoiseKind {
  const char* what;
  std::string frame;
} kNoise[] = {
    {"empty frames", std::string(1, '\0')},
    {"\";\" frames", std::string(";") + '\0'},
    {"a word that is no answer", Frame("HELLO", "there")},
    {"chat lines", Frame("D)!@*", "x: hi")},
};

// A link that answered its greeting sends a thousand frames that move nothing: each poll takes
// no more of them than its share, and the link is ended once a run of them is taken.
TEST(JoinNoise, ALinkSendingNothingButNoiseTakesItsShareAPollAndIsEnded) {
  for (const NoiseKind& k : kNoise) {
    SCOPED_TRACE(k.what);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    HandFedLinks links(mc);
    const net::PeerId id = links.AddPlaced();
    ASSERT_NE(links.Find(id), nullptr);
    ASSERT_EQ(links.Find(id)->step, JoiningPeer::Step::WaitHeaderAnswer) << "placed";
    const std::string noise = Times(k.frame, 1000);
    JoiningData(mc, id, Bytes(noise));
    size_t taken = 0, polls = 0;
    for (size_t held = noise.size(); links.Find(id) && polls < 100; ++polls) {
      const size_t now_held = links.Find(id)->Reader.Buffered();
      const size_t frames = (held - now_held) / k.frame.size();
      EXPECT_LE(frames, kFramesPerPoll) << "poll " << polls;
      taken += frames;
      held = now_held;
      ServiceJoins(mc);
    }
    EXPECT_EQ(links.Find(id), nullptr) << "ended";
    EXPECT_EQ(polls, kMostNoiseFrames / kFramesPerPoll) << "after a run of noise, at a share a poll";
    EXPECT_GE(taken + kFramesPerPoll, kMostNoiseFrames);
  }
}

// The numbers the README promises: a joining link is read 32 frames a poll, as a player is, and
// a run of 128 frames that move nothing ends it; 127 of them do not.
TEST(JoinNoise, ThirtyTwoFramesAPollAndARunOf128EndTheLink) {
  const std::string empty(1, '\0');
  const struct {
    size_t frames;
    bool ended;
  } kRuns[] = {{127, false}, {128, true}};
  for (const auto& run : kRuns) {
    SCOPED_TRACE(run.frames);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    HandFedLinks links(mc);
    const net::PeerId id = links.AddPlaced();
    ASSERT_NE(links.Find(id), nullptr);
    JoiningData(mc, id, Bytes(Times(empty, run.frames)));
    ASSERT_NE(links.Find(id), nullptr) << "a share is taken as the bytes come, not the run";
    EXPECT_EQ(links.Find(id)->Reader.Buffered(), run.frames - 32) << "the first share";
    for (int poll = 0; poll < 10 && links.Find(id); ++poll) ServiceJoins(mc);
    EXPECT_EQ(links.Find(id) == nullptr, run.ended);
  }
}

// Noise between answers is dropped; the join goes on, since it moves.
TEST(JoinNoise, NoiseBetweenAnswersIsDroppedAndTheJoinGoesOn) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  HandFedLinks links(mc);
  const net::PeerId id = links.AddPlaced();
  const std::string run = Times(std::string(1, '\0'), kMostNoiseFrames - 1);
  JoiningData(mc, id, Bytes(run + Frame("%RECEIVEOK", "9") + run));
  for (int poll = 0; poll < 20; ++poll) ServiceJoins(mc);
  ASSERT_NE(links.Find(id), nullptr);
  EXPECT_EQ(links.Find(id)->Answers, 1u) << "its answer was taken";
  EXPECT_EQ(links.Find(id)->step, JoiningPeer::Step::WaitFileDone);
  EXPECT_EQ(links.Find(id)->Reader.Buffered(), 0u);
}

struct DroppedLine {
  uint64_t frames = 0;
  uint64_t links = 0;
};

std::vector<DroppedLine> DroppedLines(const std::string& log) {
  static const std::regex line("dropped[^\n]*: ([0-9]+); links closed for sending nothing else: ([0-9]+)");
  std::vector<DroppedLine> out;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    out.push_back({std::stoull((*it)[1]), std::stoull((*it)[2])});
  return out;
}

// Forty such links within moments: the log holds one line that counts what they sent, then
// nothing until the line's while passed, and then the rest of the count; nothing is lost.
TEST(JoinNoise, DroppedFramesAreCountedInOneThinnedLine) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  HandFedLinks links(mc);
  const std::string before = f.master->h.log.str();
  const auto lines_before = std::count(before.begin(), before.end(), '\n');
  std::vector<net::PeerId> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(links.Add());
  ServiceJoins(mc);
  for (const net::PeerId id : ids) JoiningData(mc, id, Bytes(Times(std::string(";") + '\0', 200)));
  for (int poll = 0; poll < 10; ++poll) {
    ServiceJoins(mc);
    f.master->h.clock.Advance(10);
  }
  EXPECT_TRUE(mc.Session.Link->Joining.empty()) << "every one ended";
  std::string log = f.master->h.log.str();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), lines_before + 1) << log;
  ASSERT_EQ(DroppedLines(log).size(), 1u) << log;

  f.master->h.clock.Advance(kDroppedLineMs);
  ServiceJoins(mc);
  ServiceJoins(mc);
  log = f.master->h.log.str();
  const std::vector<DroppedLine> counted = DroppedLines(log);
  ASSERT_EQ(counted.size(), 2u) << log;
  EXPECT_EQ(counted[0].frames + counted[1].frames, 40 * kMostNoiseFrames);
  EXPECT_EQ(counted[0].links + counted[1].links, 40u);
}

// What a poll's share lets the master read of the links that answered their greeting: the
// greeting's answer and a run of empty frames, again with each poll.
void Noisy(Crowd& c) {
  for (auto& l : c.links)
    if (l->Greeted() && !l->Closed()) l->Write(std::string(512, '\0'));
}

// Polls of the master (its clock a millisecond on at each) until an honest joiner plays,
// beside `noisy` links from fresh addresses that send nothing but empty frames and come back
// as soon as they are closed. 0: it did not play within `most` polls.
int PollsToJoin(size_t noisy, int most) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  for (int i = 0; i < 10; ++i) f.master->h.game.Write("maps/m" + std::to_string(i) + ".map", std::string(2000, 'm'));
  Crowd crowd(f, noisy, RawJoiner::Stop::AfterGreeting, FreshAddresses());
  RawJoiner honest(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.1");
  for (int polls = 1; polls <= most; ++polls) {
    f.master->h.clock.Advance(1);
    PollSession(mc);
    crowd.Poll();
    Noisy(crowd);
    honest.Poll();
    if (mc.Session.PeerActive[1]) return polls;
  }
  return 0;
}

TEST(JoinNoise, AnHonestJoinBesideManyNoiseLinksTakesAboutAsManyPollsAsAlone) {
  const int alone = PollsToJoin(0, 2000);
  ASSERT_GT(alone, 0);
  const int beside = PollsToJoin(32, 3 * alone);
  EXPECT_GT(beside, 0) << "it did not play within three times the polls it takes alone (" << alone << ")";
}

// One player index is left. A join takes it, answering everything the master sends at once,
// while the master looks only every 3 s (busy with something else) and so sends a step a
// look; a newcomer waits for the index meanwhile. Measured since its place, the join takes far
// less than the slowest pace; but nothing it was offered waited on it, so it keeps its place.
TEST(JoinNoise, AJoinerTheMasterWasSlowToServeIsNotCalledSlow) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  LeaveTheFirstIndexFree(mc);
  for (int i = 0; i < 40; ++i) f.master->h.game.Write("maps/s" + std::to_string(i) + ".map", std::string(100, 's'));
  RawJoiner a(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.2");
  // The master's join of `a`, before its end (null once it ended or gave way).
  net::PeerId a_id = net::kNoPeer;
  auto join_of_a = [&]() -> JoiningPeer* {
    for (const auto& j : link.Joining)
      if (j->Id == a_id && j->Player == 0) return j.get();
    return nullptr;
  };
  auto placed = [&] {
    if (a_id == net::kNoPeer && !link.Joining.empty()) a_id = link.Joining[0]->Id;
    const JoiningPeer* j = join_of_a();
    return j && j->step != JoiningPeer::Step::Greeted && j->step != JoiningPeer::Step::Waiting;
  };
  ASSERT_TRUE(net::testing::RunUntil({&link.Transport, &a.Transport()}, [&] {
    PollSession(mc);
    if (!placed()) a.Poll();
  }, placed));
  RawJoiner b(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.3");
  auto b_waits = [&] {
    return std::any_of(link.Joining.begin(), link.Joining.end(),
                       [&](const auto& j) { return j->Id != a_id && j->step == JoiningPeer::Step::Waiting; });
  };
  ASSERT_TRUE(net::testing::RunUntil({&link.Transport, &b.Transport()}, [&] {
    PollSession(mc);
    b.Poll();
  }, b_waits));
  // Whether `a` took every header and byte the master sent it (and so answered them).
  auto a_took_all = [&] {
    const JoiningPeer* j = join_of_a();
    if (!j) return true;
    const bool sending = j->step == JoiningPeer::Step::SendingData || j->step == JoiningPeer::Step::WaitFileDone;
    const uint64_t bytes = j->Queued + (sending ? j->Files[j->Next].Size - j->Left : 0);
    const auto headers = std::count_if(a.Words().begin(), a.Words().end(),
                                       [](const std::string& w) { return w.find('\\') != std::string::npos; });
    return static_cast<size_t>(headers) == j->Next + 1 && a.FileBytes() == bytes;
  };
  for (int look = 0; look < 20; ++look) {
    ASSERT_TRUE(net::testing::RunUntil({&a.Transport()}, [&] { a.Poll(); }, a_took_all));
    f.master->h.clock.Advance(3000);
    const JoiningPeer* j = join_of_a();
    ASSERT_NE(j, nullptr) << f.master->h.log.str();
    const uint64_t answers = j->Answers;
    ASSERT_TRUE(net::testing::RunUntil({&link.Transport}, [&] {
      PollSession(mc);
      b.Poll();
    }, [&] { return !join_of_a() || join_of_a()->Answers > answers; }));
  }
  ASSERT_NE(join_of_a(), nullptr) << f.master->h.log.str();
  EXPECT_EQ(a.Told(), "");
  EXPECT_TRUE(b_waits());
  f.Settle([&] {
    a.Poll();
    b.Poll();
    return mc.Session.PeerActive[1] && b.Closed();
  });
  EXPECT_TRUE(mc.Session.PeerActive[1]) << f.master->h.log.str();
  EXPECT_EQ(b.Told(), std::string(kJoinRefusedPrefix) + std::string(kLastIndexEndingWords));
}

// After a line, the next comes once the line's while passed since it, not a moment sooner, and
// tells only what was dropped since; the session's close tells what was counted since the last
// line at once.
TEST(JoinNoise, TheNextDroppedLineComesItsWhileAfterTheLastAndTheCloseTellsTheRest) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  HandFedLinks links(mc);
  // An empty frame from a link that waits for its place, then the poll's end.
  auto drop_one = [&] {
    JoiningData(mc, links.Add(), Bytes(std::string(1, '\0')));
    ServiceJoins(mc);
  };
  auto lines = [&] { return DroppedLines(f.master->h.log.str()); };
  drop_one();
  ASSERT_EQ(lines().size(), 1u);
  f.master->h.clock.Advance(kDroppedLineMs - 1);
  drop_one();
  EXPECT_EQ(lines().size(), 1u) << "within the line's while";
  f.master->h.clock.Advance(1);
  ServiceJoins(mc);
  ASSERT_EQ(lines().size(), 2u) << "the line's while passed";
  EXPECT_EQ(lines()[1].frames, 1u) << "what was dropped since the last line";
  drop_one();
  drop_one();
  EXPECT_EQ(lines().size(), 2u) << "the while runs again from the last line";
  CloseSessionLink(mc);
  ASSERT_EQ(lines().size(), 3u) << "the session closed";
  EXPECT_EQ(lines()[2].frames, 2u);
  EXPECT_EQ(lines()[2].links, 0u);
}

// A link that waits for its place and sends a frame of noise each second for a minute costs
// the log a line each ten seconds, not one a second.
TEST(JoinNoise, AMinuteOfSteadyNoiseCostsTheLogALineEachTenSeconds) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  HandFedLinks links(mc);
  const net::PeerId id = links.Add();
  for (int second = 0; second <= 60; ++second) {
    JoiningData(mc, id, Bytes(std::string(1, '\0')));
    ServiceJoins(mc);
    f.master->h.clock.Advance(1000);
    mc.Frame.CurrentTick += 1000;  // the log's own window moves with the frames
  }
  ASSERT_NE(links.Find(id), nullptr) << "its run of noise is shorter than the one that ends it";
  EXPECT_EQ(links.Find(id)->step, JoiningPeer::Step::Waiting) << "never quiet, never placed";
  const std::vector<DroppedLine> lines = DroppedLines(f.master->h.log.str());
  EXPECT_EQ(lines.size(), 7u) << f.master->h.log.str();
  uint64_t frames = 0;
  for (const DroppedLine& l : lines) frames += l.frames;
  EXPECT_EQ(frames, 61u);
}

// A link that answered its greeting takes no place in a poll it sent noise in or ends with a
// frame begun: its place and the information file wait for the first poll it is quiet in.
TEST(JoinNoise, AJoinerIsPlacedOnlyInAPollItIsQuietIn) {
  const struct {
    const char* what;
    std::string with_answer;  // in the read that answers the greeting
    std::string later;        // in a later read of the same poll
    std::string next_poll;    // in the next poll
  } cases[] = {
      {"noise with its greeting's answer", std::string(1, '\0'), "", ""},
      {"noise in a later read of the poll", "", Frame("HELLO", "there"), ""},
      {"a frame begun, then noise again", "HEL", "", std::string("LO") + '\0' + std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    HandFedLinks links(mc);
    const net::PeerId id = links.next++;
    AcceptJoiner(mc, id);
    JoiningData(mc, id, Bytes(Frame("%CON_READY_OK", "21") + c.with_answer));
    if (!c.later.empty()) JoiningData(mc, id, Bytes(c.later));
    ServiceJoins(mc);
    ASSERT_NE(links.Find(id), nullptr);
    EXPECT_EQ(links.Find(id)->step, JoiningPeer::Step::Waiting) << "not quiet in its poll";
    if (!c.next_poll.empty()) {
      JoiningData(mc, id, Bytes(c.next_poll));
      ServiceJoins(mc);
      ASSERT_NE(links.Find(id), nullptr);
      EXPECT_EQ(links.Find(id)->step, JoiningPeer::Step::Waiting) << "noise again";
    }
    ServiceJoins(mc);
    ASSERT_NE(links.Find(id), nullptr);
    EXPECT_EQ(links.Find(id)->step, JoiningPeer::Step::WaitHeaderAnswer) << "placed in its quiet poll";
  }
}

// A link ended for noise while it waits for its place reads frames: it is told that it did not
// answer as a join does.
TEST(JoinNoise, ALinkEndedForNoiseIsToldItsAnswersWereWrong) {
  SessionFixture f;
  RawJoiner noisy(MasterPort(f), RawJoiner::Stop::AfterGreeting);
  // Its greeting's answer and the noise in one write, before it heard the greeting: the
  // master reads them together, so the link is never quiet enough to be placed.
  noisy.Write(Frame("%CON_READY_OK", "21") + std::string(kMostNoiseFrames, '\0'));
  f.Settle([&] {
    noisy.Poll();
    return noisy.Closed();
  });
  EXPECT_TRUE(noisy.Closed());
  EXPECT_EQ(noisy.Told(), std::string(kJoinRefusedPrefix) + std::string(kWrongAnswerWords)) << f.master->h.log.str();
}

// A link on its way in whose reader holds more than a frame's worth after its share of a poll
// is read no further until later polls took it down to a frame's worth: a flood of small
// frames costs the master no read a poll.
TEST(JoinNoise, AReaderHoldingMoreThanAFrameIsReadNoFurtherUntilItIsDownToOne) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  RawJoiner noisy(MasterPort(f), RawJoiner::Stop::AfterGreeting);
  const std::string small = Frame("HELLO", std::string(58, 'x'));
  noisy.Write(Frame("%CON_READY_OK", "21") + Times(small, 3 * kMostNoiseFrames));
  auto held = [&]() -> size_t { return link.Joining.empty() ? 0 : link.Joining[0]->Reader.Buffered(); };
  ASSERT_TRUE(net::testing::RunUntil({&link.Transport, &noisy.Transport()}, [&] {
    noisy.Poll();
    PollSession(mc);
  }, [&] { return held() > net::FrameReader::kMaxTextFrame; }));
  int polls = 0;
  for (size_t before = held(); before > net::FrameReader::kMaxTextFrame; before = held(), ++polls) {
    PollSession(mc);
    ASSERT_FALSE(link.Joining.empty());
    EXPECT_EQ(held(), before - kFramesPerPoll * small.size()) << "poll " << polls << ": only its share was taken";
  }
  EXPECT_GT(polls, 0);
}

// One index is left. A join took the information file's bytes and does not say it is done
// while a newcomer waits for the index: that while is the joiner's, so once it passed the grace
// the join is too slow and gives way, long before its step's deadline.
TEST(JoinNoise, AJoinerSittingOnAFileItTookGivesWayOnceItIsTooSlow) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  LeaveTheFirstIndexFree(mc);
  HandFedLinks links(mc);
  const net::PeerId a = links.AddPlaced();
  ASSERT_EQ(links.Find(a)->step, JoiningPeer::Step::WaitHeaderAnswer);
  JoiningData(mc, a, Bytes(Frame("%RECEIVEOK", "9")));
  ServiceJoins(mc);
  ASSERT_EQ(links.Find(a)->step, JoiningPeer::Step::WaitFileDone) << "its bytes are all taken";
  const net::PeerId b = links.Add();
  int64_t sat = 0;
  for (; links.Find(a) && sat < kJoinStallMs; sat += 100) {
    f.master->h.clock.Advance(100);
    ServiceJoins(mc);
  }
  EXPECT_EQ(links.Find(a), nullptr);
  EXPECT_LT(sat, kJoinStepMs + kSlowGraceMs) << "it gave way once too slow";
  EXPECT_NE(f.master->h.log.str().find("gives its place"), std::string::npos) << f.master->h.log.str();
  ASSERT_NE(links.Find(b), nullptr);
  EXPECT_EQ(links.Find(b)->step, JoiningPeer::Step::WaitHeaderAnswer) << "the newcomer took its place";
}

}  // namespace
}  // namespace velna::runtime::testing
