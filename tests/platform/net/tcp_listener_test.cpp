// The listener and the links' edges: where a master can be reached, how it takes its port
// again, how it accepts under a flood or with no descriptor left, and what a link keeps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/net/tcp_transport.h"
#include "platform/sys/clock.h"
#include "tests/platform/net/link_wait.h"
#include "tests/platform/net/text_bytes.h"

namespace velna::net {
namespace {

using testing::Bytes;

size_t CountOf(const std::vector<NetEvent>& events, NetEvent::Kind kind) {
  size_t n = 0;
  for (const auto& e : events) n += e.kind == kind ? 1 : 0;
  return n;
}

std::string DataFor(const std::vector<NetEvent>& events, PeerId peer) {
  std::string out;
  for (const auto& e : events)
    if (e.kind == NetEvent::Kind::Data && e.peer == peer) out.append(e.Bytes.begin(), e.Bytes.end());
  return out;
}

using Ends = std::initializer_list<std::pair<TcpTransport*, std::vector<NetEvent>*>>;

std::function<void()> PollAll(Ends ends) {
  return [ends] {
    for (auto& [t, events] : ends)
      for (auto& e : t->Poll()) events->push_back(std::move(e));
  };
}

std::vector<TcpTransport*> Transports(Ends ends) {
  std::vector<TcpTransport*> out;
  for (const auto& end : ends) out.push_back(end.first);
  return out;
}

// Polls the ends given until `done`, waiting on them between polls, within the tests'
// patience.
void PollEnds(Ends ends, const std::function<bool()>& done) { testing::RunUntil(Transports(ends), PollAll(ends), done); }

// Polls the ends given until nothing is left for them to do.
void PollQuiet(Ends ends) { EXPECT_TRUE(testing::RunUntilQuiet(Transports(ends), PollAll(ends))); }

// While it lives, no new descriptor can be had: the soft limit is the lowest free one.
class DescriptorsRunOut {
 public:
  DescriptorsRunOut() {
    ::getrlimit(RLIMIT_NOFILE, &old_);
    const int lowest_free = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowest_free);
    rlimit now = old_;
    now.rlim_cur = static_cast<rlim_t>(lowest_free);
    ok_ = lowest_free >= 0 && ::setrlimit(RLIMIT_NOFILE, &now) == 0;
  }
  ~DescriptorsRunOut() { ::setrlimit(RLIMIT_NOFILE, &old_); }
  bool Ok() const { return ok_; }

 private:
  rlimit old_{};
  bool ok_ = false;
};

// A master listening on "" is reached on every address of the machine, not only on the
// loopback one (127.0.0.2 is another address of this machine that a loopback-only
// listener at 127.0.0.1 does not answer).
TEST(TcpListener, ListeningOnNothingNamedTakesEveryAddress) {
  TcpTransport master, joiner;
  std::string error;
  ASSERT_TRUE(master.Listen("", 0, error)) << error;
  std::vector<NetEvent> me, je;
  // From a local address of its own, which the master sees.
  joiner.Connect("127.0.0.2", master.ListenPort(), "127.0.0.3");
  PollEnds({{&master, &me}, {&joiner, &je}}, [&] {
    return CountOf(je, NetEvent::Kind::Connected) + CountOf(je, NetEvent::Kind::ConnectFailed) > 0 &&
           CountOf(me, NetEvent::Kind::Accepted) > 0;
  });
  EXPECT_EQ(CountOf(je, NetEvent::Kind::Connected), 1u);
  ASSERT_EQ(CountOf(me, NetEvent::Kind::Accepted), 1u);
  EXPECT_EQ(master.RemoteAddress(me.front().peer), "127.0.0.3");
}

// A master that ended (its links closed by it, so they linger on the port for a while) is
// started again at once on the same port.
TEST(TcpListener, AMasterStartedAgainAtOnceTakesItsPortAgain) {
  uint16_t port = 0;
  {
    TcpTransport master, joiner;
    std::string error;
    ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
    port = master.ListenPort();
    std::vector<NetEvent> me, je;
    joiner.Connect("127.0.0.1", port);
    PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return CountOf(me, NetEvent::Kind::Accepted) > 0; });
    ASSERT_EQ(CountOf(me, NetEvent::Kind::Accepted), 1u);
    master.Close(me.front().peer);
    EXPECT_FALSE(master.IsOpen(me.front().peer));
    PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return CountOf(je, NetEvent::Kind::Closed) > 0; });
    ASSERT_EQ(CountOf(je, NetEvent::Kind::Closed), 1u);
    EXPECT_EQ(CountOf(me, NetEvent::Kind::Closed), 0u) << "a link closed here is not reported";
  }
  TcpTransport again;
  std::string error;
  EXPECT_TRUE(again.Listen("127.0.0.1", port, error)) << error;
}

// A flood of joiners is taken kAcceptsPerPoll a poll; the rest wait for the next polls.
TEST(TcpListener, OnePollAcceptsAtMostItsShare) {
  TcpTransport master, joiners;
  std::string error;
  ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
  constexpr size_t kFlood = kAcceptsPerPoll + 8;
  std::vector<NetEvent> me, je;
  for (size_t i = 0; i < kFlood; ++i) joiners.Connect("127.0.0.1", master.ListenPort());
  // The system completes the connections in its backlog before the master accepts any.
  PollEnds({{&joiners, &je}}, [&] { return CountOf(je, NetEvent::Kind::Connected) == kFlood; });
  ASSERT_EQ(CountOf(je, NetEvent::Kind::Connected), kFlood);
  std::vector<size_t> per_poll;
  testing::RunUntil({&master}, [&] {
    const std::vector<NetEvent> got = master.Poll();
    per_poll.push_back(CountOf(got, NetEvent::Kind::Accepted));
    me.insert(me.end(), got.begin(), got.end());
  }, [&] { return CountOf(me, NetEvent::Kind::Accepted) >= kFlood; });
  EXPECT_EQ(CountOf(me, NetEvent::Kind::Accepted), kFlood);
  for (size_t n : per_poll) EXPECT_LE(n, kAcceptsPerPoll);
  EXPECT_EQ(per_poll.front(), kAcceptsPerPoll) << "all were waiting";
}

// Makes `master` fail one accept: a joiner waits in the backlog while no descriptor is left.
void FailAnAccept(TcpTransport& master, sys::Clock& clock, TcpTransport& joiners, std::vector<NetEvent>& me) {
  // The undefined-behaviour sanitizer checks a virtual call's object the first time with
  // descriptors of its own: it meets the clock here, while there are some.
  clock.NowMs();
  std::vector<NetEvent> je;
  joiners.Connect("127.0.0.1", master.ListenPort());
  PollEnds({{&joiners, &je}}, [&] { return CountOf(je, NetEvent::Kind::Connected) > 0; });
  ASSERT_EQ(CountOf(je, NetEvent::Kind::Connected), 1u);
  DescriptorsRunOut none_left;
  ASSERT_TRUE(none_left.Ok());
  PollQuiet({{&master, &me}});
}

// After an accept failed for want of a descriptor, the listener rests kAcceptRetryMs on its
// clock instead of failing again at once, then takes the joiner that waited.
TEST(TcpListener, AFailedAcceptRestsItsTimeThenTakesTheWaitingJoiner) {
  sys::FakeClock clock(5000);
  TcpTransport master, joiners;
  master.SetClock(clock);
  std::string error;
  ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
  std::vector<NetEvent> me;
  FailAnAccept(master, clock, joiners, me);
  EXPECT_EQ(CountOf(me, NetEvent::Kind::Accepted), 0u);
  // Descriptors are free again, but the rest lasts.
  for (const int64_t at : {int64_t{5000}, int64_t{5050}, 5000 + kAcceptRetryMs - 1}) {
    clock.Set(at);
    PollQuiet({{&master, &me}});
    EXPECT_EQ(CountOf(me, NetEvent::Kind::Accepted), 0u) << "at " << at;
  }
  clock.Set(5000 + kAcceptRetryMs);
  PollEnds({{&master, &me}}, [&] { return CountOf(me, NetEvent::Kind::Accepted) > 0; });
  EXPECT_EQ(CountOf(me, NetEvent::Kind::Accepted), 1u);
}

// A link that closes frees a descriptor: it ends the rest at once. One that closed before
// the accept failed does not.
TEST(TcpListener, ALinkClosingAfterAFailedAcceptEndsTheRest) {
  sys::FakeClock clock(5000);
  TcpTransport master, joiners;
  master.SetClock(clock);
  std::string error;
  ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
  std::vector<NetEvent> me, je;
  joiners.Connect("127.0.0.1", master.ListenPort());
  joiners.Connect("127.0.0.1", master.ListenPort());
  PollEnds({{&master, &me}, {&joiners, &je}}, [&] { return CountOf(me, NetEvent::Kind::Accepted) == 2; });
  ASSERT_EQ(CountOf(me, NetEvent::Kind::Accepted), 2u);
  master.Close(me[0].peer);  // before the failure
  FailAnAccept(master, clock, joiners, me);
  PollQuiet({{&master, &me}});
  EXPECT_EQ(CountOf(me, NetEvent::Kind::Accepted), 2u) << "a close before the failure does not end the rest";
  master.Close(me[1].peer);
  PollEnds({{&master, &me}}, [&] { return CountOf(me, NetEvent::Kind::Accepted) > 2; });
  EXPECT_EQ(CountOf(me, NetEvent::Kind::Accepted), 3u);
  EXPECT_EQ(clock.Peek(), 5000) << "no time passed";
}

// Bytes queued before a link stands and then asked to close with it are all delivered
// before the close: a refused joiner reads why.
TEST(TcpListener, CloseWhenSentDeliversEveryQueuedFrameFirst) {
  TcpTransport master, joiner;
  std::string error;
  ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
  std::vector<NetEvent> me, je;
  const PeerId to_master = joiner.Connect("127.0.0.1", master.ListenPort());
  joiner.Send(to_master, Bytes("FULL;"));
  joiner.Send(to_master, Bytes("BYE;"));
  joiner.CloseWhenSent(to_master);
  PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return CountOf(me, NetEvent::Kind::Closed) > 0; });
  ASSERT_EQ(CountOf(me, NetEvent::Kind::Accepted), 1u);
  EXPECT_EQ(DataFor(me, me.front().peer), "FULL;BYE;");
  EXPECT_EQ(CountOf(me, NetEvent::Kind::Closed), 1u);
  EXPECT_FALSE(joiner.IsOpen(to_master));

  // Once a write is under way, what is queued behind it still goes before the close.
  const PeerId again = joiner.Connect("127.0.0.1", master.ListenPort());
  me.clear();
  je.clear();
  PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return CountOf(je, NetEvent::Kind::Connected) > 0 && !me.empty(); });
  ASSERT_EQ(CountOf(me, NetEvent::Kind::Accepted), 1u);
  joiner.Send(again, Bytes("ONE;"));
  joiner.Send(again, Bytes("TWO;"));
  joiner.CloseWhenSent(again);
  PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return CountOf(me, NetEvent::Kind::Closed) > 0; });
  EXPECT_EQ(DataFor(me, me.front().peer), "ONE;TWO;");
}

// A queue that reaches the send limit exactly is kept; one byte more drops the peer.
TEST(TcpListener, TheSendLimitItselfIsAllowed) {
  TcpTransport master, joiner;
  std::string error;
  ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
  joiner.SetSendLimit(10);
  // Not polled: the link does not stand yet, so nothing is written and all stays queued.
  const PeerId to_master = joiner.Connect("127.0.0.1", master.ListenPort());
  EXPECT_TRUE(joiner.Send(to_master, Bytes("123456")));
  EXPECT_TRUE(joiner.Send(to_master, Bytes("7890")));
  EXPECT_TRUE(joiner.Send(to_master, {})) << "nothing to send is sent";
  EXPECT_EQ(joiner.Unsent(to_master), 10u);
  EXPECT_TRUE(joiner.IsOpen(to_master));
  EXPECT_FALSE(joiner.Send(to_master, Bytes("x")));
  EXPECT_FALSE(joiner.IsOpen(to_master));
}

// The initial read window holds for links this end makes as for those it accepts.
TEST(TcpListener, ALinkMadeByConnectStartsWithTheInitialWindow) {
  TcpTransport master, joiner;
  std::string error;
  ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
  joiner.SetInitialReadWindow(5);
  std::vector<NetEvent> me, je;
  const PeerId to_master = joiner.Connect("127.0.0.1", master.ListenPort());
  PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return CountOf(je, NetEvent::Kind::Connected) > 0 && !me.empty(); });
  ASSERT_EQ(CountOf(me, NetEvent::Kind::Accepted), 1u);
  master.Send(me.front().peer, Bytes("0123456789abcdefghij"));
  PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return DataFor(je, to_master).size() >= 5; });
  PollQuiet({{&master, &me}, {&joiner, &je}});
  EXPECT_EQ(DataFor(je, to_master), "01234");
}

// A window closed while a read waits holds what comes until it opens again.
TEST(TcpListener, AWindowClosedWhileAReadWaitsHoldsTheBytes) {
  TcpTransport master, joiner;
  std::string error;
  ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
  std::vector<NetEvent> me, je;
  const PeerId to_master = joiner.Connect("127.0.0.1", master.ListenPort());
  PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return CountOf(je, NetEvent::Kind::Connected) > 0 && !me.empty(); });
  ASSERT_EQ(CountOf(me, NetEvent::Kind::Accepted), 1u);
  const PeerId from_joiner = me.front().peer;
  master.SetReadWindow(from_joiner, 0);  // its read is already waiting
  joiner.Send(to_master, Bytes("abc"));
  PollQuiet({{&master, &me}, {&joiner, &je}});
  EXPECT_EQ(CountOf(me, NetEvent::Kind::Data), 0u) << "not even an empty read";
  master.SetReadWindow(from_joiner, 3);
  PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return DataFor(me, from_joiner).size() >= 3; });
  EXPECT_EQ(DataFor(me, from_joiner), "abc");
}

// A connection that failed is gone: it is not reported open.
TEST(TcpListener, AFailedConnectionIsNotOpen) {
  TcpTransport probe, joiner;
  std::string error;
  ASSERT_TRUE(probe.Listen("127.0.0.1", 0, error));
  const uint16_t port = probe.ListenPort();
  probe.StopListening();
  std::vector<NetEvent> je;
  const PeerId id = joiner.Connect("127.0.0.1", port);
  EXPECT_TRUE(joiner.IsOpen(id)) << "listed while it is tried";
  PollEnds({{&joiner, &je}}, [&] { return CountOf(je, NetEvent::Kind::ConnectFailed) > 0; });
  ASSERT_EQ(CountOf(je, NetEvent::Kind::ConnectFailed), 1u);
  EXPECT_FALSE(joiner.IsOpen(id));
}

// A transport polled while it had nothing to do still works when it is given something.
TEST(TcpListener, ATransportPolledIdleConnectsLater) {
  TcpTransport master, joiner;
  EXPECT_TRUE(joiner.Poll().empty());
  EXPECT_TRUE(joiner.Poll().empty());
  std::string error;
  ASSERT_TRUE(master.Listen("127.0.0.1", 0, error)) << error;
  std::vector<NetEvent> me, je;
  joiner.Connect("127.0.0.1", master.ListenPort());
  PollEnds({{&master, &me}, {&joiner, &je}}, [&] { return CountOf(je, NetEvent::Kind::Connected) > 0; });
  EXPECT_EQ(CountOf(je, NetEvent::Kind::Connected), 1u);
}

}  // namespace
}  // namespace velna::net
