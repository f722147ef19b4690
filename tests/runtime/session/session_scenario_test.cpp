// Two and three runtimes in one process, on loopback, with fake clocks: joining, the
// download, chat, names, pause, the user menu's kick, and a second join.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "engine/directdraw/cls_direct_draw.h"
#include "platform/fs/files.h"
#include "platform/fs/temporaries.h"
#include "platform/gfx/surface.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/session/file_stamp.h"
#include "runtime/session/join_flow.h"
#include "runtime/session/master_files.h"
#include "runtime/session/master_service.h"
#include "runtime/session/master_start.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "runtime/widgets/message_windows.h"
#include "runtime/widgets/menu_window.h"
#include "runtime/screen/window_drawing.h"
#include "runtime/world/player_actions.h"
#include "runtime/world/player_name.h"
#include "tests/runtime/session/link_bytes.h"
#include "tests/platform/net/link_wait.h"
#include "tests/runtime/session/session_fixture.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

const std::vector<std::string> kNotSent = {"chat.log"};

ino_t Inode(const stdfs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The joiner's real boxes on a real back buffer, framed all over by a lit skin; a frame draws
// what is open of them.
void ShowRealBoxesOverALitSkin(SessionPeer& j) {
  RuntimeContext& jc = j.ctx();
  j.h.MakeBackBuffer();
  jc.Resources.SelectionSkin = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs skin;
  skin.Width = skin.Height = 90;
  ASSERT_TRUE(jc.Resources.SelectionSkin->InitializeSurface(&jc.DirectDraw, skin));
  jc.Resources.SelectionSkin->BltColorFill(0, 0, 90, 90, 0x404040);
  jc.Interface.ShowMenuWindow = &ShowMenuWindow;
  jc.Calls.RenderFrame = [](RuntimeContext& c, bool) { DrawMenuWindow(c); };
}

// The lit pixels of the screen where `counted` says.
int LitPixels(const gfx::Surface& screen, const std::function<bool(int32_t, int32_t)>& counted) {
  int n = 0;
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x) n += counted(x, y) && screen.GetPixel(x, y) != 0;
  return n;
}

TEST(SessionScenario, JoinDownloadsTheGameAndStartsIt) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  f.master->h.WriteFile("empty.dat", "");
  ASSERT_TRUE(f.Join(j));

  RuntimeContext& jc = j.ctx();
  const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
  EXPECT_EQ(jc.Run.GamePath, remote);
  EXPECT_EQ(jc.Session.NetRole, "127.0.0.1");
  EXPECT_FALSE(jc.Session.NetConnected);
  EXPECT_TRUE(jc.Session.NetGameLoaded);
  EXPECT_EQ(jc.Session.MyPlayerSlot, 1);
  EXPECT_EQ(jc.Session.NetPlayers[1].Slot, 1);
  EXPECT_EQ(jc.Session.NetPlayers[0].Slot, 0);
  EXPECT_EQ(jc.Session.RemoteGameInfo.Title, "시험");

  // The folder arrives equal, with the master's stamps; the users file was read and deleted.
  std::vector<std::string> sent = FilesUnder(f.master->h.game.Path(), kNotSent);
  sent.push_back("gameinfo.dat");
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(FilesUnder(remote, kNotSent), sent);
  for (const std::string& name : FilesUnder(f.master->h.game.Path(), kNotSent)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fs::ReadWholeFile(remote / name), fs::ReadWholeFile(f.master->h.game.Path() / name));
    EXPECT_EQ(FileStampText(remote / name), FileStampText(f.master->h.game.Path() / name));
  }
  EXPECT_FALSE(stdfs::exists(remote / "현재 접속자"));
  EXPECT_EQ(FilesUnder(j.h.game.Path(), kNotSent).size(), sent.size());

  // The boxes of the join, in order.
  ASSERT_GE(j.boxes.size(), 3u);
  EXPECT_EQ(j.boxes[0], "마스터에게 접속하고 있습니다...|127.0.0.1");
  EXPECT_EQ(j.boxes[1], "마스터와 접속되었습니다. 게임 :『시험』버전 1.23.4|다운 로드 준비중...");
  EXPECT_EQ(j.boxes.back(), "|" + jc.Game.SystemCaptions[120]);
  EXPECT_NE(std::find(j.h.trace.begin(), j.h.trace.end(), "StartNewGame 011"), j.h.trace.end());

  // The master saw the join start and end.
  f.Settle([&] { return f.master->ctx().Session.PeerActive[1] && !f.master->ctx().Session.JoinInProgress; });
  RuntimeContext& mc = f.master->ctx();
  EXPECT_TRUE(mc.Session.PeerActive[1]);
  EXPECT_TRUE(f.master->ChatHas("3새 플레이어가 참가했습니다. 잠시 기다려 주십시오..."));
  EXPECT_TRUE(f.master->ChatHas("3전송이 끝났습니다."));
  EXPECT_FALSE(mc.Run.Paused);
  f.Settle([&] { return j.ChatHas("3" + jc.Game.SystemCaptions[111]); });
  EXPECT_TRUE(j.ChatHas("3" + jc.Game.SystemCaptions[111]));
  EXPECT_FALSE(j.ChatHas("3" + jc.Game.SystemCaptions[110])) << "the newcomer is not told of itself";
}

TEST(SessionScenario, ChatNamesPauseAndKick) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  SessionPeer& b = *f.joiners[1];
  RuntimeContext& mc = f.master->ctx();
  EXPECT_EQ(b.ctx().Session.MyPlayerSlot, 2);

  // A joiner's name goes through the master and comes back to everyone.
  SetPlayerName(a.ctx(), "철수");
  const std::string named = "1이름이 \"철수\" 님으로 결정 되었습니다";
  f.Settle([&] { return a.ChatHas(named) && b.ChatHas(named) && f.master->ChatHas(named); });
  EXPECT_TRUE(f.master->ChatHas(named));
  EXPECT_TRUE(b.ChatHas(named));
  EXPECT_EQ(a.ctx().Game.PlayerRecords[0].Name, "철수");
  EXPECT_EQ(mc.Session.NetPlayers[1].Name, "철수");
  EXPECT_EQ(b.ctx().Session.NetPlayers[1].Name, "철수");

  // The master's name reaches the joiners.
  SetPlayerName(mc, "영희");
  f.Settle([&] { return a.ctx().Session.NetPlayers[0].Name == "영희" && b.ctx().Session.NetPlayers[0].Name == "영희"; });
  EXPECT_EQ(mc.Game.PlayerRecords[0].Name, "영희");
  EXPECT_EQ(a.ctx().Session.NetPlayers[0].Name, "영희");

  // A chat line with a line break stays one line everywhere, chat.log too.
  SendNetCommand(b.ctx(), "D)!@*", "b: 안녕\r\n하세요");
  f.Settle([&] { return a.ChatHas("0b: 안녕하세요") && b.ChatHas("0b: 안녕하세요"); });
  EXPECT_TRUE(f.master->ChatHas("0b: 안녕하세요"));
  EXPECT_TRUE(a.ChatHas("0b: 안녕하세요"));
  const auto log = fs::ReadWholeFile(mc.Run.GamePath / "chat.log");
  ASSERT_TRUE(log);
  const std::string text(log->begin(), log->end());
  EXPECT_EQ(text.find("\r\n하세요"), std::string::npos);

  // Pause and resume from the user menu (cancelled).
  SetPause(mc, true, "마스터가 잠시 게임을 중지시켰습니다", false);
  f.Settle([&] { return a.ctx().Run.Paused && b.ctx().Run.Paused; });
  EXPECT_TRUE(mc.Run.Paused);
  EXPECT_TRUE(a.ChatHas("3마스터가 잠시 게임을 중지시켰습니다"));
  f.master->menu_answers = {0};
  ShowUserMenu(mc);
  f.Settle([&] { return !a.ctx().Run.Paused && !b.ctx().Run.Paused; });
  EXPECT_FALSE(mc.Run.Paused);
  EXPECT_TRUE(b.ChatHas("3게임을 재개합니다"));

  // Closing joining from the menu.
  f.master->menu_answers = {1};
  ShowUserMenu(mc);
  EXPECT_EQ(mc.Session.JoinClosed, 1);
  f.master->menu_answers = {1};
  ShowUserMenu(mc);
  EXPECT_EQ(mc.Session.JoinClosed, 0);

  // Kick the first joiner: "BOOT" to it alone, "DIS" to the rest.
  f.master->menu_answers = {2, 4};
  ShowUserMenu(mc);
  ASSERT_GE(f.master->menus.size(), 2u);
  EXPECT_EQ(f.master->menus[f.master->menus.size() - 2], "멀티플레이 전용 명령");
  EXPECT_EQ(f.master->menus.back(), "철수님");
  const std::string left = "2철수 님과의 접속이 끊어졌습니다";
  f.Settle([&] { return a.ctx().Session.NetRole.empty() && b.ChatHas(left); });
  EXPECT_TRUE(a.ctx().Session.NetRole.empty());
  EXPECT_FALSE(a.ctx().Session.NetConnected);
  EXPECT_EQ(a.boxes.back(), "|마스터에 의해 강제 퇴장 되었습니다");
  EXPECT_EQ(a.game_menus_opened, 1);
  EXPECT_FALSE(a.ChatHas(left));
  EXPECT_TRUE(b.ChatHas(left));
  EXPECT_TRUE(f.master->ChatHas(left));
  EXPECT_FALSE(mc.Session.PeerActive[1]);
  EXPECT_EQ(mc.Session.NetPlayers[1].Slot, kFreeNetSlot);
  EXPECT_EQ(b.ctx().Session.NetPlayers[1].Slot, kFreeNetSlot);
}

// The master's pause without words of its own (a game menu entry's script PAUSE, a window
// that pauses while open) tells the joiners what the user menu's pause does: no empty line.
TEST(SessionScenario, APauseWithoutWordsTellsThePlayersAsTheUserMenusDoes) {
  SessionFixture f;
  SessionPeer& a = f.AddJoiner();
  ASSERT_TRUE(f.Join(a));
  RuntimeContext& mc = f.master->ctx();
  f.Settle([&] { return mc.Session.PeerActive[1] && !a.ctx().Run.Paused; });
  const struct {
    bool pause;
    const char* message;
    const char* line;
  } cases[] = {
      {true, "", "3마스터가 잠시 게임을 중지시켰습니다"},
      {false, "", "3게임을 재개합니다"},
      {true, "잠깐 쉽니다", "3잠깐 쉽니다"},
      {false, "다시 갑니다", "3다시 갑니다"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const size_t before = a.ChatLines().size();
    SetPause(mc, c.pause, c.message, false);
    f.Settle([&] { return a.ChatLines().size() > before; });
    ASSERT_EQ(a.ChatLines().size(), before + 1);
    EXPECT_EQ(a.ChatLines().back(), c.line);
    EXPECT_EQ(f.master->ChatLines().back(), c.line);
    EXPECT_EQ(a.ctx().Run.Paused, c.pause);
  }
  for (const std::string& line : a.ChatLines()) EXPECT_GT(line.size(), 1u) << "an empty chat line";
}

TEST(SessionScenario, ASecondJoinSkipsUnchangedFiles) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  ASSERT_TRUE(f.Join(j));
  const stdfs::path remote = j.h.game.Path() / "remotes" / "시험";
  const ino_t map_before = Inode(remote / "maps" / "town.map");
  const ino_t info_before = Inode(remote / "gameinfo.dat");
  ASSERT_NE(map_before, 0u);

  // Leave (the master sees the link go), then join again from the same folder.
  f.Settle([&] { return f.master->ctx().Session.PeerActive[1]; });
  CloseSessionLink(j.ctx());
  f.Settle([&] { return !f.master->ctx().Session.PeerActive[1]; });
  j.ctx().Session.NetRole.clear();
  j.ctx().Session.NetConnected = false;
  j.ctx().Run.GamePath = j.h.game.Path();
  j.boxes.clear();
  ASSERT_TRUE(f.Join(j));
  EXPECT_EQ(Inode(remote / "maps" / "town.map"), map_before);
  EXPECT_NE(Inode(remote / "gameinfo.dat"), info_before) << "the information file is stamped afresh for every join";
  EXPECT_EQ(j.ctx().Session.MyPlayerSlot, 1);
}

TEST(SessionScenario, RefusalsEndTheJoinWithTheirBoxes) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  f.master->ctx().Session.JoinClosed = 1;
  EXPECT_FALSE(f.Join(j));
  EXPECT_EQ(j.boxes.back(), "접속이 거부되었습니다 - 127.0.0.1|마스터가 새 사용자의 접속을 원치 않는 상태입니다.");
  EXPECT_TRUE(j.ctx().Session.NetRole.empty());
  EXPECT_FALSE(j.ctx().Session.Link);
  EXPECT_FALSE(stdfs::exists(j.h.game.Path() / "remotes"));

  // Every index taken.
  f.master->ctx().Session.JoinClosed = 0;
  for (uint8_t i = 1; i < kNetPlayerCount; ++i) f.master->ctx().Session.NetPlayers[i].Slot = i;
  EXPECT_FALSE(f.Join(j));
  EXPECT_EQ(j.boxes.back(), "접속이 거부되었습니다 - 127.0.0.1|사용자가 너무 많습니다.");
  // The refusal is its box alone: no line says a link was lost.
  for (const std::string& line : j.ChatLines()) EXPECT_EQ(line.find("접속이 끊어졌습니다"), std::string::npos) << line;
}

// The master's refusal and the end of its link reach the joiner together: the refusal's box
// is all it shows, with no line that a link was lost.
TEST(SessionScenario, ARefusalArrivingWithItsCloseShowsNoLostLinkLine) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  f.master->ctx().Session.JoinClosed = 1;
  j.h.window.EachPump([&] {
    // The master refuses and closes before the joiner reads a byte.
    for (int i = 0; i < 5; ++i) PollSession(f.master->ctx());
  });
  EXPECT_FALSE(f.Join(j));
  EXPECT_EQ(j.boxes.back(), "접속이 거부되었습니다 - 127.0.0.1|마스터가 새 사용자의 접속을 원치 않는 상태입니다.");
  for (const std::string& line : j.ChatLines()) EXPECT_EQ(line.find("접속이 끊어졌습니다"), std::string::npos) << line;
}

// The master's user menu tells its players apart: two without names yet show their index and
// address.
TEST(SessionScenario, UserMenuEntriesTellPlayersApart) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  f.master->menu_answers = {0};
  ShowUserMenu(f.master->ctx());
  ASSERT_FALSE(f.master->menu_items.empty());
  EXPECT_EQ(f.master->menu_items.back(),
            (std::vector<std::string>{"(이 게임에 접속 가능)", "1번 (이름이 아직 지정 안된 사용자) 127.0.0.1",
                                      "2번 (이름이 아직 지정 안된 사용자) 127.0.0.1"}));
}

// Once its files are whole, the joiner waits for the game's pause to let it in, and says so
// in a box of its own, sized to its words. The boxes of the join are drawn where nothing
// draws again before the game starts: each wipes all the one before it drew.
TEST(SessionScenario, AJoinerWaitingForItsEndSaysSoInABoxThatHoldsItsWords) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  RuntimeContext& mc = f.master->ctx();
  RuntimeContext& jc = j.ctx();
  const size_t game_files = GameFilesToSend(mc).size();
  ShowRealBoxesOverALitSkin(j);
  const gfx::Surface& screen = *jc.Screen.BackBuffer->Surface();
  auto lit = [&] { return LitPixels(screen, [](int32_t, int32_t) { return true; }); };
  std::vector<int> lit_at_open;
  jc.Interface.GameMessageBox = [&](RuntimeContext& c, const std::string& title, const std::string& text, bool) {
    j.boxes.push_back(title + "|" + text);
    lit_at_open.push_back(lit());
    return GameMessageBox(c, title, text, true);
  };
  int lit_waiting = 0;
  bool held = false, fits = false;
  std::string shown;
  int64_t held_since = 0;
  j.h.window.EachPump([&] {
    const SessionLink* link = jc.Session.Link.get();
    // The master is held (as by a pause share spent) once the joiner has the game's files.
    if (!held && link && link->Receive.FileCount == game_files && jc.Session.Transfer.State == 255) {
      held = true;
      held_since = j.h.clock.Peek();
    }
    if (held && j.h.clock.Peek() - held_since < 3000) {
      const clsTarvexLabel& label = jc.Widgets.MenuLabels[0];
      const ScreenPosition at = jc.Layers.MenuWindowPos;
      const clsDirectDraw& box = *jc.Layers.MenuWindowSurface;
      if (shown.empty()) lit_waiting = lit();
      shown = label.Caption();
      fits = label.Width() > 0 && label.X() + label.Width() <= at.X + box.Width() &&
             label.Y() + label.Height() <= at.Y + box.Height();
      return;
    }
    PollSession(mc);
  });
  ASSERT_TRUE(f.Join(j));
  EXPECT_TRUE(held);
  EXPECT_EQ(shown, "게임이 잠시 멈추고 들여보내 주기를 기다리는 중...");
  EXPECT_TRUE(fits) << "the words lie inside their box";
  EXPECT_NE(std::find(j.boxes.begin(), j.boxes.end(),
                      "파일 " + std::to_string(game_files) + "개를 받았습니다|게임이 잠시 멈추고 들여보내 주기를 기다리는 중..."),
            j.boxes.end());
  ASSERT_GE(lit_at_open.size(), 4u) << "connecting, connected, waiting, welcome";
  EXPECT_GT(lit_waiting, 0) << "the waiting box is on the screen";
  for (size_t i = 1; i < lit_at_open.size(); ++i)
    EXPECT_EQ(lit_at_open[i], 0) << "box " << i << " (" << j.boxes[i] << ") opened over what was drawn before it";
}

// Game files may have long Korean names: the line of a file's progress is cut to its box, the
// count whole.
TEST(SessionScenario, AJoinersProgressLineStaysInItsBoxWithItsCountWhole) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  RuntimeContext& mc = f.master->ctx();
  RuntimeContext& jc = j.ctx();
  // The count is what follows the line's last " - ", whatever the name holds.
  std::string name = "아주아주긴이름의지도 - ";
  for (int i = 0; i < 5; ++i) name += "아주아주긴이름의지도";
  name += ".dat";
  const std::string size = "200000";
  f.master->h.WriteFile(name, std::string(200000, 'x'));
  ShowRealBoxesOverALitSkin(j);
  jc.Interface.GameMessageBox = &GameMessageBox;
  const gfx::Surface& screen = *jc.Screen.BackBuffer->Surface();
  std::vector<std::string> shown;
  int lit_outside = 0;
  j.h.window.EachPump([&] {
    const std::string& caption = jc.Widgets.MenuLabels[0].Caption();
    if (caption.ends_with("/" + size) && jc.Layers.MenuWindowSurface) {
      shown.push_back(caption);
      const ScreenPosition at = jc.Layers.MenuWindowPos;
      const int32_t w = jc.Layers.MenuWindowSurface->Width(), h = jc.Layers.MenuWindowSurface->Height();
      lit_outside = std::max(lit_outside, LitPixels(screen, [&](int32_t x, int32_t y) {
                               return x < at.X || x >= at.X + w || y < at.Y || y >= at.Y + h;
                             }));
    }
    PollSession(mc);
  });
  ASSERT_TRUE(f.Join(j));
  ASSERT_FALSE(shown.empty()) << "the file's progress was shown";
  EXPECT_EQ(lit_outside, 0) << "the progress line ran past its box: " << shown.back();
  for (const std::string& line : shown)
    EXPECT_TRUE(line.starts_with("아주아주긴이름의") && line.substr(0, line.rfind(" - ")).ends_with("...")) << line;
}

TEST(SessionScenario, NoAnswerInTenSecondsGivesTheUnreachableBox) {
  SessionPeer j(false);
  net::TcpTransport silent;  // accepts (the system does) and never says a word
  std::string error;
  ASSERT_TRUE(silent.Listen("127.0.0.1", 0, error));
  j.ctx().Session.NetPort = silent.ListenPort();
  const int64_t start = j.h.clock.Peek();
  EXPECT_FALSE(JoinMaster(j.ctx(), "127.0.0.1"));
  EXPECT_GE(j.h.clock.Peek() - start, 10000);
  EXPECT_LT(j.h.clock.Peek() - start, 10100);
  EXPECT_EQ(j.boxes.back(),
            "접속할 수 없습니다 - 127.0.0.1|지정한 주소가 옳지 않거나, 마스터쪽에서//게임을 열지 않은 상태입니다.// "
            "//잠시 후에 다시 시도해 주십시오.");
  // The wait slept in the pump: every pass was allowed to wait.
  for (const auto& p : j.h.window.pumps) EXPECT_GT(p.max_wait, 0);
}

TEST(SessionScenario, ATakenPortGivesThePortBox) {
  SessionFixture f;
  SessionPeer second(true);
  second.ctx().Session.NetPort = f.master->ctx().Session.Link->Transport.ListenPort();
  StartMaster(second.ctx());
  EXPECT_NE(second.ctx().Session.NetRole, "1");
  ASSERT_EQ(second.boxes.size(), 1u);
  EXPECT_EQ(second.boxes[0].substr(0, second.boxes[0].find('|')), "포트가 이미 사용 중 입니다");
}

TEST(SessionScenario, LosingTheMasterMidDownloadEndsTheJoinWithoutAPartialFile) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  std::string big(3 << 20, 'z');
  f.master->h.WriteFile("maps/big.map", big);
  // The master goes away once the joiner has the first part of the big file.
  bool cut = false;
  j.h.window.EachPump([&] {
    PollSession(f.master->ctx());
    const NetTransferState& t = j.ctx().Session.Transfer;
    if (!cut && t.FileName == "big.map" && t.Received > 0) {
      cut = true;
      CloseSessionLink(f.master->ctx());
    }
  });
  EXPECT_FALSE(f.Join(j));
  EXPECT_TRUE(cut);
  const stdfs::path maps = j.h.game.Path() / "remotes" / "시험" / "maps";
  EXPECT_FALSE(stdfs::exists(maps / "big.map"));
  for (const auto& name : FilesUnder(maps)) EXPECT_EQ(name.find(fs::kKitMark), std::string::npos) << name;
  EXPECT_FALSE(j.ctx().Session.Link);
  EXPECT_TRUE(j.ctx().Session.NetRole.empty());
}

TEST(SessionScenario, JoinerActionsReachTheOthersThroughTheMaster) {
  SessionFixture f;
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  SessionPeer& b = *f.joiners[1];
  RuntimeContext& mc = f.master->ctx();

  PlayerActionRecord walk;
  walk.Action = 1;
  walk.Queued = -1;
  walk.P = {4, 1, 0, 0, 0, 0, 0};
  SetPlayerInfo(a.ctx(), 1, walk);
  f.Settle([&] { return b.ctx().Session.PlayerActions[1].Action == 1; });
  EXPECT_EQ(mc.Session.PlayerActions[1].Action, 1);
  EXPECT_EQ(mc.Session.PlayerActions[1].P[0], 4);
  EXPECT_EQ(b.ctx().Session.PlayerActions[1].P[0], 4);

  // A joiner cannot queue another player's action.
  SetPlayerInfo(a.ctx(), 1, walk);
  a.ctx().Session.PlayerActions[1] = {};
  mc.Session.PlayerActions[2] = {};
  SendNet(a.ctx(), 0, "ACTION", "2;1;4;1;0;0;0;0;0;");
  f.Settle();
  EXPECT_EQ(mc.Session.PlayerActions[2].Action, 0);
}

}  // namespace
}  // namespace velna::runtime::testing

namespace velna::runtime::testing {
namespace {

// A joiner that answers once and then falls silent: after its step's deadline on the
// master's clock it is closed; it never joined, so no one was paused or told.
TEST(SessionScenario, ASilentJoinerIsClosedAtItsStepsDeadline) {
  SessionFixture f;
  RuntimeContext& mc = f.master->ctx();
  net::TcpTransport joiner;
  std::vector<net::NetEvent> events;
  const net::PeerId link = joiner.Connect("127.0.0.1", mc.Session.Link->Transport.ListenPort());
  auto received = [&] {
    std::string all;
    for (const auto& e : events)
      if (e.kind == net::NetEvent::Kind::Data) all.append(e.Bytes.begin(), e.Bytes.end());
    return all;
  };
  auto settle = [&](const std::function<bool()>& done) {
    net::testing::RunUntil({&mc.Session.Link->Transport, &joiner}, [&] {
      PollSession(mc);
      for (auto& e : joiner.Poll()) events.push_back(std::move(e));
    }, done);
  };
  settle([&] { return received() == std::string("%CON_WITH_HOST;\0", 16); });
  ASSERT_EQ(received(), std::string("%CON_WITH_HOST;\0", 16));
  joiner.Send(link, Bytes(std::string("%CON_READY_OK;21\0", 17)));
  settle([&] { return received().find("gameinfo.dat") != std::string::npos; });
  EXPECT_NE(received().find("gameinfo.dat"), std::string::npos) << "its download began";
  EXPECT_FALSE(mc.Session.JoinInProgress);
  EXPECT_FALSE(mc.Run.Paused);

  f.master->h.clock.Advance(kJoinStepMs + 1);
  settle([&] { return !joiner.IsOpen(link); });
  EXPECT_FALSE(joiner.IsOpen(link));
  EXPECT_TRUE(mc.Session.Link->Joining.empty());
  EXPECT_FALSE(mc.Run.Paused);
  EXPECT_FALSE(f.master->ChatHas("2참가가 취소되었습니다. 게임을 재개합니다."));
  EXPECT_EQ(mc.Session.NetPlayers[1].Slot, kFreeNetSlot);
}

}  // namespace
}  // namespace velna::runtime::testing

namespace velna::runtime::testing {
namespace {

TEST(SessionScenario, TheCancelKeyMidDownloadEndsTheJoinQuietly) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  f.master->h.WriteFile("maps/big.map", std::string(2 << 20, 'q'));
  j.h.window.EachPump([&] {
    PollSession(f.master->ctx());
    RuntimeContext& c = j.ctx();
    if (c.Session.Transfer.FileName == "big.map" && c.Session.Transfer.Received > 0)
      j.h.window.keys.SetKey(c.Resources.KeyCodes[15], true);
  });
  EXPECT_FALSE(f.Join(j));
  EXPECT_FALSE(j.ctx().Session.Link);
  EXPECT_EQ(j.boxes.size(), 2u) << "the connecting and connected boxes; a cancel shows none";
  const stdfs::path maps = j.h.game.Path() / "remotes" / "시험" / "maps";
  EXPECT_FALSE(stdfs::exists(maps / "big.map"));
  for (const auto& name : FilesUnder(maps)) EXPECT_EQ(name.find(fs::kKitMark), std::string::npos) << name;
  // The master sees the link go: the join fails for the others, the index is free again.
  RuntimeContext& mc = f.master->ctx();
  f.Settle([&] { return !mc.Session.JoinInProgress; });
  EXPECT_FALSE(mc.Session.JoinInProgress);
  EXPECT_EQ(mc.Session.NetPlayers[1].Slot, kFreeNetSlot);
}

}  // namespace
}  // namespace velna::runtime::testing

namespace velna::runtime::testing {
namespace {

// The joining boxes are drawn where no frame part draws again before a map is shown: the
// game the joiner starts shows none of them.
TEST(SessionScenario, TheJoiningBoxesAreGoneWhenTheGameStarts) {
  SessionFixture f;
  SessionPeer& j = f.AddJoiner();
  j.h.MakeBackBuffer();
  clsDirectDraw& back = *j.ctx().Screen.BackBuffer;
  // What the boxes leave on the screen.
  j.ctx().Interface.GameMessageBox = [&](RuntimeContext&, const std::string& title, const std::string& text, bool) {
    j.boxes.push_back(title + "|" + text);
    back.BltColorFill(100, 100, 440, 200, 7);
    return true;
  };
  bool new_game_saw_box = true;
  j.ctx().Calls.StartNewGame = [&](RuntimeContext&, bool, bool, bool) {
    new_game_saw_box = back.Surface()->GetPixel(320, 200) != 0;
  };
  ASSERT_TRUE(f.Join(j));
  EXPECT_FALSE(new_game_saw_box);
  EXPECT_EQ(back.Surface()->GetPixel(320, 200), 0u);
}

}  // namespace
}  // namespace velna::runtime::testing
