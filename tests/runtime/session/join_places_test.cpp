// Places for joins: a newcomer takes a place beside the joins under way, from whatever
// addresses the others come, and takes no place from a join that made progress; a full waiting
// line turns over towards an even share of the addresses; a join that keeps taking its files,
// however slowly, is never failed for its pace; a kicked player's address stays out until
// joining is opened again; churn on the listener does not keep a join long.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/net/frame_reader.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/join_crowd.h"

namespace velna::runtime::testing {
namespace {

std::function<std::string()> Addresses(const std::string& one) {
  if (!one.empty()) return [one] { return one; };
  auto n = std::make_shared<int>(0);
  return [n] { return "127.0.0." + std::to_string(30 + (*n)++ % 200); };
}

// Seven joins, as many as there are free indexes, answer each header 4.8 s late and so would
// take their files for minutes; they come back when closed. From the honest player's own
// address, from one other or from many, an honest joiner who comes is never refused, and
// joins within moments, again and again: a join too slow for the game gives way to it.
TEST(JoinPlaces, JoinsAnsweringEachHeaderLateLeaveRoomForANewcomer) {
  for (const char* from : {"127.0.0.1", "127.0.0.2", ""}) {
    SCOPED_TRACE(from);
    SessionFixture f;
    for (int i = 0; i < 40; ++i) f.master->h.game.Write("maps/m" + std::to_string(i) + ".map", std::string(100, 'm'));
    Crowd slow(f, 7, RawJoiner::Stop::HoldHeaders, Addresses(from), true);
    std::unique_ptr<RawJoiner> honest;
    int64_t came = 0, slowest = 0;
    int joins = 0, refusals = 0;
    RunFrames(f, 90000, [&](int64_t t) {
      slow.Poll();
      for (size_t i = 0; i < slow.links.size(); ++i) {
        if (slow.links[i]->Held().empty()) continue;
        if (slow.held_since[i] < 0) slow.held_since[i] = t;
        if (t - slow.held_since[i] >= 4800) {
          slow.links[i]->AnswerHeld();
          slow.held_since[i] = -1;
        }
      }
      if (honest) honest->Poll();
      if (honest && honest->Heard("JOINOK")) {
        ++joins;
        slowest = std::max(slowest, t - came);
        honest.reset();
      } else if (honest && honest->Closed()) {
        refusals += honest->HeardRefusal();
        honest.reset();
      }
      if (!honest && t >= 10000 + 20000 * joins) {
        came = t;
        honest = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.1");
      }
      return true;
    });
    EXPECT_GE(joins, 3);
    EXPECT_EQ(refusals, 0);
    EXPECT_LT(slowest, 2000) << "it took a place beside them at once";
    EXPECT_EQ(slow.joined, 0) << "the slow ones still download";
    EXPECT_NE(f.master->h.log.str().find("gives its place"), std::string::npos) << "a slow one gave way";
  }
}

// Four friends share a slow upload, each taking about 12 KiB a second of a 1 MiB game: their
// joins take about a minute and a half, and every one of them ends as a player.
TEST(JoinPlaces, JoinsSharingASlowUploadAllComplete) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  for (int i = 0; i < 4; ++i) f.master->h.game.Write("maps/big" + std::to_string(i) + ".map", std::string(256 * 1024, 'b'));
  std::vector<std::unique_ptr<SteadyReader>> friends;
  for (int i = 0; i < 4; ++i) {
    friends.push_back(std::make_unique<SteadyReader>(MasterPort(f)));
    ASSERT_TRUE(friends.back()->Connected());
  }
  const size_t per_frame = 12 * 1024 * kCrowdFrameMs / 1000;
  int64_t done_at = 0, last = -1;
  RunFrames(f, 200000, [&](int64_t t) {
    for (auto& r : friends) r->Read(t != last ? per_frame : 0);
    last = t;
    const bool all = std::all_of(friends.begin(), friends.end(), [](const auto& r) { return r->Joined(); });
    if (all && done_at == 0) done_at = t;
    return !all && std::none_of(friends.begin(), friends.end(), [](const auto& r) { return r->Closed(); });
  }, 2);
  for (const auto& r : friends) {
    EXPECT_TRUE(r->Joined());
    EXPECT_FALSE(r->Closed());
  }
  EXPECT_GT(done_at, 80000) << "they did take their time";
  for (uint8_t i = 1; i <= 4; ++i) EXPECT_TRUE(mc.Session.PeerActive[i]);
  EXPECT_FALSE(f.master->ChatHas("2" + mc.Game.SystemCaptions[116])) << "no join failed";
}

// The game of the joins below: 48 maps of 64 KiB, 3 MiB in all.
void WriteBigGame(SessionFixture& f) {
  for (int i = 0; i < 48; ++i) f.master->h.game.Write("maps/big" + std::to_string(i) + ".map", std::string(64 * 1024, 'b'));
}

size_t PerFrame(size_t bytes_a_second) { return bytes_a_second * kCrowdFrameMs / 1000; }

enum class Attack {
  None,
  CancelAndStall,
  FasterReaders,
  GreetingOnly,
  GreetingOnlyFromFewAddresses,
  LateHeaders,
  SlowReaders,
  SilentAtTheBound,
  LastIndexRivals
};

// The address a stranger's links all come from, beside the honest joiner's 127.0.0.1.
constexpr const char* kOneAddress = "127.0.0.2";

// What a hard descriptor limit of 256 leaves a master for links, beyond its own.
constexpr size_t kLinksUnderALimitOf256 = 100;

// Eight links from new addresses each time, all coming back as soon as they are closed (the
// faster readers and the late ones also once they joined); or 128 from one address or a few (each
// link keeping its own) that answer their greeting and sit, coming back as soon as they are
// closed; or sixteen that read 1 to 4 KiB a
// second; or 400 that never answer their greeting at a master whose descriptors allow
// kLinksUnderALimitOf256; or, with one index left, rivals twice as fast as the honest joiner
// coming just after it.
class Attackers {
 public:
  Attackers(SessionFixture& f, Attack kind, size_t honest_rate, size_t addresses)
      : f_(f), kind_(kind), rate_(2 * honest_rate) {
    const auto from = FreshAddresses();
    from_ = from;
    if (kind == Attack::SlowReaders)
      for (size_t i = 0; i < 16; ++i) AddReader(1024 * (1 + i % 4));
    if (kind == Attack::SilentAtTheBound) {
      f.master->ctx().Session.Link->MostLinks = kLinksUnderALimitOf256;
      silent_.assign(400, -1);
    }
    if (kind == Attack::LastIndexRivals)
      LeaveTheFirstIndexFree(f.master->ctx());
    if (kind == Attack::CancelAndStall) crowd_ = std::make_unique<Crowd>(f, 8, RawJoiner::Stop::CancelAndStall, from);
    if (kind == Attack::GreetingOnly) crowd_ = std::make_unique<Crowd>(f, 8, RawJoiner::Stop::AfterGreeting, from);
    if (kind == Attack::GreetingOnlyFromFewAddresses)
      quiet_ = std::make_unique<QuietLinks>(
          MasterPort(f), 128, addresses == 1 ? std::vector<std::string>{kOneAddress} : LocalAddresses(addresses));
    if (kind == Attack::LateHeaders) crowd_ = std::make_unique<Crowd>(f, 8, RawJoiner::Stop::HoldHeaders, from, true);
    if (kind == Attack::FasterReaders)
      for (int i = 0; i < 8; ++i) AddReader(rate_);
  }
  ~Attackers() {
    for (int fd : silent_)
      if (fd >= 0) ::close(fd);
  }
  // Once a poll; `new_frame` on the first poll of each frame.
  void Poll(bool new_frame) {
    frames_ += new_frame;
    if (crowd_) crowd_->Poll();
    if (quiet_) quiet_->Poll();
    if (kind_ == Attack::LateHeaders) AnswerLate(*crowd_, f_.master->h.clock.Peek(), 1200, 1200);
    // The rivals come once the honest joiner (at 5 s) is on its way.
    if (kind_ == Attack::LastIndexRivals && readers_.empty() && frames_ * kCrowdFrameMs >= 5500)
      for (int i = 0; i < 4; ++i) AddReader(rate_);
    for (size_t i = 0; i < readers_.size(); ++i) {
      SteadyReader& r = *readers_[i];
      r.Read(new_frame ? PerFrame(rates_[i]) : 0);
      if (!r.Joined() && !r.Closed()) continue;
      // A join that ends without a player ends before the game's bytes, and says why.
      if (r.Closed() && (r.FileBytes() > 0 || !r.Refused())) ++dropped_;
      closed_ += r.Closed();
      readers_[i] = std::make_unique<SteadyReader>(MasterPort(f_), from_());
    }
    // The silent ones come back every half second.
    for (int& fd : new_frame && frames_ % 10 == 0 ? silent_ : none_) {
      char c[256];
      ssize_t got = 0;
      while (fd >= 0 && (got = ::recv(fd, c, sizeof c, MSG_DONTWAIT)) > 0) {
      }
      if (fd >= 0 && got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (fd >= 0) ::close(fd);
      fd = ConnectFrom(from_(), MasterPort(f_));
    }
  }
  // Rivals closed after taking file bytes, or without a word.
  int Dropped() const { return kind_ == Attack::LastIndexRivals ? dropped_ : 0; }
  // Every rival that came was closed: what became of it is known.
  bool Settled() const { return kind_ != Attack::LastIndexRivals || closed_ >= 4; }

 private:
  void AddReader(size_t rate) {
    readers_.push_back(std::make_unique<SteadyReader>(MasterPort(f_), from_()));
    rates_.push_back(rate);
  }

  SessionFixture& f_;
  Attack kind_;
  size_t rate_;
  std::unique_ptr<Crowd> crowd_;
  std::unique_ptr<QuietLinks> quiet_;
  std::function<std::string()> from_;
  std::vector<std::unique_ptr<SteadyReader>> readers_;
  std::vector<size_t> rates_;
  std::vector<int> silent_;
  std::vector<int> none_;
  int64_t frames_ = 0;
  int dropped_ = 0;
  int closed_ = 0;
};

struct HonestRun {
  int64_t join_ms = -1;  // from its first try to "JOINOK"; -1: it did not join
  int tries = 0;
  double worst_share = 0;
  int dropped = 0;  // rivals dropped after taking bytes or without a word
};

// The attack runs from the start; an honest joiner reading `rate` bytes a second comes at 5 s
// and comes again whenever it is refused or closed, until it joins or `ms` of the master's
// clock passed; then the attack runs on (at most 30 s) until what became of it is known.
HonestRun RunHonest(Attack kind, size_t rate, int64_t ms, size_t addresses = 1) {
  SessionFixture f;
  WriteBigGame(f);
  Attackers attack(f, kind, rate, addresses);
  std::unique_ptr<SteadyReader> honest;
  HonestRun run;
  int64_t came = -1, last = -1;
  const auto paused = RunFrames(f, ms, [&](int64_t t) {
    const bool new_frame = t != last;
    last = t;
    attack.Poll(new_frame);
    if (honest) honest->Read(new_frame ? PerFrame(rate) : 0);
    if (run.join_ms >= 0) return !attack.Settled() && t < came + run.join_ms + 30000;
    if (honest && honest->Joined()) {
      run.join_ms = t - came;
      return !attack.Settled();
    }
    if (honest && honest->Closed()) honest.reset();
    if (!honest && t >= 5000) {
      if (came < 0) came = t;
      ++run.tries;
      honest = std::make_unique<SteadyReader>(MasterPort(f));
    }
    return true;
  }, 2);
  run.worst_share = WorstMinuteShare(paused);
  run.dropped = attack.Dropped();
  return run;
}

struct AttackCase {
  const char* name;
  Attack kind;
  size_t honest_rate;
  int most_tries = 0;  // 0: any
  size_t addresses = 1;  // the quiet links' (GreetingOnlyFromFewAddresses)
};

class JoinUnderAttack : public ::testing::TestWithParam<AttackCase> {};

// Whatever the links from any addresses do, an honest joiner taking the whole game at a steady
// rate joins within three times as long as it takes alone. Quiet links from a few addresses
// that would fill the waiting line many times over turn it over among themselves: the honest
// joiner's first try takes a turn in it.
TEST_P(JoinUnderAttack, AnHonestJoinerJoinsWithinThreeTimesItsTimeAlone) {
  const AttackCase& c = GetParam();
  const HonestRun alone = RunHonest(Attack::None, c.honest_rate, 300000);
  ASSERT_GT(alone.join_ms, 0);
  const HonestRun attacked = RunHonest(c.kind, c.honest_rate, 5000 + 3 * alone.join_ms + 1, c.addresses);
  EXPECT_GT(attacked.join_ms, 0) << "alone " << alone.join_ms << " ms, tries " << attacked.tries;
  EXPECT_LE(attacked.join_ms, 3 * alone.join_ms);
  EXPECT_LE(attacked.worst_share, 0.20);
  if (c.most_tries > 0) {
    EXPECT_LE(attacked.tries, c.most_tries);
  }
  EXPECT_EQ(attacked.dropped, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Links, JoinUnderAttack,
    ::testing::Values(AttackCase{"CancelEverythingAndStallAtTheEnd", Attack::CancelAndStall, 200 * 1024},
                      AttackCase{"DownloadTwiceAsFastAndComeBack", Attack::FasterReaders, 100 * 1024},
                      AttackCase{"AnswerOnlyTheGreeting", Attack::GreetingOnly, 200 * 1024},
                      AttackCase{"AnswerOnlyTheGreetingFromOneAddress", Attack::GreetingOnlyFromFewAddresses,
                                 200 * 1024, 1},
                      AttackCase{"AnswerOnlyTheGreetingFromSixteenAddresses", Attack::GreetingOnlyFromFewAddresses,
                                 200 * 1024, 1, 16},
                      AttackCase{"AnswerOnlyTheGreetingFromThirtyTwoAddresses", Attack::GreetingOnlyFromFewAddresses,
                                 200 * 1024, 1, 32},
                      AttackCase{"AnswerEachHeaderLate", Attack::LateHeaders, 100 * 1024},
                      AttackCase{"SixteenReadSlowlyAndComeBack", Attack::SlowReaders, 200 * 1024},
                      AttackCase{"SixteenReadSlowlyBesideASlowerJoiner", Attack::SlowReaders, 100 * 1024},
                      AttackCase{"FourHundredSilentAtALowDescriptorLimit", Attack::SilentAtTheBound, 200 * 1024, 3},
                      AttackCase{"RivalsForTheLastIndex", Attack::LastIndexRivals, 200 * 1024}),
    [](const auto& info) { return std::string(info.param.name); });

// Links that answer their greeting and then sit, coming back at once when closed, cannot hold
// the waiting line: seventy from new addresses each time, or 128 from one address. An honest
// joiner from another address is never refused and joins in under ten seconds, each time.
TEST(JoinPlaces, LinksThatAnswerTheirGreetingAndSitCannotHoldTheLine) {
  for (const bool one_address : {false, true}) {
    SCOPED_TRACE(one_address ? "128 from one address" : "70 from new addresses");
    SessionFixture f;
    std::unique_ptr<Crowd> crowd;
    std::unique_ptr<QuietLinks> quiet;
    if (one_address)
      quiet = std::make_unique<QuietLinks>(MasterPort(f), 128, kOneAddress);
    else
      crowd = std::make_unique<Crowd>(f, 70, RawJoiner::Stop::AfterGreeting, FreshAddresses());
    std::unique_ptr<RawJoiner> honest;
    int64_t round_start = -1, slowest = 0;
    int joins = 0, refusals = 0;
    RunFrames(f, 80000, [&](int64_t t) {
      if (crowd) crowd->Poll();
      if (quiet) quiet->Poll();
      if (honest) honest->Poll();
      if (honest && honest->Heard("JOINOK")) {
        ++joins;
        slowest = std::max(slowest, t - round_start);
        round_start = -1;
        honest.reset();
      } else if (honest && honest->Closed()) {
        refusals += honest->HeardRefusal();
        honest.reset();
      }
      if (!honest && t >= 10000 + 20000 * joins) {
        if (round_start < 0) round_start = t;
        honest = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.1");
      }
      return joins < 3;
    }, one_address ? 2 : 6);  // fewer polls a frame: each refuses the one address's comebacks
    EXPECT_EQ(joins, 3);
    EXPECT_EQ(refusals, 0);
    EXPECT_LT(slowest, 10000);
  }
}

// With one player index left, the join under way finishes: neither a link that answers only
// its greeting, coming every 8 seconds, nor a second honest player who comes for the same
// index half way takes its place.
TEST(JoinPlaces, WithOneIndexLeftTheJoinUnderWayFinishes) {
  for (const bool second_player : {false, true}) {
    SCOPED_TRACE(second_player ? "a second player" : "greetings every 8 s");
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    WriteBigGame(f);
    LeaveTheFirstIndexFree(mc);
    const size_t per_frame = PerFrame(200 * 1024);
    SteadyReader first(MasterPort(f));
    std::unique_ptr<SteadyReader> second;
    std::vector<std::unique_ptr<RawJoiner>> greeters;
    int64_t last = -1, next_greeting = 0;
    RunFrames(f, 60000, [&](int64_t t) {
      const bool new_frame = t != last;
      last = t;
      first.Read(new_frame ? per_frame : 0);
      if (second) second->Read(new_frame ? per_frame : 0);
      if (second_player && !second && first.FileBytes() >= 3u * 512 * 1024)
        second = std::make_unique<SteadyReader>(MasterPort(f), "127.0.0.2");
      if (!second_player && t >= next_greeting && (next_greeting += 8000))
        greeters.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::AfterGreeting, "127.0.0.3"));
      for (auto& g : greeters) g->Poll();
      return !first.Joined() && !first.Closed();
    }, 2);
    EXPECT_TRUE(first.Joined());
    EXPECT_FALSE(first.Closed());
    EXPECT_TRUE(mc.Session.PeerActive[1]);
    if (second_player) {
      ASSERT_TRUE(second);
      // It waited, and with the index taken it is told so, having taken nothing.
      RunFrames(f, 2000, [&](int64_t) {
        second->Read(per_frame);
        return !second->Closed();
      }, 2);
      EXPECT_FALSE(second->Joined());
      EXPECT_TRUE(second->RefusedInWords());
      EXPECT_EQ(second->FileBytes(), 0u);
    }
  }
}

// With one index left and a join under way, a runtime that comes for it waits, and once the
// index is taken its box says so in the refusal's words.
TEST(JoinPlaces, ARuntimeComingForTheLastIndexIsToldWhenItIsTaken) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  LeaveTheFirstIndexFree(mc);
  RawJoiner first(MasterPort(f), RawJoiner::Stop::HoldHeaders, "127.0.0.2");
  f.Settle([&] {
    first.Poll();
    return !first.Held().empty();
  });
  ASSERT_TRUE(first.AnswerHeld());  // it made progress: the index is its claim
  SessionPeer& j = f.AddJoiner();
  int pumps = 0;
  j.h.window.EachPump([&] {
    PollSession(mc);
    first.Poll();
    if (++pumps > 50) first.AnswerHeld();  // the runtime waits meanwhile
  });
  EXPECT_FALSE(f.Join(j));
  f.Settle([&] {
    first.Poll();
    return first.Heard("JOINOK");
  });
  EXPECT_TRUE(first.Heard("JOINOK"));
  ASSERT_FALSE(j.boxes.empty());
  // Players hold every index but the one the join in its end was given.
  EXPECT_EQ(j.boxes.back(), std::string(kRefusedTitle) + "127.0.0.1|" + std::string(kLastIndexEndingWords));
  EXPECT_TRUE(FilesUnder(j.h.game.Path() / "remotes").empty()) << "it took nothing";
}

// A join whose files are done holds its place against a newcomer only for a while: with
// every free index claimed by such joins and no end let start, the newcomer waits, and takes
// the place of the one ready first once that while is up, which is told why.
TEST(JoinPlaces, AJoinWhoseFilesAreDoneHoldsItsPlaceForABoundedTime) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  link.Ends.Started(f.master->h.clock.Peek());  // an end that never ends: no other may start
  std::vector<std::unique_ptr<RawJoiner>> ready;
  constexpr long kFree = kNetPlayerCount - 1;
  for (long i = 0; i < kFree; ++i)
    ready.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.2"));
  auto all_ready = [&] {
    return std::count_if(link.Joining.begin(), link.Joining.end(),
                         [](const auto& j) { return j->step == JoiningPeer::Step::WaitTurn; });
  };
  f.Settle([&] {
    for (auto& r : ready) r->Poll();
    return all_ready() == kFree;
  });
  ASSERT_EQ(all_ready(), kFree);
  RawJoiner newcomer(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.3");
  auto settle = [&] {
    f.Settle([&] {
      for (auto& r : ready) r->Poll();
      newcomer.Poll();
      return newcomer.Words().size() > 1;
    });
  };
  settle();
  EXPECT_TRUE(newcomer.Greeted());
  EXPECT_EQ(newcomer.Words().size(), 1u) << "it waits";
  f.master->h.clock.Advance(kReadyHoldMs - 1);
  settle();
  EXPECT_EQ(newcomer.Words().size(), 1u) << "it still waits";
  f.master->h.clock.Advance(1);
  settle();
  EXPECT_GT(newcomer.Words().size(), 1u) << "it has a place";
  const auto closed = [&] { return std::count_if(ready.begin(), ready.end(), [](const auto& r) { return r->Closed(); }); };
  f.Settle([&] {
    for (auto& r : ready) r->Poll();
    return closed() > 0;
  });
  EXPECT_EQ(closed(), 1);
  for (const auto& r : ready) {
    if (!r->Closed()) continue;
    EXPECT_EQ(r->Told(), std::string(kJoinRefusedPrefix) + std::string(kGaveWayHeldWords));
  }
}

// A join whose files are done waits for its end at most kEndWaitMs: while an end that never
// ends lets no other start it waits; past that it is told so, and its address is not marked.
TEST(JoinPlaces, AJoinWhoseFilesAreDoneWaitsForItsEndABoundedTime) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  SessionLink& link = *mc.Session.Link;
  link.Ends.Started(f.master->h.clock.Peek());  // an end that never ends: no other may start
  RawJoiner ready(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.2");
  const auto settle = [&](const std::function<bool()>& done) {
    f.Settle([&] {
      ready.Poll();
      return done();
    });
  };
  settle([&] { return !link.Joining.empty() && link.Joining[0]->step == JoiningPeer::Step::WaitTurn; });
  ASSERT_FALSE(link.Joining.empty());
  ASSERT_EQ(link.Joining[0]->step, JoiningPeer::Step::WaitTurn);
  f.master->h.clock.Advance(link.Joining[0]->ReadySince + kEndWaitMs - f.master->h.clock.Peek());
  settle([&] { return ready.Closed(); });
  EXPECT_FALSE(ready.Closed()) << "it still waits";
  f.master->h.clock.Advance(1);
  settle([&] { return ready.Closed(); });
  EXPECT_TRUE(ready.Closed());
  EXPECT_FALSE(ready.Heard("JOIN"));
  EXPECT_EQ(ready.Told(), std::string(kJoinRefusedPrefix) + std::string(kEndWaitWords));
  EXPECT_EQ(link.Record.Weigh("127.0.0.2", f.master->h.clock.Peek()).standing, AddressRecord::Standing::Stranger);
}

// Holders that answer nothing claim every free index within their grace (while the master's
// clock stands), from addresses of their own, so links that come after wait for a place.
std::vector<std::unique_ptr<RawJoiner>> ClaimEveryIndex(SessionFixture& f) {
  std::vector<std::unique_ptr<RawJoiner>> holders;
  for (size_t i = 0; i + 1 < kNetPlayerCount; ++i)
    holders.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, "127.0.1." + std::to_string(i + 1)));
  f.Settle([&] {
    for (auto& l : holders) l->Poll();
    return std::all_of(holders.begin(), holders.end(), [](const auto& l) { return !l->Held().empty(); });
  });
  return holders;
}

size_t WaitingFrom(SessionFixture& f, const std::string& address) {
  const SessionLink& link = *f.master->ctx().Session.Link;
  return static_cast<size_t>(std::count_if(link.Joining.begin(), link.Joining.end(), [&](const auto& j) {
    return j->step == JoiningPeer::Step::Waiting && (address.empty() || link.Transport.RemoteAddress(j->Id) == address);
  }));
}

// The "-2" refusal counts the joins that wait for a place: with every free index claimed, as
// many joins as may wait are greeted and wait. In a full line a newcomer from an address that
// has as many waiting as the address with the most is told the line is full and the line
// stays; one from an address with fewer takes the turn of that address's link that comes last,
// which is told why in words, and the line stays as long. The address's link whose turn comes
// next in the whole line keeps it.
TEST(JoinPlaces, TheWaitingLineHoldsSoManyJoinsAndTheNextIsToldItIsFull) {
  SessionFixture f;
  const auto holders = ClaimEveryIndex(f);
  std::vector<std::unique_ptr<RawJoiner>> links;
  auto settle = [&](const std::function<bool()>& done) {
    f.Settle([&] {
      for (auto& l : holders) l->Poll();
      for (auto& l : links) l->Poll();
      return done();
    });
  };
  auto comes = [&](const std::string& address) {
    const size_t before = WaitingFrom(f, address);
    links.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::AfterGreeting, address));
    RawJoiner& l = *links.back();
    settle([&] { return l.Closed() || WaitingFrom(f, address) > before; });
    return &l;
  };
  // Three from one address, the first of them the oldest; the others one from each address.
  constexpr const char* kMost = "127.0.0.3";
  for (int i = 0; i < 3; ++i) {
    comes(kMost);
    f.master->h.clock.Advance(1);
  }
  const RawJoiner* oldest = links.front().get();
  const RawJoiner* latest = links[2].get();
  const auto many = FreshAddresses();
  while (links.size() < kMostWaiting) comes(many());
  EXPECT_EQ(WaitingFrom(f, ""), kMostWaiting);
  for (const auto& l : links) EXPECT_FALSE(l->HeardRefusal());

  RawJoiner* refused = comes(kMost);
  EXPECT_TRUE(refused->Heard("-2"));
  EXPECT_FALSE(refused->Greeted());
  EXPECT_EQ(WaitingFrom(f, ""), kMostWaiting);

  RawJoiner* newcomer = comes("127.0.0.5");
  settle([&] { return latest->Closed(); });
  EXPECT_TRUE(newcomer->Greeted());
  EXPECT_FALSE(newcomer->HeardRefusal());
  EXPECT_TRUE(latest->Closed()) << "the last in turn of the address with the most gave way";
  EXPECT_EQ(latest->Told(), std::string(kJoinRefusedPrefix) + "참가를 기다리는 줄이 가득 차 기다리던 차례를 다른 사용자에게 넘겼습니다.");
  EXPECT_FALSE(oldest->Closed()) << "the link whose turn comes next keeps it";
  EXPECT_EQ(WaitingFrom(f, kMost), 2u);
  EXPECT_EQ(WaitingFrom(f, ""), kMostWaiting);
  const auto gave_way = std::count_if(links.begin(), links.end(), [](const auto& l) { return l->Closed(); });
  EXPECT_EQ(gave_way, 2) << "the one refused and the one that gave way";
}

// One address may have as many links unplaced on their way in as a session has joiners:
// neighbours behind it all wait for their places, the next from it is told there are too many
// users ("-1", not that the master is busy), others from other addresses are greeted, and once
// one of its links went the address may come again.
TEST(JoinPlaces, OneAddressHasAtMostASessionsJoinersWaiting) {
  SessionFixture f;
  std::vector<std::unique_ptr<RawJoiner>> claimers, neighbours;
  auto settle = [&](const std::function<bool()>& done) {
    f.Settle([&] {
      for (auto& l : claimers) l->Poll();
      for (auto& l : neighbours) l->Poll();
      return done();
    });
  };
  // The master's clock stands: the places' holders, which answer nothing, keep their grace and
  // claim every free index, so the neighbours wait.
  const auto from = FreshAddresses();
  for (size_t i = 0; i + 1 < kNetPlayerCount; ++i)
    claimers.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, from()));
  settle([&] {
    return std::all_of(claimers.begin(), claimers.end(), [](const auto& l) { return !l->Held().empty(); });
  });
  for (size_t i = 0; i < kMostUnplacedFromOneAddress; ++i) {
    neighbours.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::AfterGreeting, "127.0.0.2"));
    settle([&] { return neighbours.back()->Greeted() || neighbours.back()->Closed(); });
    EXPECT_TRUE(neighbours.back()->Greeted()) << "neighbour " << i;
  }
  const auto& joining = f.master->ctx().Session.Link->Joining;
  const auto waiting = [&] {
    return static_cast<size_t>(std::count_if(joining.begin(), joining.end(), [](const auto& j) {
      return j->step == JoiningPeer::Step::Waiting;
    }));
  };
  settle([&] { return waiting() == kMostUnplacedFromOneAddress; });
  EXPECT_EQ(waiting(), kMostUnplacedFromOneAddress);
  auto comes = [&](const char* address) {
    auto l = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::AfterGreeting, address);
    settle([&] {
      l->Poll();
      return l->Greeted() || l->Closed();
    });
    return l;
  };
  const auto next = comes("127.0.0.2");
  EXPECT_TRUE(next->Heard("-1"));
  EXPECT_FALSE(next->Greeted());
  const auto other = comes("127.0.0.3");
  EXPECT_TRUE(other->Greeted()) << "another address";
  settle([&] { return waiting() == kMostUnplacedFromOneAddress + 1; });
  neighbours.erase(neighbours.begin());
  settle([&] { return waiting() == kMostUnplacedFromOneAddress; });
  EXPECT_TRUE(comes("127.0.0.2")->Greeted()) << "one of its links went";
  for (const auto& l : neighbours) EXPECT_FALSE(l->HeardRefusal());
}

// Bare links from one address that all reach the master before any of them answers: what each
// heard, until it was greeted or closed.
struct Burst {
  Burst(uint16_t port, size_t n, const std::string& from) : heard(n), closed(n) {
    for (size_t i = 0; i < n; ++i) {
      fds.push_back(ConnectFrom(from, port));
      ::fcntl(fds.back(), F_SETFL, ::fcntl(fds.back(), F_GETFL) | O_NONBLOCK);
    }
  }
  ~Burst() {
    for (int fd : fds) ::close(fd);
  }
  bool Greeted(size_t i) const { return heard[i].find("%CON_WITH_HOST") != std::string::npos; }
  // Reads what came; true once each was greeted or closed.
  bool Read() {
    bool all = true;
    for (size_t i = 0; i < fds.size(); ++i) {
      char c[256];
      ssize_t n = 0;
      while ((n = ::recv(fds[i], c, sizeof c, 0)) > 0) heard[i].append(c, static_cast<size_t>(n));
      closed[i] = closed[i] || n == 0;
      all = all && (closed[i] || Greeted(i));
    }
    return all;
  }
  size_t Count(const std::function<bool(size_t)>& which) const {
    size_t k = 0;
    for (size_t i = 0; i < fds.size(); ++i) k += which(i);
    return k;
  }
  std::vector<int> fds;
  std::vector<std::string> heard;
  std::vector<bool> closed;
};

// A burst of links from one address, all greeted before any of them answers, is held to as many
// as a session has joiners, as links that come one by one are: the rest are told there are too
// many users. In a full line (two links from each address) the first of the burst takes a
// waiting link's turn; the others, greeted into the room it left, find the line full as they
// answer: each is a newcomer to it then, closed while its address would hold no smaller share
// than any in the line, so one of them waits in the end, as one would that came one by one.
TEST(JoinPlaces, ABurstFromOneAddressGreetedBeforeAnyAnswersIsHeldToSeven) {
  for (const bool full_line : {false, true}) {
    SCOPED_TRACE(full_line ? "a full line" : "an empty line");
    SessionFixture f;
    const auto holders = ClaimEveryIndex(f);
    std::vector<std::unique_ptr<RawJoiner>> line;
    auto settle = [&](const std::function<bool()>& done) {
      f.Settle([&] {
        for (auto& l : holders) l->Poll();
        for (auto& l : line) l->Poll();
        return done();
      });
    };
    // Two links from each of 32 addresses fill the line.
    for (const std::string& address : full_line ? LocalAddresses(kMostWaiting / 2) : std::vector<std::string>{})
      for (int k = 0; k < 2; ++k) {
        line.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::AfterGreeting, address));
        settle([&] { return WaitingFrom(f, "") == line.size(); });
      }
    ASSERT_EQ(WaitingFrom(f, ""), line.size());
    Burst burst(MasterPort(f), 12, kOneAddress);
    settle([&] { return burst.Read(); });
    const size_t greeted = burst.Count([&](size_t i) { return burst.Greeted(i); });
    EXPECT_EQ(greeted, kMostUnplacedFromOneAddress);
    EXPECT_EQ(burst.Count([&](size_t i) { return burst.closed[i] && burst.heard[i].find("-1") != std::string::npos; }),
              burst.fds.size() - greeted);
    // They answer now: as many wait.
    const std::string answer = *BuildFrame("%CON_READY_OK", "21");
    for (size_t i = 0; i < burst.fds.size(); ++i)
      if (burst.Greeted(i)) ::send(burst.fds[i], answer.data(), answer.size(), MSG_NOSIGNAL);
    const size_t waits = full_line ? 1 : kMostUnplacedFromOneAddress;
    settle([&] {
      burst.Read();
      return WaitingFrom(f, kOneAddress) == waits &&
             burst.Count([&](size_t i) { return burst.closed[i]; }) == burst.fds.size() - waits;
    });
    EXPECT_EQ(WaitingFrom(f, kOneAddress), waits);
    EXPECT_EQ(burst.Count([&](size_t i) { return burst.Greeted(i) && burst.closed[i]; }), greeted - waits);
    EXPECT_EQ(WaitingFrom(f, ""), full_line ? kMostWaiting : waits);
    const auto gave_way = std::count_if(line.begin(), line.end(), [](const auto& l) { return l->Closed(); });
    EXPECT_EQ(gave_way, full_line ? 1 : 0);
  }
}

// A newcomer from another address is placed before the waiting links of an address that holds
// places, however long those waited and however few they are: once the places' holders had
// their grace, it takes the first index they free, not a grace later. With every index free,
// the address holds every place and has seven links waiting; with one index free, it holds
// that one's place and has a single link waiting, older than the newcomer, whose address took
// a place after it did (and gave it up): the order goes first by the places an address holds,
// not by the links it has waiting nor by when it was placed.
TEST(JoinPlaces, ANewcomerGoesBeforeTheWaitingLinksOfAnAddressHoldingPlaces) {
  const struct {
    size_t free;     // indexes, each claimed by a holder from the one address
    size_t waiting;  // its links waiting, older than the newcomer
    bool lately;     // the newcomer's address was placed after the holders
  } cases[] = {{kNetPlayerCount - 1, kMostUnplacedFromOneAddress, false}, {1, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.free) + " free, " + std::to_string(c.waiting) + " waiting");
    SessionFixture f;
    for (size_t i = c.free + 1; i < kNetPlayerCount; ++i) f.master->ctx().Session.NetPlayers[i].Slot = static_cast<uint8_t>(i);
    constexpr const char* kNewcomer = "127.0.0.3";
    std::vector<std::unique_ptr<RawJoiner>> holders, waiting;
    std::unique_ptr<RawJoiner> earlier;  // the newcomer's address's placed link
    auto settle = [&](const std::function<bool()>& done) {
      f.Settle([&] {
        for (auto& l : holders) l->Poll();
        for (auto& l : waiting) l->Poll();
        if (earlier) earlier->Poll();
        return done();
      });
    };
    // Holders that answer nothing claim every free index within their grace (the clock stands).
    for (size_t i = 0; i < c.free; ++i)
      holders.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, kOneAddress));
    settle([&] {
      return std::all_of(holders.begin(), holders.end(), [](const auto& l) { return !l->Held().empty(); });
    });
    if (c.lately) {
      f.master->h.clock.Advance(kIdleGraceMs);
      earlier = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, kNewcomer);
      settle([&] { return !earlier->Held().empty(); });
      ASSERT_FALSE(earlier->Held().empty()) << "it took the index the holders' grace left";
    }
    for (size_t i = 0; i < c.waiting; ++i) {
      waiting.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, kOneAddress));
      settle([&] { return WaitingFrom(f, kOneAddress) == i + 1; });
    }
    f.master->h.clock.Advance(1);
    waiting.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, kNewcomer));
    RawJoiner* newcomer = waiting.back().get();
    settle([&] { return WaitingFrom(f, kNewcomer) == 1; });
    ASSERT_TRUE(newcomer->Greeted());
    ASSERT_TRUE(newcomer->Held().empty()) << "it waits";
    if (c.lately)
      earlier.reset();  // its address holds no place again
    else
      f.master->h.clock.Advance(kIdleGraceMs);
    settle([&] { return !newcomer->Held().empty(); });
    EXPECT_FALSE(newcomer->Held().empty()) << "it took the first index freed";
    EXPECT_EQ(WaitingFrom(f, kOneAddress), 1u) << "the address's last waits on";
  }
}

// Among addresses that hold as few places, a newcomer from one never placed goes before the
// waiting link of an address that took place after place, however much longer that one
// waited: links that never take their files, from as many addresses as the line holds, keep
// it a grace or so.
TEST(JoinPlaces, ANewcomerGoesBeforeTheWaitingLinksOfAnAddressPlacedLately) {
  SessionFixture f;
  for (size_t i = 2; i < kNetPlayerCount; ++i) f.master->ctx().Session.NetPlayers[i].Slot = static_cast<uint8_t>(i);
  std::vector<std::unique_ptr<RawJoiner>> links;
  auto settle = [&](const std::function<bool()>& done) {
    f.Settle([&] {
      for (auto& l : links) l->Poll();
      return done();
    });
  };
  auto comes = [&](const char* from) {
    links.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, from));
    RawJoiner& l = *links.back();
    settle([&] { return !l.Held().empty() || WaitingFrom(f, from) > 0; });
    return &l;
  };
  // The one address takes the one index's place twice, a grace apart; its third link waits.
  ASSERT_FALSE(comes(kOneAddress)->Held().empty());
  ASSERT_TRUE(comes(kOneAddress)->Held().empty());
  f.master->h.clock.Advance(kIdleGraceMs);
  settle([&] { return !links[1]->Held().empty(); });
  ASSERT_FALSE(links[1]->Held().empty());
  RawJoiner* lately = comes(kOneAddress);
  f.master->h.clock.Advance(1);
  RawJoiner* newcomer = comes("127.0.0.3");
  ASSERT_TRUE(lately->Held().empty() && newcomer->Held().empty()) << "both wait";
  // Its two placed links go: it holds no place, as the newcomer's address holds none.
  links.erase(links.begin(), links.begin() + 2);
  settle([&] { return !newcomer->Held().empty() || !lately->Held().empty(); });
  EXPECT_FALSE(newcomer->Held().empty()) << "the newcomer took the index's place";
  EXPECT_TRUE(lately->Held().empty()) << "the address placed lately waits";
}

// A kicked player who comes back is told the master does not want new users, from the same
// address, until the master opens joining again or the while is up; others come in meanwhile.
TEST(JoinPlaces, AKickedAddressStaysOutUntilJoiningOpensAgainOrAWhile) {
  for (const bool reopen : {true, false}) {
    SCOPED_TRACE(reopen ? "reopened" : "a while");
    SessionFixture f;
    SessionPeer& m = *f.master;
    RuntimeContext& mc = m.ctx();
    auto come = [&](const char* from) {
      auto r = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never, from);
      f.Settle([&] {
        r->Poll();
        return r->Heard("JOINOK") || r->Closed();
      });
      return r;
    };
    auto kicked = come("127.0.0.3");
    ASSERT_TRUE(kicked->Heard("JOINOK"));
    f.Settle([&] { return mc.Session.PeerActive[1]; });
    m.menu_answers = {2, 4};  // in the user menu the first player, in its menu the kick
    ShowUserMenu(mc);
    f.Settle([&] {
      kicked->Poll();
      return kicked->Closed();
    });
    EXPECT_TRUE(kicked->Heard("BOOT"));
    for (int i = 0; i < 3; ++i) {
      auto back = come("127.0.0.3");
      EXPECT_TRUE(back->Heard("-3")) << "try " << i;
      EXPECT_FALSE(back->Heard("%CON_WITH_HOST"));
      m.h.clock.Advance(kKickedOutMs / 4);
    }
    EXPECT_TRUE(come("127.0.0.4")->Heard("JOINOK")) << "another address comes in";
    if (reopen) {
      m.menu_answers = {1};
      ShowUserMenu(mc);
      EXPECT_EQ(mc.Session.JoinClosed, 1);
      EXPECT_TRUE(come("127.0.0.3")->Heard("-3"));
      m.menu_answers = {1};
      ShowUserMenu(mc);
      EXPECT_EQ(mc.Session.JoinClosed, 0);
    } else {
      m.h.clock.Advance(kKickedOutMs / 4);
    }
    EXPECT_TRUE(come("127.0.0.3")->Heard("JOINOK"));
  }
}

// A join in its end shows in the master's user menu as a player: kicking it ends that join,
// its joiner told why, the index it was given free again and the game going on, and its
// address kept out as a kicked player's.
TEST(JoinPlaces, KickingAJoinInItsEndEndsItAndKeepsItsAddressOut) {
  SessionFixture f;
  SessionPeer& m = *f.master;
  RuntimeContext& mc = m.ctx();
  RawJoiner ending(MasterPort(f), RawJoiner::Stop::AtProgress, "127.0.0.5");
  f.Settle([&] {
    ending.Poll();
    return ending.Heard("%Proc1");
  });
  ASSERT_EQ(EndingJoinPlayer(mc), 1) << m.h.log.str();
  ASSERT_NE(mc.Session.NetPlayers[1].Slot, kFreeNetSlot) << "it shows as a player";
  m.menu_answers = {2, 4};  // in the user menu the first player, in its menu the kick
  ShowUserMenu(mc);
  f.Settle([&] {
    ending.Poll();
    return ending.Closed();
  });
  EXPECT_EQ(ending.Told(), std::string(kJoinRefusedPrefix) + std::string(kKickedWords));
  EXPECT_FALSE(ending.Joined());
  EXPECT_EQ(EndingJoinPlayer(mc), 0);
  EXPECT_EQ(mc.Session.NetPlayers[1].Slot, kFreeNetSlot);
  EXPECT_FALSE(mc.Session.PeerActive[1]);
  EXPECT_FALSE(mc.Run.Paused);
  m.h.clock.Advance(10000);  // the next end may come
  RawJoiner back(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.5");
  RawJoiner other(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.6");
  f.Settle([&] {
    back.Poll();
    other.Poll();
    return back.Closed() && other.Heard("JOINOK");
  });
  EXPECT_TRUE(back.Heard("-3"));
  EXPECT_TRUE(other.Heard("JOINOK")) << "the index is free again";
}

// At the bound its descriptors set, the master counts the players' links and its joins', and
// sheds the oldest link that has not answered its greeting for a newcomer: two players, a
// bound of four, two silent links and an honest joiner, who joins.
TEST(JoinPlaces, AtItsLinkBoundTheMasterShedsTheOldestSilentLink) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  std::vector<std::unique_ptr<RawJoiner>> players;
  for (int i = 0; i < 2; ++i) {
    players.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never));
    f.Settle([&] {
      for (auto& p : players) p->Poll();
      return mc.Session.PeerActive[i + 1];
    });
    f.master->h.clock.Advance(10000);  // the next end may come
  }
  ASSERT_TRUE(mc.Session.PeerActive[1] && mc.Session.PeerActive[2]);
  mc.Session.Link->MostLinks = 4;
  auto heard = [](int fd) {
    char c[256];
    ssize_t n = 0, got = 0;
    while ((n = ::recv(fd, c, sizeof c, MSG_DONTWAIT)) > 0) got += n;
    return n == 0 ? -1 : got;  // -1: closed
  };
  std::vector<int> silent;
  for (int i = 0; i < 2; ++i) {
    silent.push_back(ConnectFrom("127.0.0." + std::to_string(20 + i), MasterPort(f)));
    f.Settle([&] { return mc.Session.Link->Joining.size() == silent.size(); });
    f.master->h.clock.Advance(1);
  }
  EXPECT_GT(heard(silent[0]), 0) << "greeted";
  EXPECT_GT(heard(silent[1]), 0) << "greeted";
  RawJoiner honest(MasterPort(f), RawJoiner::Stop::Never, "127.0.0.30");
  f.Settle([&] {
    honest.Poll();
    return honest.Heard("JOINOK") || honest.Closed();
  });
  EXPECT_TRUE(honest.Heard("JOINOK"));
  EXPECT_EQ(heard(silent[0]), -1) << "the oldest silent link was shed";
  EXPECT_EQ(heard(silent[1]), 0) << "the newer one keeps its seconds";
  for (int fd : silent) ::close(fd);
}

// Closes a connection from `from` with a reset once the system completed it.
void ConnectAndReset(const std::string& from, uint16_t port) {
  const int fd = ConnectFrom(from, port);
  if (fd < 0) return;
  const linger reset{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(fd);
}

// Between two polls of the master, links connect and reset and others read one header and
// close, from many addresses: an honest joiner is never refused and joins in at most twice
// the polls it takes alone, join after join.
TEST(JoinPlaces, ChurnOnTheListenerDoesNotHoldAJoinUp) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  auto polls_to_join = [&](int resets, int one_header) {
    auto address = Addresses("");
    std::vector<std::unique_ptr<RawJoiner>> readers;
    std::unique_ptr<RawJoiner> honest;
    auto churn = [&] {
      for (int i = 0; i < resets; ++i) ConnectAndReset(address(), MasterPort(f));
      std::erase_if(readers, [](const auto& r) { return r->Closed(); });
      for (int i = 0; i < one_header; ++i)
        readers.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::OneHeader, address()));
      PollSession(mc);
      for (auto& r : readers) r->Poll();
    };
    // The churn runs first: the honest joiner comes to a listener in the midst of it.
    for (int i = 0; i < 5; ++i) churn();
    honest = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::Never);
    int polls = 0;
    for (; polls < 5000 && !honest->Heard("JOINOK") && !honest->Closed(); ++polls) {
      churn();
      honest->Poll();
    }
    EXPECT_FALSE(honest->HeardRefusal());
    EXPECT_TRUE(honest->Heard("JOINOK"));
    f.master->h.clock.Advance(10000);  // the next end may come
    return polls;
  };
  const int alone = polls_to_join(0, 0);
  for (int round = 0; round < 3; ++round) EXPECT_LE(polls_to_join(20, 8), 2 * alone + 2) << "alone " << alone;
}

}  // namespace
}  // namespace velna::runtime::testing
