// What one peer cannot do to a session: keep others out with a silent connection, stall
// everyone's frames with a flood, or grow the master's memory by not reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>

#include "platform/net/tcp_transport.h"
#include "platform/sys/log_limiter.h"
#include "runtime/session/file_send.h"
#include "runtime/session/master_service.h"
#include "runtime/session/net_frames.h"
#include "runtime/session/net_session.h"
#include "runtime/session/peer_chat_bounds.h"
#include "runtime/session/peer_relay_bounds.h"
#include "runtime/session/player_action_frames.h"
#include "runtime/session/player_characters.h"
#include "runtime/session/session_link.h"
#include "runtime/world/frame_timing.h"
#include "runtime/world/player_actions.h"
#include "tests/platform/net/link_wait.h"
#include "tests/runtime/session/link_bytes.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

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
  auto poll_both = [&] {
    PollSession(mc);
    poll_silent();
  };
  net::testing::RunUntil({&mc.Session.Link->Transport, &silent}, poll_both, [&] { return !heard.empty(); });
  ASSERT_EQ(heard, std::string("%CON_WITH_HOST;\0", 16));

  // Meanwhile a real joiner joins and plays.
  SessionPeer& j = f.AddJoiner();
  ASSERT_TRUE(f.Join(j));
  f.Settle([&] { return mc.Session.PeerActive[1]; });
  EXPECT_TRUE(mc.Session.PeerActive[1]);
  EXPECT_EQ(j.ctx().Session.MyPlayerSlot, 1);
  ASSERT_EQ(mc.Session.Link->Joining.size(), 1u) << "the silent one still has its few seconds";

  // Its seconds are up: it is closed, and holds no index.
  f.master->h.clock.Advance(kGreetingMs + 1);
  net::testing::RunUntil({&mc.Session.Link->Transport, &silent}, poll_both, [&] { return closed; });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(mc.Session.Link->Joining.empty());
  EXPECT_EQ(mc.Session.NetPlayers[2].Slot, kFreeNetSlot);
  EXPECT_FALSE(mc.Session.JoinInProgress);

  // And the next one joins right after.
  SessionPeer& k = f.AddJoiner();
  ASSERT_TRUE(f.Join(k));
  EXPECT_EQ(k.ctx().Session.MyPlayerSlot, 2);
}

TEST(SessionLimits, AChatFloodIsCutToItsAllowanceAFrameAtATimeAndOthersGoOn) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  SessionPeer& b = *f.joiners[1];
  RuntimeContext& mc = f.master->ctx();
  int draws = 0;
  mc.Calls.RenderFrame = [&](RuntimeContext&, bool) { ++draws; };
  const stdfs::path log = mc.Run.GamePath / "chat.log";
  const stdfs::path b_log = b.ctx().Run.GamePath / "chat.log";
  const size_t before = LinesIn(log);
  const size_t b_before = LinesIn(b_log);

  // 10,000 small chat frames in one write from one joiner, then its walk; and a walk of the
  // other.
  constexpr size_t kFlood = 10000;
  std::string flood;
  for (size_t i = 0; i < kFlood; ++i) flood += *BuildFrame("D)!@*", "a: " + std::to_string(i));
  flood += *BuildFrame("ACTION", "1;1;4;1;0;0;0;0;0;");
  WriteToMaster(a, flood);
  PlayerActionRecord walk;
  walk.Action = kWalkAction;
  walk.Queued = -1;
  walk.P = {4, 1, 0, 0, 0, 0, 0};
  SetPlayerInfo(b.ctx(), 2, walk);

  size_t most = 0, polls = 0, lines = before;
  size_t polls_when_b_walked = 0;
  const auto until = std::chrono::steady_clock::now() + net::testing::kLinkPatience;
  while (mc.Session.PlayerActions[1].Action != kWalkAction && std::chrono::steady_clock::now() < until) {
    // With nothing held to handle, the master waits for the flood's next bytes.
    if (mc.Session.Link->Peers[1].Reader.Buffered() == 0) mc.Session.Link->Transport.Wait(net::testing::kWaitSliceMs);
    PollSession(a.ctx());
    PollSession(b.ctx());
    PollSession(mc);
    ++polls;
    const size_t now = LinesIn(log);
    most = std::max(most, now - lines);
    lines = now;
    if (!polls_when_b_walked && mc.Session.PlayerActions[2].Action == kWalkAction) polls_when_b_walked = polls;
  }
  ASSERT_EQ(mc.Session.PlayerActions[1].Action, kWalkAction) << "the whole flood was read";
  EXPECT_EQ(lines, before + kChatBurstLines) << "a burst of lines is kept, the rest of the flood dropped";
  EXPECT_LE(most, 32u) << "a poll handles a frame's worth and leaves the rest";
  EXPECT_GT(polls_when_b_walked, 0u);
  EXPECT_LT(polls_when_b_walked, polls / 10) << "the other joiner's walk did not wait for the flood";
  EXPECT_EQ(draws, 0) << "received lines are drawn with the next frame, not one by one";
  EXPECT_TRUE(f.master->ChatHas("0a: 19"));
  EXPECT_FALSE(f.master->ChatHas("0a: 20"));
  EXPECT_TRUE(mc.Session.PeerActive[1]) << "a flood the master keeps up with drops no one";
  f.Settle([&] { return b.ChatHas("0a: 19"); });
  EXPECT_EQ(LinesIn(b_log), b_before + kChatBurstLines) << "nor are more relayed";

  // A second later the joiner may say a few lines more.
  f.master->h.clock.Advance(1000);
  std::string more;
  for (size_t i = 0; i < 10; ++i) more += *BuildFrame("D)!@*", "a: again " + std::to_string(i));
  WriteToMaster(a, more);
  f.Settle([&] { return f.master->ChatHas("0a: again 3"); });
  f.Settle();
  EXPECT_EQ(LinesIn(log), before + kChatBurstLines + kChatLinesPerSecond);
}

TEST(SessionLimits, AChatLineFromAPeerIsCutEverywhere) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  SessionPeer& b = *f.joiners[1];
  SendNetCommand(a.ctx(), "D)!@*", "a: " + std::string(4000, 'x'));
  SendNetCommand(a.ctx(), "HELLO", std::string(1000, 'y') + "가");
  const std::string cut = "0a: " + std::string(kMaxPeerLineBytes - 3, 'x');
  const std::string cut2 = "0" + std::string(kMaxPeerLineBytes, 'y');
  f.Settle([&] { return b.ChatHas(cut2); });
  for (SessionPeer* p : {f.master.get(), &a, &b}) {
    EXPECT_TRUE(p->ChatHas(cut));
    EXPECT_TRUE(p->ChatHas(cut2));
  }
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

  // From here on `a` is never polled: it reads nothing. `b` moves from map to map, maps of
  // long names, which the master relays to both.
  const std::string move = std::string(4000, 'm') + ";1;1;2";
  // The master passes on a move each while b's allowance takes to refill for it.
  const int64_t move_ms =
      kArrivalWeight * static_cast<int64_t>(BuildFrame("MOVEMAP", move)->size()) * 1000 / kRelayBytesPerSecond + 1;
  size_t most = 0;
  for (int round = 0; round < 2000 && mc.Session.PeerActive[1]; ++round) {
    std::string burst;
    for (int i = 0; i < 16; ++i) burst += *BuildFrame("MOVEMAP", move);
    WriteToMaster(b, burst);
    for (int i = 0; i < 16; ++i) {
      f.master->h.clock.Advance(move_ms);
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
  f.master->h.WriteFile("maps/웃음\U0001F600.map", "a name with no code page 949 form");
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
  // What the joiner's code page cannot show of a name it is told as "?".
  const std::string unshown = "게임 전송에서 빠진 파일 : maps\\웃음%s.map - 이름에 보낼 수 없는 글자가 있습니다";
  auto with = [&](const char* c) { return unshown.substr(0, unshown.find("%s")) + c + unshown.substr(unshown.find("%s") + 2); };
  f.Settle([&] { return j.ChatHas("0" + with("?")); });
  EXPECT_TRUE(f.master->ChatHas("3" + with("\U0001F600")));
  EXPECT_TRUE(j.ChatHas("0" + with("?")));
}

// Joiners may try again and again: the master's own chat names the files it cannot send once
// for each set of them, while each try's joiner and the master's log are told at every try.
TEST(SessionLimits, TheMastersChatNamesUnsendableFilesOnceForEachSetOfThem) {
  SessionFixture f;
  const stdfs::path game = f.master->h.game.Path();
  f.master->h.WriteFile("a;b.txt", "left out");
  const std::string ab = "게임 전송에서 빠진 파일 : a;b.txt - 이름에 보낼 수 없는 글자가 있습니다";
  const std::string cd = "게임 전송에서 빠진 파일 : c;d.txt - 이름에 보낼 수 없는 글자가 있습니다";
  const std::string link = std::string(kUnsendablePrefix) + "another.inf - 링크입니다";
  auto said = [&](const std::string& line) {
    const std::vector<std::string> lines = f.master->ChatLines();
    return std::count(lines.begin(), lines.end(), "3" + line);
  };
  auto logged = [&](const std::string& line) {
    const std::string log = f.master->h.log.str();
    int n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  };
  struct Try {
    const char* what;
    std::function<void()> change;
    bool joins;
    int ab_said, cd_said, link_said, ab_logged;
  };
  const std::vector<Try> tries = {
      {"first", [] {}, true, 1, 0, 0, 1},
      {"same files", [] {}, true, 1, 0, 0, 2},
      {"one more left out", [&] { f.master->h.WriteFile("c;d.txt", "left out too"); }, true, 2, 1, 0, 3},
      {"same again", [] {}, true, 2, 1, 0, 4},
      {"a link fails the join", [&] { stdfs::create_symlink(game / "game.inf", game / "another.inf"); }, false, 3, 2, 1, 5},
      {"the link again", [] {}, false, 3, 2, 1, 6},
  };
  for (const Try& t : tries) {
    SCOPED_TRACE(t.what);
    // The tries come seconds apart, in windows of their own for the log's bound of repeats.
    f.master->ctx().Frame.CurrentTick += sys::LogLimits{}.window_ms;
    t.change();
    SessionPeer& j = f.AddJoiner();
    ASSERT_EQ(f.Join(j), t.joins) << (j.boxes.empty() ? "" : j.boxes.back());
    if (t.joins) {
      f.Settle([&] { return j.ChatHas("0" + ab); });
      EXPECT_TRUE(j.ChatHas("0" + ab)) << "the joiner is told";
    } else {
      EXPECT_NE(j.boxes.back().find(link), std::string::npos) << "the joiner's box names it: " << j.boxes.back();
    }
    EXPECT_EQ(said(ab), t.ab_said);
    EXPECT_EQ(said(cd), t.cd_said);
    EXPECT_EQ(said(link), t.link_said);
    EXPECT_EQ(logged(ab), t.ab_logged);
  }
}

}  // namespace
}  // namespace velna::runtime::testing

namespace velna::runtime::testing {
namespace {

// Folders below a data folder go down 8 levels in a download; deeper ones are left out and
// named to both sides, and the join goes on.
TEST(SessionLimits, FoldersDeeperThanADownloadHoldsAreLeftOutAndNamed) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  std::string eight = "maps";
  for (int level = 1; level <= 8; ++level) eight += "/d" + std::to_string(level);
  f.master->h.WriteFile(eight + "/eighth.map", "at the deepest level sent");
  f.master->h.WriteFile(eight + "/d9/ninth.map", "one level too deep");
  f.master->h.WriteFile(eight + "/d9/d10/tenth.map", "deeper still");
  ASSERT_TRUE(f.Join(j)) << "the join completes";
  const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
  EXPECT_TRUE(stdfs::exists(remote / eight / "eighth.map"));
  EXPECT_FALSE(stdfs::exists(remote / eight / "d9"));

  const std::string told = "게임 전송에서 빠진 파일 : maps\\d1\\d2\\d3\\d4\\d5\\d6\\d7\\d8\\d9\\ - 폴더가 너무 깊습니다";
  f.Settle([&] { return j.ChatHas("0" + told); });
  EXPECT_TRUE(f.master->ChatHas("3" + told));
  EXPECT_TRUE(j.ChatHas("0" + told));
  EXPECT_TRUE(f.master->ctx().Session.PeerActive[1]);
}

// A peer that sends far faster than its frames are handled is read only as far as its
// reader has room: the bytes wait on its side, and it is not dropped for it.
TEST(SessionLimits, APeerIsReadNoFurtherThanItsReaderHasRoom) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  RuntimeContext& mc = f.master->ctx();
  const std::string frame = *BuildFrame("D)!@*", "a: " + std::string(4000, 'z'));
  std::string burst;
  for (int i = 0; i < 256; ++i) burst += frame;  // 1 MiB
  size_t most = 0;
  bool read_all = false;
  int rounds = 0;
  SessionLink& to_master = *a.ctx().Session.Link;
  net::testing::RunUntil({&to_master.Transport, &mc.Session.Link->Transport}, [&] {
    // 8 MiB, written as fast as the link to the master takes them.
    if (rounds < 8 && to_master.Transport.Unsent(to_master.Peers[0].Id) < (1u << 20)) {
      WriteToMaster(a, burst);
      if (++rounds == 8) WriteToMaster(a, *BuildFrame("ACTION", "1;1;4;1;0;0;0;0;0;"));
    }
    PollSession(a.ctx());
    PollSession(mc);
    most = std::max(most, mc.Session.Link->Peers[1].Reader.Buffered());
    read_all = mc.Session.PlayerActions[1].Action == kWalkAction;
  }, [&] { return read_all; });
  EXPECT_TRUE(read_all);
  EXPECT_LE(most, (2u << 20) + net::kReadChunk);
  EXPECT_TRUE(mc.Session.PeerActive[1]);
}

// A player whose frames come as fast as the master takes them, beside a real joiner on a slow
// line: what one player's frames may cost the others is bounded, so the slow joiner stays
// while the flood's frames wait on the flooder's side; another player's action each frame is
// taken in that frame, every one.
TEST(SessionLimits, AFloodingPlayerCannotGetASlowJoinerThrownOut) {
  constexpr size_t kSlowBytesPerFrame = (20 << 10) * kFrameMs / 1000;  // 20 KiB/s
  constexpr int kFrames = 40000 / kFrameMs;
  constexpr int kPollsPerFrame = 8;
  const struct {
    const char* what;
    bool moves;  // arrivals on a map instead of actions
  } cases[] = {{"actions", false}, {"arrivals", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionFixture f;
    RuntimeContext& mc = f.master->ctx();
    SessionPeer& slow = f.AddJoiner();
    ASSERT_TRUE(f.Join(slow));
    SessionPeer& flood = f.AddJoiner();
    ASSERT_TRUE(f.Join(flood));
    SessionPeer& honest = f.AddJoiner();
    ASSERT_TRUE(f.Join(honest));
    const std::string joined = "3" + mc.Game.SystemCaptions[111];
    f.Settle([&] { return slow.ChatHas(joined) && flood.ChatHas(joined) && honest.ChatHas(joined) && mc.Session.PeerActive[3]; });
    ASSERT_EQ(slow.ctx().Session.MyPlayerSlot, 1);
    const uint8_t fs = flood.ctx().Session.MyPlayerSlot;
    const uint8_t hs = honest.ctx().Session.MyPlayerSlot;
    ASSERT_TRUE(mc.Session.PeerActive[fs] && mc.Session.PeerActive[hs]);
    SessionLink& to_players = *mc.Session.Link;
    SessionLink& slow_link = *slow.ctx().Session.Link;
    SessionLink& flood_link = *flood.ctx().Session.Link;
    to_players.Transport.SetSendLimit(256 << 10);  // what the slow joiner may have waiting

    PlayerActionRecord walk;
    walk.Action = kWalkAction;
    walk.Queued = -1;
    walk.P = {4, 1, 0, 0, 0, 0, 0};
    const std::string one = c.moves ? *BuildFrame("MOVEMAP", EncodeMoveMap("town", 1, 1, fs, false))
                                    : *BuildFrame(kActionWord, EncodeActionFrame(fs, walk));
    std::string batch;
    for (int i = 0; i < 1000; ++i) batch += one;
    int frames = 0, taken = 0;
    size_t most_held = 0;
    for (; frames < kFrames && mc.Session.PeerActive[1]; ++frames) {
      if (flood_link.Transport.Unsent(flood_link.Peers[0].Id) < (64u << 10)) WriteToMaster(flood, batch);
      walk.P[2] = static_cast<int16_t>(frames);
      SendNet(honest.ctx(), 0, kActionWord, EncodeActionFrame(hs, walk));
      for (int p = 0; p < kPollsPerFrame; ++p) {
        PollSession(flood.ctx());
        PollSession(honest.ctx());
        PollSession(mc);
      }
      taken += mc.Session.PlayerActions[hs].P[2] == frames;
      most_held = std::max(most_held, to_players.Peers[fs].Reader.Buffered());
      // The slow line brings the joiner its share of the frame.
      slow_link.Transport.SetReadWindow(slow_link.Peers[0].Id, kSlowBytesPerFrame);
      PollSession(slow.ctx());
      f.master->h.clock.Advance(kFrameMs);
    }
    EXPECT_EQ(frames, kFrames) << "the slow joiner was dropped";
    EXPECT_TRUE(mc.Session.PeerActive[1]);
    EXPECT_EQ(taken, frames) << "every action of the honest pace was taken in its frame";
    EXPECT_TRUE(mc.Session.PeerActive[fs]) << "the flood waits; its sender is not dropped for it here";
    EXPECT_LE(most_held, (2u << 20) + net::kReadChunk);
  }
}

// What a joiner's frames cost the other players comes from its allowance: a burst, then a
// steady rate, an arrival on a map weighing as the answers it brings. The frames past it wait
// on the master, whose log says so once each time they start waiting.
TEST(SessionLimits, AJoinersFramesArePassedOnAsFastAsItsAllowanceRefills) {
  const struct {
    const char* what;
    bool moves;   // MOVEMAP instead of actions
    bool report;  // the move is a place report, not an arrival
    int64_t weight;
  } cases[] = {
      {"actions", false, false, 1},
      {"place reports", true, true, 1},
      {"arrivals", true, false, kArrivalWeight},
  };
  const std::string note = "player 1 sends frames faster than they are passed on: they wait";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SessionFixture f;
    SessionPeer& j = f.AddJoiner();
    ASSERT_TRUE(f.Join(j));
    RuntimeContext& mc = f.master->ctx();
    f.Settle([&] { return mc.Session.PeerActive[1]; });
    const uint8_t slot = j.ctx().Session.MyPlayerSlot;
    ASSERT_EQ(slot, 1);
    SessionLink& to_master = *j.ctx().Session.Link;
    PeerLink& from_joiner = mc.Session.Link->Peers[1];

    // Numbered frames of one size: where the master's record of the joiner stands says how
    // many it took.
    PlayerActionRecord walk;
    walk.Action = kWalkAction;
    walk.Queued = -1;
    walk.P = {4, 1, 0, 0, 0, 0, 0};
    constexpr int kFirst = 1000;
    auto frames = [&](int from, int64_t count) {
      std::string out;
      for (int i = from; i < from + count; ++i) {
        walk.P[2] = static_cast<int16_t>(kFirst + i);
        out += c.moves ? *BuildFrame("MOVEMAP", EncodeMoveMap("town", kFirst + i, 1, slot, c.report))
                       : *BuildFrame(kActionWord, EncodeActionFrame(slot, walk));
      }
      return out;
    };
    auto taken = [&]() -> int64_t {
      const int32_t last = c.moves ? mc.Session.PlayerPlaces[slot].X : mc.Session.PlayerActions[slot].P[2];
      return last >= kFirst ? last - kFirst + 1 : 0;
    };
    const int64_t size = static_cast<int64_t>(frames(0, 1).size());
    // The frames passed on for an allowance of `bytes`: taken while anything is left.
    auto passed_for = [&](int64_t bytes) { return (bytes + size * c.weight - 1) / (size * c.weight); };
    // Sends `count` frames from `from` and polls until the master has them all, then until
    // it takes no more.
    auto send = [&](int from, int64_t count) {
      const int64_t was = taken(), held = static_cast<int64_t>(from_joiner.Reader.Buffered());
      WriteToMaster(j, frames(from, count));
      ASSERT_TRUE(net::testing::RunUntil(
          {&to_master.Transport, &mc.Session.Link->Transport},
          [&] {
            PollSession(j.ctx());
            PollSession(mc);
          },
          [&] {
            return (taken() - was) * size + static_cast<int64_t>(from_joiner.Reader.Buffered()) == held + count * size;
          }));
    };
    auto settle = [&] {
      for (int64_t before = -1; before != taken();) {
        before = taken();
        PollSession(mc);
      }
    };
    auto notes = [&] {
      const std::string log = f.master->h.log.str();
      int n = 0;
      for (size_t at = log.find(note); at != std::string::npos; at = log.find(note, at + 1)) ++n;
      return n;
    };

    // A quiet while fills the allowance; then a flood in one write.
    f.master->h.clock.Advance(10000);
    const int64_t flood = passed_for(kRelayBurstBytes + kRelayBytesPerSecond) + 20;
    send(0, flood);
    settle();
    EXPECT_EQ(taken(), passed_for(kRelayBurstBytes)) << "a burst";
    EXPECT_EQ(notes(), 1);
    f.master->h.clock.Advance(1000);
    settle();
    EXPECT_EQ(taken(), passed_for(kRelayBurstBytes + kRelayBytesPerSecond)) << "and a second's worth";
    EXPECT_EQ(notes(), 1) << "said once while they wait";
    f.master->h.clock.Advance(10000);
    settle();
    EXPECT_EQ(taken(), flood) << "the rest after a quiet while";
    EXPECT_EQ(from_joiner.Reader.Buffered(), 0u);

    // Another flood after a quiet while waits again, and the log says so again.
    f.master->h.clock.Advance(10000);
    send(static_cast<int>(flood), passed_for(kRelayBurstBytes) + 5);
    settle();
    EXPECT_EQ(taken(), flood + passed_for(kRelayBurstBytes));
    EXPECT_EQ(notes(), 2);
    EXPECT_TRUE(mc.Session.PeerActive[1]) << "a joiner that waits is not dropped for it";
  }
}

}  // namespace
}  // namespace velna::runtime::testing
