// What many links of one peer cannot do: freeze the master at its descriptor limit, keep
// everyone paused with joins that stall at their end, or hold every free player index with
// joins that answer each step just in time.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "runtime/session/master_files.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "tests/platform/net/link_wait.h"
#include "tests/runtime/session/raw_joiner.h"
#include "tests/runtime/session/session_fixture.h"
#include "tests/support/limited_child.h"

namespace velna::runtime::testing {
namespace {

// The flooding peer's address; honest joiners come from 127.0.0.1.
constexpr const char* kFlooder = "127.0.0.2";

int HighestOpenDescriptor() {
  int most = 2;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) most = std::max(most, std::stoi(e.path().filename()));
  return most;
}

// Runs in a child: sixty idle links of one address wait in the backlog ahead of an honest
// joiner, and the master has ten descriptors to spare. Every poll must return (a spinning
// accept would run into the alarm) and the honest joiner must join once the idle links had
// their seconds.
bool FloodAtTheDescriptorLimit() {
  constexpr int kSpare = 10;
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  // Each side runs once first: the sanitizers check a virtual call's type the first time it
  // is made, and that check needs a descriptor of its own.
  PollSession(mc);
  std::vector<int> flood;
  for (int i = 0; i < 60; ++i) flood.push_back(ConnectFrom(kFlooder, MasterPort(f)));
  if (std::count(flood.begin(), flood.end(), -1) > 0) return std::fprintf(stderr, "flood not connected\n"), false;
  RawJoiner honest(MasterPort(f), RawJoiner::Stop::Never);
  honest.Poll();
  rlimit old{};
  ::getrlimit(RLIMIT_NOFILE, &old);
  rlimit lowered = old;
  lowered.rlim_cur = static_cast<rlim_t>(HighestOpenDescriptor() + 1 + kSpare);
  if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) return std::fprintf(stderr, "no limit\n"), false;
  // Every free number below the limit taken, then exactly kSpare given back.
  std::vector<int> filler;
  for (int fd = ::open("/dev/null", O_RDONLY); fd >= 0; fd = ::open("/dev/null", O_RDONLY)) filler.push_back(fd);
  for (int k = 0; k < kSpare && !filler.empty(); ++k) {
    ::close(filler.back());
    filler.pop_back();
  }
  // The master's time goes on a millisecond a poll, for up to 200 s of it: greeted links that
  // never answer are closed after their seconds, and their descriptors come back.
  const int64_t start = f.master->h.clock.Peek();
  while (!honest.Joined() && f.master->h.clock.Peek() - start < 200000) {
    f.master->h.clock.Advance(1);
    PollSession(mc);
    honest.Poll();
  }
  net::testing::RunUntil({&mc.Session.Link->Transport, &honest.Transport()}, [&] {
    PollSession(mc);
    honest.Poll();
  }, [&] { return mc.Session.PeerActive[1]; });
  ::setrlimit(RLIMIT_NOFILE, &old);
  for (int fd : flood) ::close(fd);
  for (int fd : filler) ::close(fd);
  if (!honest.Joined() || !mc.Session.PeerActive[1]) return std::fprintf(stderr, "the honest joiner did not join\n"), false;
  return true;
}

TEST(JoinFlood, AtTheDescriptorLimitEachPollReturnsAndAnHonestJoinerJoins) {
  EXPECT_EXIT(
      {
        ::alarm(20);  // a poll that never returns ends the child here
        std::_Exit(FloodAtTheDescriptorLimit() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Keeps `links` connections to the port open from the addresses 127.0.1.x, each opened again
// as soon as the master closes it, none ever answering: a flood that never lets up. Runs in
// its own process, so its descriptors are not the master's, until killed.
[[noreturn]] void Flood(uint16_t port, size_t links) {
  std::vector<int> fds(links, -1);
  for (unsigned n = 0;; ++n) {
    for (int& fd : fds) {
      char c[64];
      if (fd >= 0) {
        const ssize_t got = ::recv(fd, c, sizeof c, MSG_DONTWAIT);
        if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) continue;
        ::close(fd);
      }
      fd = ConnectFrom("127.0.1." + std::to_string(1 + n++ % 250), port);
    }
  }
}

// In a child whose hard descriptor limit leaves the master room for 40 links beyond what it
// keeps for itself (and whose soft limit is lower still), while 300 links that never answer keep coming: the master
// never holds more links than its bound, and an honest joiner that tries again when it is
// turned away takes every file of the game and plays.
std::string JoinWhileLinksFloodTheDescriptors() {
  constexpr size_t kRoom = 40;
  rlimit lowered{};
  size_t open_now = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++open_now;
  // What the master keeps for itself: its own descriptors, the files being sent, a poll's
  // accepts.
  lowered.rlim_max = static_cast<rlim_t>(open_now + 64 + kMostPlaces + net::kAcceptsPerPoll + kRoom);
  // The soft limit below what the master needs: it raises it to the hard one at its start.
  lowered.rlim_cur = static_cast<rlim_t>(open_now + 40);
  int to_flood[2];
  if (::pipe(to_flood) != 0) return "no pipe";
  const pid_t flooder = ::fork();
  if (flooder == 0) {
    // It holds the child's pipe to the test too: it goes when the child goes, however that ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    uint16_t port = 0;
    if (::read(to_flood[0], &port, sizeof port) != sizeof port) ::_exit(0);
    Flood(port, 300);
  }
  if (flooder < 0 || ::setrlimit(RLIMIT_NOFILE, &lowered) != 0) return "no flooder or no limit";
  std::string said;
  {
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    for (int i = 0; i < 30; ++i) f.master->h.game.Write("maps/m" + std::to_string(i) + ".map", std::string(5000, 'm'));
    SessionLink& link = *mc.Session.Link;
    rlimit now{};
    ::getrlimit(RLIMIT_NOFILE, &now);
    auto links_held = [&] {
      size_t n = link.Joining.size();
      for (const PeerLink& p : link.Peers) n += p.Id != net::kNoPeer;
      return n;
    };
    const uint16_t port = MasterPort(f);
    const ssize_t sent = ::write(to_flood[1], &port, sizeof port);
    size_t most = 0;
    // The flood fills the master's bound first.
    net::testing::RunUntil({&link.Transport}, [&] { PollSession(mc); }, [&] { return links_held() >= link.MostLinks; });
    most = links_held();
    std::unique_ptr<RawJoiner> honest;
    int tries = 0;
    // The master's time goes on 50 ms a poll, for up to three hours of it.
    const int64_t start = f.master->h.clock.Peek();
    while (!(honest && honest->Heard("JOINOK")) && f.master->h.clock.Peek() - start < 10000000) {
      f.master->h.clock.Advance(50);
      PollSession(mc);
      most = std::max(most, links_held());
      if (honest) honest->Poll();
      if (honest && honest->Closed()) honest.reset();
      if (!honest) {
        ++tries;
        honest = std::make_unique<RawJoiner>(port, RawJoiner::Stop::Never, "127.0.0.1");
      }
    }
    const auto headers = std::count_if(honest->Words().begin(), honest->Words().end(),
                                       [](const std::string& w) { return w.find('\\') != std::string::npos; });
    // The information file, the game's files and the current-users file.
    const long game_files = static_cast<long>(GameDataFilesToSend(mc, nullptr).size());
    if (sent != sizeof port) said = "the port did not reach the flood";
    else if (now.rlim_cur != lowered.rlim_max) said = "the soft limit was not raised";
    else if (link.MostLinks == 0 || link.MostLinks > kRoom) said = "bound " + std::to_string(link.MostLinks);
    else if (most > link.MostLinks) said = "held " + std::to_string(most) + " links";
    else if (!honest->Heard("JOINOK")) said = "no join in " + std::to_string(tries) + " tries";
    else if (headers != game_files + 2) said = std::to_string(headers) + " headers of " + std::to_string(game_files + 2);
    else if (f.master->h.log.str().find("not sent") != std::string::npos) said = "a file was not sent";
    else said = "ok";
  }
  ::kill(flooder, SIGKILL);
  ::waitpid(flooder, nullptr, 0);
  return said;
}

TEST(JoinFlood, WithItsDescriptorsFloodedTheMasterKeepsToItsBoundAndSendsTheWholeGame) {
  const testsupport::ChildSaid child = testsupport::RunInLimitedChild(uint64_t{8} << 30, JoinWhileLinksFloodTheDescriptors);
  EXPECT_TRUE(child.exited_ok);
  EXPECT_EQ(child.said, "ok");
}

// Links of one address that hold every place, answering not even their first header, give way
// to a joiner from another address once they had their grace, one of them for the one joiner.
// (As many as there are free indexes are placed at a time, the next once those had their grace;
// those the address may not have waiting yet are refused and come back.)
TEST(JoinFlood, LinksOfOneAddressHoldingEveryPlaceGiveWayToAnotherJoiner) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  std::vector<std::unique_ptr<RawJoiner>> slow;
  for (size_t i = 0; i < kMostPlaces; ++i) slow.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, kFlooder));
  std::vector<int64_t> held_at(slow.size(), -1);  // the master's clock when each took a place
  auto poll_slow = [&] {
    for (size_t i = 0; i < slow.size(); ++i) {
      slow[i]->Poll();
      if (held_at[i] < 0 && !slow[i]->Held().empty()) held_at[i] = f.master->h.clock.Peek();
      if (held_at[i] < 0 && slow[i]->Closed())
        slow[i] = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::HoldHeaders, kFlooder);
    }
  };
  // The master's time goes on a millisecond a poll, for up to 20 s of it.
  const auto all_held = [&] { return std::all_of(slow.begin(), slow.end(), [](const auto& s) { return !s->Held().empty(); }); };
  for (const int64_t start = f.master->h.clock.Peek(); !all_held() && f.master->h.clock.Peek() - start < 20000;) {
    f.master->h.clock.Advance(1);
    PollSession(mc);
    poll_slow();
  }
  EXPECT_EQ(std::count_if(slow.begin(), slow.end(), [](const auto& s) { return !s->Held().empty(); }),
            static_cast<long>(kMostPlaces))
      << "each holds a place";

  SessionPeer& j = f.AddJoiner();
  j.h.window.EachPump([&] {
    f.master->h.clock.Advance(1);
    PollSession(mc);
    poll_slow();
  });
  ASSERT_TRUE(f.Join(j));
  f.Settle([&] { return mc.Session.PeerActive[1]; });
  EXPECT_TRUE(mc.Session.PeerActive[1]);
  EXPECT_EQ(std::count_if(slow.begin(), slow.end(), [](const auto& s) { return s->Closed(); }), 1)
      << "one gave way, the others keep their places";
  for (size_t i = 0; i < slow.size(); ++i)
    if (slow[i]->Closed()) {
      EXPECT_EQ(held_at[i], *std::min_element(held_at.begin(), held_at.end())) << "the oldest";
    }
}

// Steps the master's clock through a minute of 45 ms frames, polling at each; returns the
// share of frames in which the master was paused.
double PausedShareOfAMinute(SessionFixture& f, const std::function<void(int64_t)>& each) {
  RuntimeContext& mc = f.master->ctx();
  int paused = 0, frames = 0;
  for (int64_t t = 0; t < 60000; t += 45, ++frames) {
    for (int k = 0; k < 12; ++k) {
      PollSession(mc);
      each(t);
    }
    paused += mc.Run.Paused;
    f.master->h.clock.Advance(45);
  }
  return static_cast<double>(paused) / frames;
}

// Three links of one peer take the files, reach "JOIN" and stall, and reconnect as soon as
// they are closed: their ends pause the game little, and an honest joiner joins meanwhile.
TEST(JoinFlood, LinksStallingAtTheEndOfTheirJoinsPauseTheGameLittle) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  std::vector<std::unique_ptr<RawJoiner>> stall;
  for (int i = 0; i < 3; ++i) stall.push_back(std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::AtUsersFile, kFlooder));
  auto poll_stall = [&] {
    for (auto& s : stall) s->Poll();
  };
  SessionPeer& j = f.AddJoiner();
  // The master's time goes on while the honest one joins.
  j.h.window.EachPump([&] {
    f.master->h.clock.Advance(1);
    PollSession(mc);
    poll_stall();
  });
  bool honest = false;
  bool reached_end = false;
  int64_t last = -1;
  const double share = PausedShareOfAMinute(f, [&](int64_t t) {
    // Each frame, the closed ones connect again.
    for (auto& s : stall)
      if (t != last && s->Closed()) s = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::AtUsersFile, kFlooder);
    last = t;
    poll_stall();
    reached_end = reached_end || mc.Run.Paused;
    if (t == 20025 && !honest) honest = f.Join(j);
  });
  EXPECT_TRUE(reached_end) << "they did reach the end of a join";
  EXPECT_LT(share, 0.12);
  EXPECT_TRUE(honest);
  EXPECT_TRUE(mc.Session.PeerActive[1]);
}

// A link that cancels every file, the information file too, has taken no game: its join
// fails at once and never pauses anyone.
TEST(JoinFlood, ALinkThatCancelsTheInformationFileNeverReachesTheEnd) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  std::unique_ptr<RawJoiner> cancel;
  int64_t last = -1;
  const double share = PausedShareOfAMinute(f, [&](int64_t t) {
    // Once a second the closed one connects again.
    if (!cancel || (t / 1000 != last / 1000 && cancel->Closed()))
      cancel = std::make_unique<RawJoiner>(MasterPort(f), RawJoiner::Stop::CancelAll, kFlooder);
    last = t;
    cancel->Poll();
  });
  EXPECT_EQ(share, 0.0);
  EXPECT_NE(f.master->h.log.str().find("refused the game's information file"), std::string::npos);
  EXPECT_FALSE(mc.Run.Paused);
}

}  // namespace
}  // namespace velna::runtime::testing
