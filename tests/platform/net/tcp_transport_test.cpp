#include "platform/net/tcp_transport.h"
#include "tests/platform/net/link_wait.h"
#include "tests/platform/net/text_bytes.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace velna::net {
namespace {

using testing::Bytes;
using testing::RunUntil;
using testing::RunUntilQuiet;

// Polls both ends, each event to its list.
std::function<void()> PollBoth(TcpTransport& a, TcpTransport& b, std::vector<NetEvent>& ea, std::vector<NetEvent>& eb) {
  return [&] {
    for (auto& e : a.Poll()) ea.push_back(std::move(e));
    for (auto& e : b.Poll()) eb.push_back(std::move(e));
  };
}

// Polls both ends until `done`, waiting on them between polls, within the tests' patience.
void PollUntil(TcpTransport& a, TcpTransport& b, std::vector<NetEvent>& ea, std::vector<NetEvent>& eb,
               const std::function<bool()>& done) {
  RunUntil({&a, &b}, PollBoth(a, b, ea, eb), done);
}

std::string Received(const std::vector<NetEvent>& events, PeerId peer) {
  std::string out;
  for (const auto& e : events)
    if (e.kind == NetEvent::Kind::Data && e.peer == peer) out.append(e.Bytes.begin(), e.Bytes.end());
  return out;
}

bool Has(const std::vector<NetEvent>& events, NetEvent::Kind kind) {
  for (const auto& e : events)
    if (e.kind == kind) return true;
  return false;
}

TEST(TcpTransport, ConnectsAndCarriesBytesBothWays) {
  TcpTransport server, client;
  std::string error;
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
  ASSERT_NE(server.ListenPort(), 0);
  std::vector<NetEvent> se, ce;
  const PeerId to_server = client.Connect("127.0.0.1", server.ListenPort());
  ASSERT_NE(to_server, kNoPeer);
  // Bytes queued before the connection stands go out once it does.
  client.Send(to_server, Bytes("hello"));
  PollUntil(server, client, se, ce, [&] { return Has(ce, NetEvent::Kind::Connected) && Has(se, NetEvent::Kind::Accepted) && !se.empty() && Received(se, se.front().peer) == "hello"; });
  ASSERT_TRUE(Has(se, NetEvent::Kind::Accepted));
  const PeerId to_client = se.front().peer;
  EXPECT_EQ(Received(se, to_client), "hello");

  std::string big(3 << 20, 'x');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  server.Send(to_client, Bytes(big));
  PollUntil(server, client, se, ce, [&] { return Received(ce, to_server).size() >= big.size(); });
  EXPECT_EQ(Received(ce, to_server), big);
  EXPECT_EQ(server.Unsent(to_client), 0u);
}

TEST(TcpTransport, ATakenPortIsRefused) {
  TcpTransport first, second;
  std::string error;
  ASSERT_TRUE(first.Listen("127.0.0.1", 0, error));
  EXPECT_FALSE(second.Listen("127.0.0.1", first.ListenPort(), error));
  EXPECT_FALSE(error.empty());
}

// Closing once sent: what was queued arrives first; a link with nothing waiting closes too.
TEST(TcpTransport, ALostPeerIsReportedAndCloseWhenSentDeliversFirst) {
  for (const std::string last : {"BOOT;_", ""}) {
    SCOPED_TRACE(last.empty() ? "nothing queued" : "bytes queued");
    TcpTransport server, client;
    std::string error;
    ASSERT_TRUE(server.Listen("127.0.0.1", 0, error));
    std::vector<NetEvent> se, ce;
    const PeerId to_server = client.Connect("127.0.0.1", server.ListenPort());
    PollUntil(server, client, se, ce, [&] { return Has(se, NetEvent::Kind::Accepted) && Has(ce, NetEvent::Kind::Connected); });
    const PeerId to_client = se.front().peer;
    if (!last.empty()) server.Send(to_client, Bytes(last));
    server.CloseWhenSent(to_client);
    PollUntil(server, client, se, ce, [&] { return Has(ce, NetEvent::Kind::Closed); });
    EXPECT_EQ(Received(ce, to_server), last);
    EXPECT_TRUE(Has(ce, NetEvent::Kind::Closed));
    EXPECT_FALSE(client.IsOpen(to_server));
    EXPECT_FALSE(server.IsOpen(to_client));
  }
}

TEST(TcpTransport, NobodyListeningFailsTheConnection) {
  TcpTransport probe, client;
  std::string error;
  ASSERT_TRUE(probe.Listen("127.0.0.1", 0, error));
  const uint16_t port = probe.ListenPort();
  probe.StopListening();
  std::vector<NetEvent> pe, ce;
  client.Connect("127.0.0.1", port);
  PollUntil(probe, client, pe, ce, [&] { return Has(ce, NetEvent::Kind::ConnectFailed); });
  EXPECT_TRUE(Has(ce, NetEvent::Kind::ConnectFailed));
}

}  // namespace
}  // namespace velna::net

namespace velna::net {
namespace {

// A peer that stops reading cannot make the sender hold more than its limit: at the limit
// its link is closed and what waited for it is released, while another peer goes on.
TEST(TcpTransport, APeerThatDoesNotReadIsDroppedAtTheSendLimit) {
  TcpTransport server, reader, sleeper;
  std::string error;
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
  constexpr size_t kLimit = 256 << 10;
  server.SetSendLimit(kLimit);
  std::vector<NetEvent> se, re, unused;
  const PeerId from_reader = reader.Connect("127.0.0.1", server.ListenPort());
  PollUntil(server, reader, se, re, [&] { return Has(se, NetEvent::Kind::Accepted) && Has(re, NetEvent::Kind::Connected); });
  const PeerId to_reader = se.front().peer;
  sleeper.Connect("127.0.0.1", server.ListenPort());
  PeerId to_sleeper = kNoPeer;
  PollUntil(server, sleeper, se, unused, [&] {
    for (const auto& e : se)
      if (e.kind == NetEvent::Kind::Accepted && e.peer != to_reader) to_sleeper = e.peer;
    return to_sleeper != kNoPeer;
  });
  ASSERT_NE(to_sleeper, kNoPeer);

  // The sleeper never polls again, so it reads nothing once the system's buffers are full.
  const std::string chunk(64 << 10, 's');
  size_t most = 0, sent = 0;
  bool refused = false;
  for (int i = 0; i < 4000 && !refused; ++i) {
    refused = !server.Send(to_sleeper, Bytes(chunk));
    most = std::max(most, server.Unsent(to_sleeper));
    server.Send(to_reader, Bytes("r"));
    ++sent;
    for (auto& e : server.Poll()) se.push_back(std::move(e));
    for (auto& e : reader.Poll()) re.push_back(std::move(e));
  }
  ASSERT_TRUE(refused) << "the sleeper took everything";
  EXPECT_LE(most, kLimit);
  EXPECT_EQ(server.Unsent(to_sleeper), 0u) << "what waited for it is released";
  EXPECT_FALSE(server.IsOpen(to_sleeper));
  PollUntil(server, reader, se, re, [&] { return Received(re, from_reader).size() >= sent; });
  bool closed = false;
  for (const auto& e : se) closed = closed || (e.kind == NetEvent::Kind::Closed && e.peer == to_sleeper);
  EXPECT_TRUE(closed) << "its loss is reported like any other";
  EXPECT_TRUE(server.IsOpen(to_reader));
  EXPECT_EQ(Received(re, from_reader), std::string(sent, 'r')) << "the reading peer got all it was sent";
}

}  // namespace
}  // namespace velna::net

namespace velna::net {
namespace {

// A peer is read only as far as its window: what it sends beyond waits on its side until
// the window opens again, and arrives whole and in order; its close is seen after its bytes.
TEST(TcpTransport, APeerIsReadOnlyAsFarAsItsWindow) {
  TcpTransport server, client;
  std::string error;
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
  server.SetInitialReadWindow(1000);
  std::vector<NetEvent> se, ce;
  const PeerId to_server = client.Connect("127.0.0.1", server.ListenPort());
  PollUntil(server, client, se, ce, [&] { return Has(se, NetEvent::Kind::Accepted) && Has(ce, NetEvent::Kind::Connected); });
  const PeerId from_client = se.front().peer;
  std::string big(300 << 10, 'x');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13);
  client.Send(to_server, Bytes(big));
  client.CloseWhenSent(to_server);
  PollUntil(server, client, se, ce, [&] { return Received(se, from_client).size() >= 1000; });
  ASSERT_TRUE(RunUntilQuiet({&server, &client}, PollBoth(server, client, se, ce)));
  EXPECT_EQ(Received(se, from_client), big.substr(0, 1000));
  EXPECT_FALSE(Has(se, NetEvent::Kind::Closed)) << "its close waits behind its bytes";

  server.SetReadWindow(from_client, 10000);
  PollUntil(server, client, se, ce, [&] { return Received(se, from_client).size() >= 11000; });
  ASSERT_TRUE(RunUntilQuiet({&server}, [&] {
    for (auto& e : server.Poll()) se.push_back(std::move(e));
  }));
  EXPECT_EQ(Received(se, from_client), big.substr(0, 11000));

  server.SetReadWindow(from_client, SIZE_MAX);
  PollUntil(server, client, se, ce, [&] { return Has(se, NetEvent::Kind::Closed); });
  EXPECT_EQ(Received(se, from_client), big);
}

}  // namespace
}  // namespace velna::net

namespace velna::net {
namespace {

// A peer's system that holds little for it: what the server sends waits on the server's side.
constexpr int kSmallReceiveBuffer = 4096;

// A plain socket connected to the server as a peer whose system holds little, and the server's
// name for it (kNoPeer when it was never accepted). -1 when no socket could be made.
int ConnectSlowReader(TcpTransport& server, PeerId* peer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kSmallReceiveBuffer, sizeof kSmallReceiveBuffer);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(server.ListenPort());
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return fd;
  RunUntil({&server}, [&] {
    for (auto& e : server.Poll())
      if (e.kind == NetEvent::Kind::Accepted) *peer = e.peer;
  }, [&] { return *peer != kNoPeer; });
  return fd;
}

// What waits for a peer that reads slowly is counted once: a buffer the system took part of
// counts in InFlight for that part and in Unsent for the rest, so with what the peer's system
// holds unread they come to every byte sent, however large the buffers (give or take what
// the peer's system holds and has not acknowledged yet).
TEST(TcpTransport, BytesWaitingForASlowPeerAreCountedOnce) {
  for (const size_t piece : {size_t{1} << 20, size_t{64} << 10}) {
    SCOPED_TRACE(piece);
    TcpTransport server;
    std::string error;
    ASSERT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
    PeerId peer = kNoPeer;
    const int fd = ConnectSlowReader(server, &peer);
    ASSERT_GE(fd, 0);
    ASSERT_NE(peer, kNoPeer);

    // More than the system will hold for the peer, so part of it waits here.
    constexpr size_t kTotal = 12 << 20;
    server.SetSendLimit(2 * kTotal);
    // Taken by the peer's system, acknowledged later (its acknowledgements may be delayed).
    constexpr size_t kAckSlack = 2 * kSmallReceiveBuffer;
    const std::string bytes(piece, 'w');
    for (size_t sent = 0; sent < kTotal; sent += piece) server.Send(peer, Bytes(bytes));
    size_t read = 0;
    std::vector<char> in(1500);
    const auto counted = [&] {
      int unread = 0;
      ::ioctl(fd, FIONREAD, &unread);
      return server.Unsent(peer) + server.InFlight(peer) + static_cast<size_t>(unread) + read;
    };
    // The peer reads a little now and then; between its reads the sender's side settles.
    for (int round = 0; round < 40; ++round) {
      EXPECT_TRUE(RunUntilQuiet({&server}, [&] { server.Poll(); }));
      EXPECT_GE(counted(), kTotal) << "after " << read << " bytes read";
      EXPECT_LE(counted(), kTotal + kAckSlack) << "after " << read << " bytes read";
      if (HasFailure()) break;
      const ssize_t n = ::recv(fd, in.data(), in.size(), MSG_DONTWAIT);
      if (n > 0) read += static_cast<size_t>(n);
    }
    ::close(fd);
  }
}

// A piece larger than the system takes at once goes out in parts: each part follows the one
// before, so the peer reads the piece as it was sent, byte for byte.
TEST(TcpTransport, APieceTheSystemTakesInPartsArrivesWhole) {
  TcpTransport server;
  std::string error;
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
  PeerId peer = kNoPeer;
  const int fd = ConnectSlowReader(server, &peer);
  ASSERT_GE(fd, 0);
  ASSERT_NE(peer, kNoPeer);

  std::vector<uint8_t> piece(4 << 20);
  for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<uint8_t>(i * 7 % 251);
  server.SetSendLimit(2 * piece.size());
  server.Send(peer, piece);
  std::vector<uint8_t> got;
  std::vector<uint8_t> in(64 << 10);
  RunUntil({&server}, [&] {
    server.Poll();
    const ssize_t n = ::recv(fd, in.data(), in.size(), MSG_DONTWAIT);
    if (n > 0) got.insert(got.end(), in.begin(), in.begin() + n);
  }, [&] { return got.size() >= piece.size(); });
  ::close(fd);
  ASSERT_EQ(got.size(), piece.size());
  EXPECT_TRUE(got == piece) << "the parts in order, none sent twice";
}

// A write that fails in the poll (the peer reset the link while bytes waited for it) ends the
// link as any loss does: the poll reports it, with what waited released. The link is not read,
// so only its write can find it gone.
TEST(TcpTransport, AWriteThatFailsInThePollIsReportedAsALostLink) {
  TcpTransport server;
  std::string error;
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
  server.SetInitialReadWindow(0);
  PeerId peer = kNoPeer;
  const int fd = ConnectSlowReader(server, &peer);
  ASSERT_GE(fd, 0);
  ASSERT_NE(peer, kNoPeer);
  server.SetSendLimit(8 << 20);
  ASSERT_TRUE(server.Send(peer, Bytes(std::string(4 << 20, 'w'))));
  EXPECT_TRUE(RunUntilQuiet({&server}, [&] { EXPECT_TRUE(server.Poll().empty()); }));
  ASSERT_GT(server.Unsent(peer), 0u) << "the system holds part, the rest waits here";

  const linger reset{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  ::close(fd);
  std::vector<NetEvent> events;
  EXPECT_TRUE(RunUntil({&server}, [&] {
    for (auto& e : server.Poll()) events.push_back(std::move(e));
  }, [&] { return Has(events, NetEvent::Kind::Closed); })) << "the loss is reported";
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, NetEvent::Kind::Closed);
  EXPECT_EQ(events[0].peer, peer);
  EXPECT_FALSE(server.IsOpen(peer));
  EXPECT_EQ(server.Unsent(peer), 0u);
}

// A wait of no time finds what is ready at once (an accept, bytes to read) and says so;
// with nothing ready it says nothing was.
TEST(TcpTransport, AWaitOfNoTimeRunsWhatIsReadyAtOnce) {
  TcpTransport server;
  std::string error;
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, error)) << error;
  EXPECT_FALSE(server.Wait(0)) << "nobody there yet";
  // A blocking connect on loopback returns once the listener's system holds the link.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(server.ListenPort());
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  EXPECT_TRUE(server.Wait(0)) << "an accept is ready";
  std::vector<NetEvent> events = server.Poll();
  ASSERT_TRUE(Has(events, NetEvent::Kind::Accepted));
  const PeerId peer = events.front().peer;
  while (server.Wait(0)) {
  }
  // A send on loopback is in the listener's system when it returns.
  ASSERT_EQ(::send(fd, "ping", 4, 0), 4);
  EXPECT_TRUE(server.Wait(0)) << "bytes are ready";
  events = server.Poll();
  while (server.Wait(0)) {
    for (auto& e : server.Poll()) events.push_back(std::move(e));
  }
  EXPECT_EQ(Received(events, peer), "ping");
  EXPECT_FALSE(server.Wait(0)) << "nothing more";
  ::close(fd);
}

}  // namespace
}  // namespace velna::net
