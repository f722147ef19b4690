// What one peer cannot do to a session: keep others out with a silent connection, stall
// everyone's frames with a flood, or grow the master's memory by not reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/net/tcp_transport.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"
#include "runtime/world/player_actions.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Bytes straight onto a runtime's link to the master, as a peer that ignores the game's
// pace would write them.
void WriteToMaster(SessionPeer& joiner, const std::string& bytes) {
  SessionLink& link = *joiner.ctx().Session.Link;
  ASSERT_TRUE(link.Transport.Send(link.Peers[0].Id, Bytes(bytes)));
}

size_t LinesIn(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

TEST(SessionLimits, ASilentConnectionIsDroppedWhileAnotherJoins) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  net::TcpTransport silent;  // connects and never answers the greeting
  const net::PeerId link = silent.Connect("127.0.0.1", mc.Session.Link->Transport.ListenPort());
  std::string heard;
  bool closed = false;
  auto poll_silent = [&] {
    for (const net::NetEvent& e : silent.Poll()) {
      if (e.kind == net::NetEvent::Kind::Data) heard.append(e.Bytes.begin(), e.Bytes.end());
      closed = closed || (e.kind == net::NetEvent::Kind::Closed && e.peer == link);
    }
  };
  for (int i = 0; i < 20000 && heard.empty(); ++i) {
    PollSession(mc);
    poll_silent();
  }
  ASSERT_EQ(heard, std::string("%CON_WITH_HOST;\0", 16));

  // Meanwhile a real joiner joins and plays.
  SessionPeer& j = f.AddJoiner();
  ASSERT_TRUE(f.Join(j));
  f.Settle([&] { return mc.Session.PeerActive[1]; });
  EXPECT_TRUE(mc.Session.PeerActive[1]);
  EXPECT_EQ(j.ctx().Session.MyPlayerSlot, 1);
  ASSERT_EQ(mc.Session.Link->Greeted.size(), 1u) << "the silent one still has its few seconds";

  // Its seconds are up: it is closed, and holds no index.
  f.master->h.clock.Advance(kGreetingMs + 1);
  for (int i = 0; i < 20000 && !closed; ++i) {
    PollSession(mc);
    poll_silent();
  }
  EXPECT_TRUE(closed);
  EXPECT_TRUE(mc.Session.Link->Greeted.empty());
  EXPECT_EQ(mc.Session.NetPlayers[2].Slot, kFreeNetSlot);
  EXPECT_FALSE(mc.Session.JoinInProgress);

  // And the next one joins right after.
  SessionPeer& k = f.AddJoiner();
  ASSERT_TRUE(f.Join(k));
  EXPECT_EQ(k.ctx().Session.MyPlayerSlot, 2);
}

TEST(SessionLimits, AChatFloodIsHandledAFrameAtATimeAndOthersGoOn) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  SessionPeer& b = *f.joiners[1];
  RuntimeContext& mc = f.master->ctx();
  int draws = 0;
  mc.Calls.RenderFrame = [&](RuntimeContext&, bool) { ++draws; };
  const stdfs::path log = mc.Run.GamePath / "chat.log";
  const size_t before = LinesIn(log);

  // 10,000 small chat frames in one write from one joiner, and a walk of the other.
  constexpr size_t kFlood = 10000;
  std::string flood;
  for (size_t i = 0; i < kFlood; ++i) flood += *BuildFrame("D)!@*", "a: " + std::to_string(i));
  WriteToMaster(a, flood);
  PlayerActionRecord walk;
  walk.Action = kWalkAction;
  walk.Queued = -1;
  walk.P = {4, 1, 0, 0, 0, 0, 0};
  SetPlayerInfo(b.ctx(), 2, walk);

  size_t most = 0, polls = 0, lines = before;
  size_t lines_when_walked = 0;
  while (lines < before + kFlood && polls < 100000) {
    PollSession(a.ctx());
    PollSession(b.ctx());
    PollSession(mc);
    ++polls;
    const size_t now = LinesIn(log);
    most = std::max(most, now - lines);
    lines = now;
    if (!lines_when_walked && mc.Session.PlayerActions[2].Action == kWalkAction) lines_when_walked = lines - before;
  }
  EXPECT_EQ(lines, before + kFlood) << "every line is kept in the end";
  EXPECT_LE(most, 32u) << "a poll handles a frame's worth and leaves the rest";
  EXPECT_GT(lines_when_walked, 0u);
  EXPECT_LT(lines_when_walked, kFlood / 10) << "the other joiner's walk did not wait for the flood";
  EXPECT_EQ(draws, 0) << "received lines are drawn with the next frame, not one by one";
  EXPECT_TRUE(f.master->ChatHas("0a: 9999"));
  EXPECT_TRUE(mc.Session.PeerActive[1]) << "a flood the master keeps up with drops no one";
}

TEST(SessionLimits, AJoinerThatStopsReadingIsDroppedAtTheCap) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& b = *f.joiners[1];
  RuntimeContext& mc = f.master->ctx();
  f.Settle([&] { return b.ChatHas("3" + mc.Game.SystemCaptions[111]); });
  constexpr size_t kCap = 256 << 10;
  mc.Session.Link->Transport.SetSendLimit(kCap);
  const net::PeerId to_a = mc.Session.Link->Peers[1].Id;

  // From here on `a` is never polled: it reads nothing. `b` chats in long lines, which the
  // master relays to both.
  const std::string line = "b: " + std::string(4000, 'x');
  size_t most = 0;
  for (int round = 0; round < 2000 && mc.Session.PeerActive[1]; ++round) {
    std::string burst;
    for (int i = 0; i < 16; ++i) burst += *BuildFrame("D)!@*", line);
    WriteToMaster(b, burst);
    for (int i = 0; i < 4; ++i) {
      PollSession(b.ctx());
      PollSession(mc);
      most = std::max(most, mc.Session.Link->Transport.Unsent(to_a));
    }
  }
  EXPECT_FALSE(mc.Session.PeerActive[1]) << "the joiner that does not read is dropped";
  EXPECT_LE(most, kCap);
  EXPECT_EQ(mc.Session.Link->Transport.Unsent(to_a), 0u) << "what waited for it is released";
  EXPECT_FALSE(mc.Session.Link->Transport.IsOpen(to_a));
  const std::string left = "2누군가와의 접속이 끊어졌습니다";
  EXPECT_TRUE(f.master->ChatHas(left));
  f.Settle([&] { return b.ChatHas(left); });
  EXPECT_TRUE(b.ChatHas(left)) << "the others are told, and play on";
  EXPECT_TRUE(mc.Session.PeerActive[2]);
}

TEST(SessionLimits, FilesAFrameCannotCarryAreLeftOutAndNamedToBothSides) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  f.master->h.WriteFile("a;b.txt", "semicolon");
  f.master->h.WriteFile("maps/x;y/deep.map", "in a folder with a semicolon");
  f.master->h.WriteFile("huge.dat", "");
  stdfs::resize_file(f.master->h.game.Path() / "huge.dat", (64u << 20) + 1);  // sparse
  ASSERT_TRUE(f.Join(j)) << "the join no longer fails over them";
  const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
  EXPECT_FALSE(stdfs::exists(remote / "a;b.txt"));
  EXPECT_FALSE(stdfs::exists(remote / "huge.dat"));
  EXPECT_FALSE(stdfs::exists(remote / "maps" / "x;y"));
  EXPECT_TRUE(stdfs::exists(remote / "maps" / "town.map"));

  const std::vector<std::string> told = {
      "게임 전송에서 빠진 파일 : a;b.txt - 이름에 보낼 수 없는 글자가 있습니다",
      "게임 전송에서 빠진 파일 : huge.dat - 크기가 너무 큽니다",
      "게임 전송에서 빠진 파일 : maps\\x;y\\ - 이름에 보낼 수 없는 글자가 있습니다",
  };
  f.Settle([&] { return j.ChatHas("0" + told.back()); });
  for (const std::string& t : told) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(f.master->ChatHas("3" + t));
    EXPECT_TRUE(j.ChatHas("0" + t));
  }
}

}  // namespace
}  // namespace velna::runtime::testing
