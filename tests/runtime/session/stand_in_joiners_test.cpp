// The stand-in joiners the join tests use answer the master word for word as the runtime's own
// joiner does: each joins through a relay that keeps what it said to the master.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/frame_reader.h"
#include "platform/net/tcp_transport.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "runtime/session/session_state.h"
#include "tests/runtime/session/join_crowd.h"
#include "tests/runtime/session/raw_joiner.h"

namespace velna::runtime::testing {
namespace {

// Passes bytes between the links it accepts and the master, keeping what each joiner said.
class Relay {
 public:
  // Port 0 lets the system pick a free port, which Port() then reports to the joiners.
  explicit Relay(uint16_t master_port) : master_port_(master_port) {
    std::string error;
    EXPECT_TRUE(transport_.Listen("127.0.0.1", 0, error)) << error;
  }
  uint16_t Port() const { return transport_.ListenPort(); }

  void Poll() {
    for (net::NetEvent& e : transport_.Poll()) {
      if (e.kind == net::NetEvent::Kind::Accepted) {
        // Each accepted link gets its own link to the master. The pair is stored both ways, so
        // Data and Closed find the other end with one lookup, whichever side the event came from.
        const net::PeerId up = transport_.Connect("127.0.0.1", master_port_);
        pairs_[e.peer] = up;
        pairs_[up] = e.peer;
        joiners_.push_back(e.peer);
      } else if (e.kind == net::NetEvent::Kind::Connected) {
        // What the joiner said while this link was still connecting goes out first and in order;
        // only then is the link marked connected, so later bytes are forwarded directly.
        for (const auto& b : pending_[e.peer]) transport_.Send(e.peer, b);
        pending_.erase(e.peer);
        connected_[e.peer] = true;
      } else if (e.kind == net::NetEvent::Kind::Data) {
        const net::PeerId to = pairs_[e.peer];
        // Only accepted links are recorded. The master's answers arrive on the other link of the
        // pair and are passed on without being kept.
        if (std::find(joiners_.begin(), joiners_.end(), e.peer) != joiners_.end())
          said_[e.peer].insert(said_[e.peer].end(), e.Bytes.begin(), e.Bytes.end());
        // An accepted joiner can be written to at once, but a link to the master may still be
        // connecting, so its bytes wait in pending_ for its Connected event.
        if (connected_[to] || std::find(joiners_.begin(), joiners_.end(), to) != joiners_.end())
          transport_.Send(to, e.Bytes);
        else
          pending_[to].push_back(e.Bytes);
      } else if (e.kind == net::NetEvent::Kind::Closed) {
        transport_.CloseWhenSent(pairs_[e.peer]);
      }
    }
  }

  // The frames the last joiner said to the master, as "command;parameter", up to and with
  // its "%PROC_2".
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    if (joiners_.empty() || !said_.contains(joiners_.back())) return out;
    net::FrameReader reader;
    // The bytes are kept raw and cut into frames only here, so a frame split over several Data
    // events is still read whole.
    reader.Append(said_.at(joiners_.back()));
    for (auto item = reader.Next(); item.kind == net::FrameReader::Kind::Frame; item = reader.Next()) {
      out.emplace_back(reinterpret_cast<const char*>(item.Data.data()), item.Data.size());
      // said_ may keep growing after this frame; stopping here keeps the result independent of
      // when it is asked for.
      if (out.back().starts_with("%PROC_2;")) break;
    }
    return out;
  }

 private:
  net::TcpTransport transport_;
  uint16_t master_port_;
  std::map<net::PeerId, net::PeerId> pairs_;
  std::map<net::PeerId, bool> connected_;
  std::map<net::PeerId, std::vector<std::vector<uint8_t>>> pending_;
  std::map<net::PeerId, std::vector<uint8_t>> said_;
  // In order of acceptance. Said() reads the last one, so each joiner must be compared before the
  // next connects.
  std::vector<net::PeerId> joiners_;
};

TEST(StandInJoiners, AnswerTheMasterAsTheRuntimesJoinerDoes) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  // The sizes are 0, 3000, 6000, 9000 and 12000 bytes, so an empty file is among them.
  for (int i = 0; i < 5; ++i) f.master->h.game.Write("maps/m" + std::to_string(i) + ".map", std::string(3000 * i, 'm'));
  Relay relay(MasterPort(f));
  SessionPeer& runtime = f.AddJoiner();
  runtime.ctx().Session.NetPort = relay.Port();
  // While Join runs, the master and the relay get their turns from the joiner's window pump.
  runtime.h.window.EachPump([&] {
    PollSession(mc);
    relay.Poll();
  });
  ASSERT_TRUE(f.Join(runtime));
  f.Settle([&] {
    relay.Poll();
    return mc.Session.PeerActive[1];
  });
  const std::vector<std::string> real = relay.Said();
  // Guards front() and back() below, and keeps two empty lists from passing as equal later.
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real.front(), std::string("%CON_READY_OK;21"));
  EXPECT_EQ(real.back(), std::string("%PROC_2;1"));

  // The earlier joiner stays in the session, so this one becomes active at index 2 and the steady
  // reader at 3.
  RawJoiner raw(relay.Port(), RawJoiner::Stop::Never);
  f.Settle([&] {
    relay.Poll();
    raw.Poll();
    return mc.Session.PeerActive[2];
  });
  EXPECT_EQ(relay.Said(), real) << "the raw joiner";

  SteadyReader steady(relay.Port());
  f.Settle([&] {
    relay.Poll();
    steady.Read(4096);
    return mc.Session.PeerActive[3];
  });
  EXPECT_EQ(relay.Said(), real) << "the steady reader";
}

// Each word the master refuses a join with counts as a refusal to the stand-in joiners.
TEST(StandInJoiners, HearEachRefusalAsOne) {
  struct Case {
    const char* word;
    std::function<void(SessionState&)> refuse;
  };
  // Each case changes one thing before the joiner connects: every index from 1 up taken, no links
  // allowed, or the join closed.
  const Case cases[] = {
      {"-1", [](SessionState& s) { for (uint8_t i = 1; i < kNetPlayerCount; ++i) s.NetPlayers[i].Slot = i; }},
      {"-2", [](SessionState& s) { s.Link->MostLinks = 0; }},
      {"-3", [](SessionState& s) { s.JoinClosed = 1; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.word);
    SessionFixture f;
    k.refuse(f.master->ctx().Session);
    RawJoiner raw(MasterPort(f), RawJoiner::Stop::Never);
    f.Settle([&] {
      raw.Poll();
      return raw.Closed();
    });
    // The exact word is checked apart from HeardRefusal(), so a refusal for another reason cannot
    // pass for this case.
    EXPECT_TRUE(raw.Heard(k.word));
    EXPECT_TRUE(raw.HeardRefusal());
    EXPECT_FALSE(raw.Greeted());
  }
}

}  // namespace
}  // namespace velna::runtime::testing
