// The master's side: a joiner may send only its own name, chat, MOVEMAP, its own actions and
// lines outside the vocabulary; anything else it sends is dropped and changes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fs/files.h"
#include "runtime/session/master_start.h"
#include "runtime/session/peer_chat_bounds.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/peer_relay_bounds.h"
#include "runtime/session/player_characters.h"
#include "runtime/session/session_link.h"
#include "tests/runtime/session/link_bytes.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

constexpr net::PeerId kFakeJoiner = 881;

struct MasterWithJoiner {
  MasterWithJoiner() {
    RuntimeContext& c = peer.ctx();
    StartMaster(c);
    EXPECT_EQ(c.Session.NetRole, "1");
    c.Session.PeerActive[1] = true;
    c.Session.NetPlayers[1].Slot = 1;
    c.Session.NetPlayers[1].Name = "joiner";
    c.Session.NetPlayers[2].Slot = 2;
    c.Session.NetPlayers[2].Name = "other";
    c.Session.Link->Peers[1].Id = kFakeJoiner;
  }
  void Feed(std::string_view bytes) {
    ReceiveNetData(peer.ctx(), 1, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  }
  SessionPeer peer{true};
};

TEST(MasterReceive, SpoofedFramesFromAJoinerChangeNothing) {
  const std::vector<std::pair<const char*, std::string>> rows = {
      {"BOOT", Frame("BOOT", "_")},
      {"DIS", Frame("DIS", "2")},
      {"JOIN", Frame("JOIN", "3")},
      {"JOINOK", Frame("JOINOK", "")},
      {"JOINFAILED", Frame("JOINFAILED", "2")},
      {"PAUSE", Frame("PAUSE", "stop")},
      {"DEPAUSE", Frame("DEPAUSE", "go")},
      {"MSG", Frame("MSG", "hello")},
      {"VER", Frame("VER", "2")},
      {"a refusal", Frame("-3", "")},
      {"a header", Frame("%20250101000000\\remotes\\시험\\x", "1") + "x"},
      {"%Proc1", Frame("%Proc1", "")},
      {"an answer when not served", Frame("%RECEIVEOK", "9")},
      {"another's NAME", Frame("NAME", "2mallory")},
      {"the master's NAME", Frame("NAME", "0mallory")},
      {"a name with ;", Frame("NAME", "1a;b")},
      {"a name over 20 characters", Frame("NAME", "1" + std::string(21, 'n'))},
      {"a short MOVEMAP", Frame("MOVEMAP", "town.map;3")},
      {"another's MOVEMAP", Frame("MOVEMAP", "town.map;3;4;2")},
      {"a MOVEMAP with a position not a number", Frame("MOVEMAP", "town.map;3;x;1")},
      {"another's action", Frame("ACTION", "2;1;4;1;0;0;0;0;0;")},
      {"an unknown action", Frame("ACTION", "1;9;4;1;0;0;0;0;0;")},
      {"a skill outside the table", Frame("ACTION", "1;2;5000;1;0;0;0;0;0;")},
      {"no separator", std::string("NAME", 4) + std::string(1, '\0')},
  };
  for (const auto& [why, bytes] : rows) {
    SCOPED_TRACE(why);
    MasterWithJoiner m;
    RuntimeContext& c = m.peer.ctx();
    m.Feed(bytes);
    EXPECT_EQ(c.Session.NetRole, "1");
    EXPECT_TRUE(c.Session.NetConnected);
    EXPECT_TRUE(c.Session.PeerActive[1]);
    EXPECT_EQ(c.Session.NetPlayers[1].Name, "joiner");
    EXPECT_EQ(c.Session.NetPlayers[2].Name, "other");
    EXPECT_EQ(c.Session.NetPlayers[2].Slot, 2);
    EXPECT_EQ(c.Session.NetPlayers[3].Slot, kFreeNetSlot);
    EXPECT_EQ(c.Session.NetPlayers[0].Name, "");
    EXPECT_FALSE(c.Run.Paused);
    EXPECT_FALSE(c.Session.JoinInProgress);
    EXPECT_EQ(c.Session.PlayerActions[2].Action, 0);
    EXPECT_EQ(c.Session.PlayerActions[1].Action, 0);
    EXPECT_TRUE(c.Session.PlayerPlaces[1].Map.empty());
    EXPECT_TRUE(c.Session.PlayerPlaces[2].Map.empty());
    EXPECT_TRUE(m.peer.ChatLines().empty());
    EXPECT_TRUE(FilesUnder(c.Run.GamePath / "remotes").empty());
  }
}

TEST(MasterReceive, WhatAJoinerMaySend) {
  MasterWithJoiner m;
  RuntimeContext& c = m.peer.ctx();
  m.Feed(Frame("NAME", "1철수") + Frame("D)!@*", "철수: hi\r\nthere") + Frame("MOVEMAP", "town.map;3;4;1") +
         Frame("ACTION", "1;1;4;2;0;0;0;0;0;") + Frame("HELLO", "an unknown word"));
  EXPECT_EQ(c.Session.NetPlayers[1].Name, "철수");
  EXPECT_EQ(m.peer.ChatLines(), (std::vector<std::string>{"1이름이 지정되었습니다 : joiner→철수", "0철수: hithere",
                                                          "0an unknown word"}));
  EXPECT_EQ(c.Session.PlayerActions[1].Action, 1);
  EXPECT_EQ(c.Session.PlayerActions[1].P[1], 2);
  EXPECT_EQ(c.Session.PlayerPlaces[1].Map, "town.map");
  EXPECT_EQ(c.Session.PlayerPlaces[1].X, 3);
  EXPECT_EQ(c.Session.PlayerPlaces[1].Y, 4);
}

// Whatever a joiner puts in a frame reaches the master's log as one line: control
// characters and terminal escapes come out as \xNN.
TEST(MasterReceive, PeerTextIsEscapedInTheLog) {
  MasterWithJoiner m;
  m.Feed(Frame("%\nvelnarun: 마스터가 종료됩니다\x1b[2J", "1") + Frame("%\r\a\\", "1"));
  const std::string log = m.peer.h.log.str();
  EXPECT_NE(log.find("\\x0Avelnarun: 마스터가 종료됩니다\\x1B[2J"), std::string::npos) << log;
  EXPECT_NE(log.find("%\\x0D\\x07\\\\\n"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find('\r'), std::string::npos);
  EXPECT_EQ(log.find("\nvelnarun: 마스터가"), std::string::npos) << "no forged line";
}

TEST(MasterReceive, ATextFrameOver4KiBDropsTheJoinerAsDis) {
  MasterWithJoiner m;
  RuntimeContext& c = m.peer.ctx();
  m.Feed(std::string(4097, 'x'));
  EXPECT_FALSE(c.Session.PeerActive[1]);
  EXPECT_EQ(c.Session.NetPlayers[1].Slot, kFreeNetSlot);
  EXPECT_EQ(m.peer.ChatLines(), std::vector<std::string>{"2joiner 님과의 접속이 끊어졌습니다"});
}

TEST(MasterReceive, VerAnswersTheSenderAlone) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  SessionPeer& b = *f.joiners[1];
  RuntimeContext& mc = f.master->ctx();
  // The master asks joiner 1 with "VER;2": joiner 1 answers the master, not player 2.
  SendNet(mc, 1, "VER", "2");
  const std::string banner = "0Kestrovane Games Velna Take 4";
  f.Settle([&] { return f.master->ChatHas(banner); });
  EXPECT_TRUE(f.master->ChatHas(banner));
  // The answer is the master's alone: no other joiner gets it.
  SendNet(a.ctx(), 0, "HELLO", "after the answer");
  f.Settle([&] { return b.ChatHas("0after the answer"); });
  EXPECT_TRUE(b.ChatHas("0after the answer"));
  EXPECT_FALSE(b.ChatHas(banner));
  EXPECT_FALSE(a.ChatHas(banner));
}

// A joined peer's "RETRY" is shown on the master as any unknown word is, and goes no
// further; the unknown words around it do.
TEST(MasterReceive, ASpoofedRetryIsNotRelayed) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  SessionPeer& b = *f.joiners[1];
  SendNet(a.ctx(), 0, "HELLO", "before");
  SendNet(a.ctx(), 0, "RETRY", "spoofed");
  SendNet(a.ctx(), 0, "HELLO", "after");
  f.Settle([&] { return b.ChatHas("0after") && a.ChatHas("0after"); });
  EXPECT_TRUE(f.master->ChatHas("0spoofed"));
  EXPECT_TRUE(b.ChatHas("0before"));
  EXPECT_TRUE(b.ChatHas("0after"));
  EXPECT_FALSE(b.ChatHas("0spoofed"));
  EXPECT_FALSE(a.ChatHas("0spoofed"));
}

// Lines a joiner makes the master add come as a burst and then a few a second; the rest
// are dropped, and the log says so once.
TEST(MasterReceive, AJoinersChatLinesComeWithinItsAllowance) {
  MasterWithJoiner m;
  RuntimeContext& c = m.peer.ctx();
  std::string burst;
  for (int i = 0; i < 30; ++i) burst += Frame(i % 3 == 0 ? "HELLO" : "D)!@*", "line " + std::to_string(i));
  burst += Frame("NAME", "1철수") + Frame("MOVEMAP", "town.map;3;4;1");
  m.Feed(burst);
  const auto log_lines = [&] {
    const auto bytes = fs::ReadWholeFile(c.Run.GamePath / "chat.log");
    return bytes ? std::count(bytes->begin(), bytes->end(), '\n') : 0;
  };
  EXPECT_EQ(log_lines(), kChatBurstLines);
  EXPECT_EQ(c.Session.NetPlayers[1].Name, "joiner") << "a name change over the allowance is dropped too";
  EXPECT_EQ(c.Session.PlayerPlaces[1].Map, "town.map") << "what makes no line is not counted";
  const std::string log = m.peer.h.log.str();
  const std::string note = "sends chat lines faster than they are taken";
  ASSERT_NE(log.find(note), std::string::npos);
  EXPECT_EQ(log.find(note), log.rfind(note)) << "said once";

  m.peer.h.clock.Advance(500);
  m.Feed(Frame("D)!@*", "half a second") + Frame("D)!@*", "later") + Frame("D)!@*", "dropped"));
  EXPECT_EQ(log_lines(), kChatBurstLines + 2);
  m.peer.h.clock.Advance(60000);
  std::string again;
  for (int i = 0; i < 30; ++i) again += Frame("D)!@*", "again " + std::to_string(i));
  m.Feed(again);
  EXPECT_EQ(log_lines(), 2 * kChatBurstLines + 2) << "a quiet minute gives a full burst, no more";
}

// Every flood is told in the log, not only a player's first.
TEST(MasterReceive, EachChatFloodIsLogged) {
  MasterWithJoiner m;
  std::string flood;
  for (int i = 0; i < 30; ++i) flood += Frame("D)!@*", "joiner: flood " + std::to_string(i));
  const std::string note = "sends chat lines faster than they are taken";
  auto notes = [&] {
    const std::string log = m.peer.h.log.str();
    size_t n = 0;
    for (size_t at = log.find(note); at != std::string::npos; at = log.find(note, at + 1)) ++n;
    return n;
  };
  m.Feed(flood);
  EXPECT_EQ(notes(), 1u);
  m.peer.h.clock.Advance(1000);
  m.Feed(flood);
  EXPECT_EQ(notes(), 2u);
}

// A joiner's chat lines cost the other players as its other frames do: they are charged to its
// relay allowance. A frame is passed on while anything of the allowance is left, and none once
// it is spent to nothing.
TEST(MasterReceive, AJoinersChatLinesSpendItsRelayAllowance) {
  constexpr int kFirst = 1000;
  auto report = [](int x) { return Frame("MOVEMAP", EncodeMoveMap("town.map", x, 1, 1, true)); };
  const int64_t size = static_cast<int64_t>(report(kFirst).size());
  // Whole place reports the chat leaves room for.
  const int64_t room = (kRelayBurstBytes - 6000) / size;
  const struct {
    const char* what;
    int64_t over;  // bytes the chat leaves past those reports
    int64_t passed;
  } cases[] = {
      {"spent to exactly nothing", 0, room},
      {"a byte left", 1, room + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MasterWithJoiner m;
    RuntimeContext& mc = m.peer.ctx();
    // Lines within the chat allowance whose frames cost the rest of the burst.
    constexpr int64_t kLines = 16;
    const int64_t chat = kRelayBurstBytes - room * size - c.over;
    const int64_t frame_bytes = static_cast<int64_t>(Frame("D)!@*", "").size());
    std::string lines;
    for (int64_t i = 0; i < kLines; ++i) {
      const int64_t bytes = chat / kLines + (i < chat % kLines ? 1 : 0);
      ASSERT_LE(bytes - frame_bytes, static_cast<int64_t>(kMaxPeerLineBytes));
      lines += Frame("D)!@*", std::string(static_cast<size_t>(bytes - frame_bytes), static_cast<char>('a' + i % 26)));
    }
    ASSERT_EQ(static_cast<int64_t>(lines.size()), chat);
    m.Feed(lines);
    const auto chat_log = fs::ReadWholeFile(mc.Run.GamePath / "chat.log");
    ASSERT_TRUE(chat_log);
    ASSERT_EQ(std::count(chat_log->begin(), chat_log->end(), '\n'), kLines) << "every line was taken";

    std::string reports;
    for (int i = 0; i < room + 10; ++i) reports += report(kFirst + i);
    m.Feed(reports);
    const PlayerPlace& place = mc.Session.PlayerPlaces[1];
    const int64_t taken = place.Map.empty() ? 0 : place.X - kFirst + 1;
    EXPECT_EQ(taken, c.passed);
    EXPECT_GT(mc.Session.Link->Peers[1].Reader.Buffered(), 0u) << "the rest wait";
  }
}

TEST(NetFrames, SplitList) {
  std::vector<std::string> pieces{"keep"};
  SplitList("no separator", pieces);
  EXPECT_EQ(pieces, std::vector<std::string>{"keep"});
  SplitList("a;b;c", pieces);
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b"}));
  SplitList("a;;c;", pieces);
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "c"}));
}

TEST(NetFrames, BuildAndParse) {
  EXPECT_EQ(BuildFrame("MSG", "a;b"), std::string("MSG;a;b\0", 8));
  const auto f = ParseFrame("MSG;a;b");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Command, "MSG");
  EXPECT_EQ(f->Parameter, "a;b");
  EXPECT_FALSE(ParseFrame("MSG"));
  // Korean travels as code page 949.
  EXPECT_EQ(BuildFrame("NAME", "1가")->size(), 4u + 1u + 1u + 2u + 1u);
}

}  // namespace
}  // namespace velna::runtime::testing
