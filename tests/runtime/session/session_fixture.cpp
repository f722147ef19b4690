/*
 * Sets up a master and its joiners as separate runtimes in one process and drives them from one
 * thread over loopback links. Each peer replaces drawing, boxes and menus with recorders, and each
 * time its window pumps it polls the peers wired to it, so a call that blocks inside one runtime
 * still lets the others answer. Settle does the same polling from the outside, between blocking
 * calls. Joiners take their port from the master's live link, so the master has to be started
 * first. The remaining helpers put a playable map, character and view into one runtime and list
 * the files in a folder.
 */
#include "tests/runtime/session/session_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/keys/key_define.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/bmp.h"
#include "runtime/world/map_change.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/world_lookups.h"
#include "tests/runtime/startup/game_fixture.h"
#include "gamedata/settings/system_captions.h"
#include "platform/net/tcp_transport.h"
#include "tests/platform/net/link_wait.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/session/join_flow.h"
#include "runtime/session/master_start.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_link.h"

namespace velna::runtime::testing {

// The hooks set here capture `this`, so a peer must stay at the address where it was built; the
// fixture holds each one by unique_ptr for that reason.
SessionPeer::SessionPeer(bool master) : h(master) {
  RuntimeContext& c = *h.ctx;
  h.TraceStartParts();
  c.Run.GamePath = h.game.Path();
  c.Session.ResetNetPlayers();
  c.Session.NetListenHost = "127.0.0.1";
  // Port 0 lets the system choose a free port when the master listens; a joiner gets the real one
  // in AddJoiner.
  c.Session.NetPort = 0;
  c.Game.GameInfo.Title = "시험";
  c.Game.GameInfo.Version = 1234;
  FillEmptySysCaptions(c.Game.SystemCaptions);  // as loading the game leaves them
  for (size_t i = 0; i < c.Resources.KeyCodes.size(); ++i)
    c.Resources.KeyCodes[i] = DefaultKeyCode(static_cast<uint8_t>(i));
  c.Input.DIKey.Initialze(h.window.keys);
  c.Calls.RenderFrame = [](RuntimeContext&, bool) {};
  c.Calls.LoadGameResources = [this](RuntimeContext&) { h.trace.push_back("LoadGameResources"); };
  // Returns at once, so a box never blocks the test; what would have been shown is kept as one
  // string, such as "title|text".
  c.Interface.GameMessageBox = [this](RuntimeContext&, const std::string& title, const std::string& text, bool) {
    boxes.push_back(title + "|" + text);
    return true;
  };
  c.Interface.ShowMenuWindow = [this](RuntimeContext&, std::vector<std::string>& items, const std::string& title,
                                      uint8_t, bool, bool, bool) {
    menus.push_back(title);
    menu_items.push_back(items);
    return 0;
  };
  c.Interface.OpenGameMenu = [this](RuntimeContext&, int16_t, int16_t) { ++game_menus_opened; };
  // Runs at each pump of this runtime's window. A waiting modal menu takes one scripted answer,
  // and with the script empty it stays open.
  h.window.EachPump([this] {
    RuntimeContext& x = *h.ctx;
    if (x.Ui.ModalMenuActive && !x.Ui.MenuAnswered && !menu_answers.empty()) {
      const int16_t a = menu_answers.front();
      menu_answers.pop_front();
      // An answer of 0 sets both cancelled and selection 0; an answer of 2 selects 2 without
      // cancelling.
      x.Ui.MenuCancelled = a == 0;
      x.Ui.MenuSelected = a;
      x.Ui.MenuAnswered = true;
    }
    for (SessionPeer* o : others) PollSession(o->ctx());
  });
}

std::vector<std::string> SessionPeer::ChatLines() const {
  std::vector<std::string> out;
  for (const std::string& l : h.ctx->Chat.ChatLines)
    if (!l.empty()) out.push_back(l);
  return out;
}

bool SessionPeer::ChatHas(const std::string& kind_and_text) const {
  const auto lines = ChatLines();
  return std::find(lines.begin(), lines.end(), kind_and_text) != lines.end();
}

SessionFixture::SessionFixture() : master(std::make_unique<SessionPeer>(true)) {
  master->ctx().Game.PlayerRecords[0].Name = "";
  StartMaster(master->ctx());
  EXPECT_EQ(master->ctx().Session.NetRole, "1");
}

// Needs a running session, since Link is followed unchecked.
uint16_t MasterPort(SessionFixture& f) { return f.master->ctx().Session.Link->Transport.ListenPort(); }

// Wires the new peer both ways with the master and every earlier joiner, so whichever of them
// blocks, the rest are polled. It does not connect; Join does that.
SessionPeer& SessionFixture::AddJoiner() {
  joiners.push_back(std::make_unique<SessionPeer>(false));
  SessionPeer& j = *joiners.back();
  j.ctx().Session.NetPort = MasterPort(*this);
  j.others.push_back(master.get());
  for (auto& other : joiners) {
    // The new joiner is already in the list, and polling itself from its own pump would re-enter
    // its session.
    if (other.get() == &j) continue;
    j.others.push_back(other.get());
    other->others.push_back(&j);
  }
  master->others.push_back(&j);
  return j;
}

// The pointers hold only while those sessions last, so fetch them again after any poll.
std::vector<net::TcpTransport*> SessionFixture::Transports() {
  std::vector<net::TcpTransport*> out;
  if (master->ctx().Session.Link) out.push_back(&master->ctx().Session.Link->Transport);
  for (auto& j : joiners)
    if (j->ctx().Session.Link) out.push_back(&j->ctx().Session.Link->Transport);
  return out;
}

// Nothing more is going on once no link had anything ready for three rounds in a row, or,
// where `done` polls peers of its own (whose steps the runtimes' links may not see at once),
// for this long.
constexpr int kQuietRounds = 3;
constexpr std::chrono::milliseconds kQuietWithPeersOfItsOwn{1000};

// Returning does not mean `done` came true: patience or quiet can end the wait too, so callers
// check their condition afterwards. Without `done`, three empty waits in a row bring `quiet` to 3,
// and the next round polls once more and returns.
void SessionFixture::Settle(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + net::testing::kLinkPatience;
  auto last_ready = std::chrono::steady_clock::now();
  for (int quiet = 0;;) {
    PollSession(master->ctx());
    for (auto& j : joiners) PollSession(j->ctx());
    if (done && done()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return;
    if (!done && quiet >= kQuietRounds) return;
    if (done && now - last_ready >= kQuietWithPeersOfItsOwn) return;
    // A session may end in a poll, its transport with it: they are looked up each time.
    if (net::testing::WaitOnAny(Transports())) {
      // One ready link restarts the count, so only consecutive empty waits end the loop.
      quiet = 0;
      last_ready = std::chrono::steady_clock::now();
    } else {
      ++quiet;
    }
  }
}

bool SessionFixture::Join(SessionPeer& joiner) { return JoinMaster(joiner.ctx(), "127.0.0.1"); }

// Join reports the joiner's side; the master may need further polls before it marks both slots
// active, hence the Settle and the second look at the flags.
bool SessionFixture::JoinTwo() {
  if (!Join(AddJoiner()) || !Join(AddJoiner())) return false;
  const auto& active = master->ctx().Session.PeerActive;
  Settle([&] { return active[1] && active[2]; });
  return active[1] && active[2];
}

void WriteField(const std::filesystem::path& game) { WriteMap(game, kField, 100, 60, {}, "들판"); }

// Call once on a fresh runtime: the hero sheet is appended first and the tiles second, and the
// character is given surface 0, which is the hero sheet only if the list began empty.
void PlayOnField(SessionPeer& peer, int32_t x, int32_t y) {
  RuntimeContext& c = peer.ctx();
  c.Calls.EnterMap = &EnterMap;
  PlayerRecord& cls = c.Game.PlayerClasses[0];
  cls.ImageFile = "hero.bmp";
  cls.CrashX = 2;
  cls.CrashY = 6;
  cls.WidthArea = 4;
  cls.HeightArea = 2;
  c.Resources.CharImageNames = {"hero.bmp"};
  auto sheet = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs blank;
  blank.Width = 1024;
  blank.Height = 64;
  sheet->InitializeSurface(&c.DirectDraw, blank);
  c.Engine.CharImageSurfaces.push_back(std::move(sheet));
  // The map view as the game's resources set it up: 32-pixel tiles, a 640 x 480 field, and
  // the marks picture it reads from the program's folder.
  const std::vector<uint8_t> marks(88 * 16, 1);
  peer.h.game.Write("intrface.bmp", gfx::WriteBmp8(88, 16, marks, gfx::PaletteEntries{}));
  auto tiles = std::make_unique<clsDirectDraw>();
  blank.Width = blank.Height = 64;
  tiles->InitializeSurface(&c.DirectDraw, blank);
  c.Map.MapLayer = std::make_unique<clsLayer5>(c.Engine, c.Resources.ProgramFolder);
  c.Map.MapLayer->Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "타일", tiles.get());
  c.Map.MapLayer->ClipWidth(640);
  c.Map.MapLayer->ClipHeight(480);
  c.Engine.MapLayer = c.Map.MapLayer.get();
  // Moving the unique_ptr leaves the surface where it is, so the raw pointer already handed to the
  // map layer stays good.
  c.Engine.CharImageSurfaces.push_back(std::move(tiles));  // kept while the view lives
  clsCharacters& me = LocalPlayer(c);
  me.Initialize("", "", c.Map.MapLayer.get(), 0, 0, c.Engine.CharImageSurfaces[0].get(), true, cls.WidthArea,
                cls.HeightArea, cls.CrashX, cls.CrashY, c.Session.MyPlayerSlot);
  me.Visible(true);
  MoveMapAll(c, std::string(kField), x, y, true);
}

// A missing root gives an empty list. Sorting is needed because directory iteration has no fixed
// order, and two listings are to be comparable.
std::vector<std::string> FilesUnder(const std::filesystem::path& root, const std::vector<std::string>& skip) {
  std::vector<std::string> out;
  if (!std::filesystem::exists(root)) return out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string();
    // Matches the bare file name, so a skipped name is left out in every subfolder, not just at
    // the root.
    if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    out.push_back(e.path().lexically_relative(root).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace velna::runtime::testing
