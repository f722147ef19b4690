// A master and two joiners on one map, in one process on loopback: every runtime holds a
// character for each player, each player's walk moves its own character everywhere, each
// camera follows its own player, and a player who leaves or is kicked goes everywhere.
#include <gtest/gtest.h>

#include <memory>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/layer5/map_file_stream.h"
#include "gamedata/map/map_object_part.h"
#include "platform/gfx/bmp.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/session/net_session.h"
#include "runtime/session/session_flows.h"
#include "runtime/session/session_link.h"
#include "runtime/world/map_change.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/player_actions.h"
#include "runtime/world/world_lookups.h"
#include "tests/runtime/session/session_fixture.h"
#include "tests/runtime/startup/game_fixture.h"

namespace velna::runtime::testing {
namespace {

namespace stdfs = std::filesystem;

const clsCharacters* Shown(SessionPeer& peer, int32_t slot) {
  const clsCharacters* c = CharacterInSlot(peer.ctx(), slot);
  return c && c->Visible() ? c : nullptr;
}

// Every runtime shows the player's character where the player's own runtime has it.
bool SameEverywhere(const std::vector<SessionPeer*>& peers, int32_t slot, const std::string& where) {
  const clsCharacters* own = nullptr;
  for (SessionPeer* p : peers)
    if (p->ctx().Session.MyPlayerSlot == slot) own = Shown(*p, slot);
  if (!own) return false;
  for (SessionPeer* p : peers) {
    SCOPED_TRACE(where + ", runtime of player " + std::to_string(p->ctx().Session.MyPlayerSlot));
    const clsCharacters* c = Shown(*p, slot);
    if (!c || c->X() != own->X() || c->Y() != own->Y()) return false;
  }
  return true;
}

void Walk(SessionPeer& peer, uint8_t direction) {
  PlayerActionRecord walk;
  walk.Action = kWalkAction;
  walk.Queued = -1;
  walk.P = {static_cast<int16_t>(direction), 1, 0, 0, 0, 0, 0};
  // As the player input's last step queues it.
  SetPlayerInfo(peer.ctx(), peer.ctx().Session.MyPlayerSlot, walk);
}

struct Camera {
  int32_t x, y;
  bool operator==(const Camera&) const = default;
};
Camera CameraOf(SessionPeer& peer) {
  const clsLayer5& view = *peer.ctx().Map.MapLayer;
  return {view.GetPrintX(), view.GetPrintY()};
}
// Where the camera would be when centred on the character of `slot`.
Camera CentredOn(SessionPeer& peer, int32_t slot) {
  const Camera keep = CameraOf(peer);
  CharacterInSlot(peer.ctx(), slot)->SetFocus();
  const Camera c = CameraOf(peer);
  CharacterInSlot(peer.ctx(), peer.ctx().Session.MyPlayerSlot)->SetFocus();
  EXPECT_EQ(CameraOf(peer), keep);
  return c;
}

TEST(SessionPlay, PlayersSeeEachOtherWalkAndLeave) {
  SessionFixture f;
  WriteField(f.master->h.game.Path());
  ASSERT_TRUE(f.JoinTwo());
  SessionPeer& a = *f.joiners[0];
  SessionPeer& b = *f.joiners[1];
  SessionPeer& m = *f.master;
  RuntimeContext& mc = m.ctx();
  const std::string joined = "3" + mc.Game.SystemCaptions[111];
  f.Settle([&] { return mc.Session.PeerActive[2] && b.ChatHas(joined) && a.ChatHas(joined); });
  ASSERT_EQ(a.ctx().Session.MyPlayerSlot, 1);
  ASSERT_EQ(b.ctx().Session.MyPlayerSlot, 2);
  const std::vector<SessionPeer*> all = {&m, &a, &b};

  // Each enters the field at its own place; each then holds all three players there.
  PlayOnField(m, 40, 40);
  f.Settle();
  PlayOnField(a, 200, 120);
  f.Settle();
  PlayOnField(b, 360, 200);
  auto placed = [&] { return SameEverywhere(all, 0, "") && SameEverywhere(all, 1, "") && SameEverywhere(all, 2, ""); };
  f.Settle(placed);
  ASSERT_TRUE(placed());
  EXPECT_EQ(Shown(m, 1)->X(), 200);
  EXPECT_EQ(Shown(b, 0)->Y(), 40);
  for (SessionPeer* p : all) {
    EXPECT_EQ(p->ctx().Map.FocusedCharacter, p->ctx().Session.MyPlayerSlot) << "each camera follows its own player";
    EXPECT_FALSE(Shown(*p, 3)) << "no character for a slot without a player";
  }

  // Each player walks: its character moves on all three runtimes, the others stay.
  struct Step {
    SessionPeer* who;
    uint8_t direction;
  };
  for (const Step& s : {Step{&a, 4}, Step{&b, 1}, Step{&m, 2}, Step{&a, 4}}) {
    const int32_t slot = s.who->ctx().Session.MyPlayerSlot;
    SCOPED_TRACE("player " + std::to_string(slot) + " walks");
    const int32_t x = Shown(m, slot)->X(), y = Shown(m, slot)->Y();
    const std::array<int32_t, 3> before = {Shown(m, 0)->X(), Shown(m, 1)->X(), Shown(m, 2)->X()};
    Walk(*s.who, s.direction);
    f.Settle([&] {
      for (SessionPeer* p : all)
        if (p->ctx().Session.PlayerActions[static_cast<size_t>(slot)].Action != kWalkAction) return false;
      return true;
    });
    for (SessionPeer* p : all) ApplyRemoteCommands(p->ctx());
    EXPECT_TRUE(SameEverywhere(all, slot, "after the walk"));
    EXPECT_NE(std::make_pair(Shown(m, slot)->X(), Shown(m, slot)->Y()), std::make_pair(x, y)) << "it moved";
    for (int32_t other = 0; other < 3; ++other) {
      if (other == slot) continue;
      EXPECT_EQ(Shown(m, other)->X(), before[static_cast<size_t>(other)]) << "player " << other << " stays";
    }
  }
  EXPECT_GT(Shown(b, 1)->X(), 200) << "two steps east";

  // Each camera is on its own player, wherever the others walked.
  for (SessionPeer* p : all) {
    const int32_t me = p->ctx().Session.MyPlayerSlot;
    SCOPED_TRACE("camera of player " + std::to_string(me));
    EXPECT_EQ(CameraOf(*p), CentredOn(*p, me));
    EXPECT_NE(CameraOf(*p), CentredOn(*p, (me + 1) % 3));
  }

  // Player 2 leaves: its character goes on the others.
  CloseSessionLink(b.ctx());
  f.Settle([&] { return !Shown(m, 2) && !Shown(a, 2); });
  EXPECT_FALSE(Shown(m, 2));
  EXPECT_FALSE(Shown(a, 2));
  EXPECT_TRUE(Shown(a, 0) && Shown(a, 1) && Shown(m, 1));

  // The master kicks player 1: gone on the master; the kicked runtime keeps only itself.
  m.menu_answers = {2, 4};
  ShowUserMenu(mc);
  f.Settle([&] { return !Shown(m, 1) && a.ctx().Session.NetRole.empty(); });
  EXPECT_FALSE(Shown(m, 1));
  EXPECT_TRUE(Shown(m, 0));
  EXPECT_TRUE(Shown(a, 1)) << "its own player stays";
  EXPECT_FALSE(Shown(a, 0));
}

}  // namespace
}  // namespace velna::runtime::testing
