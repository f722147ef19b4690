#include "platform/net/tcp_transport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace velna::net {
namespace {

std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Polls both ends until `done` or a bound of passes; loopback needs no waiting in time.
void PollUntil(TcpTransport& a, TcpTransport& b, std::vector<NetEvent>& ea, std::vector<NetEvent>& eb,
               const std::function<bool()>& done) {
  for (int i = 0; i < 200000 && !done(); ++i) {
    for (auto& e : a.Poll()) ea.push_back(std::move(e));
    for (auto& e : b.Poll()) eb.push_back(std::move(e));
  }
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

TEST(TcpTransport, ALostPeerIsReportedAndCloseWhenSentDeliversFirst) {
  TcpTransport server, client;
  std::string error;
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, error));
  std::vector<NetEvent> se, ce;
  const PeerId to_server = client.Connect("127.0.0.1", server.ListenPort());
  PollUntil(server, client, se, ce, [&] { return Has(se, NetEvent::Kind::Accepted) && Has(ce, NetEvent::Kind::Connected); });
  const PeerId to_client = se.front().peer;
  server.Send(to_client, Bytes("BOOT;_"));
  server.CloseWhenSent(to_client);
  PollUntil(server, client, se, ce, [&] { return Has(ce, NetEvent::Kind::Closed); });
  EXPECT_EQ(Received(ce, to_server), "BOOT;_");
  EXPECT_TRUE(Has(ce, NetEvent::Kind::Closed));
  EXPECT_FALSE(client.IsOpen(to_server));
  EXPECT_FALSE(server.IsOpen(to_client));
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
