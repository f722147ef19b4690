// The players' queued actions as the start of the next frame carries them out.
#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/startup/key_bindings.h"
#include "runtime/world/player_actions.h"
#include "tests/runtime/world/world_fixture.h"

namespace velna::runtime {
namespace {

using testing::WorldFixture;
using Calls = std::vector<std::string>;

// Puts player 0 at (8, 8) facing 1 on an open map, queues a record and lets ApplyRemoteCommands
// carry it out, so that a test can compare place, facing, logged calls and the cleared record.
// Hooks, held keys and the queued record have to be set before that call. The last test instead
// checks who has the game authority and which slots SetPlayerInfo accepts.
struct ActionFixture : WorldFixture {
  ActionFixture() {
    Map({"........", "........", "........", "........", "........", "........", "........", "........"});
    Add(0, 8, 8).Direction(1);
  }
  // Stores the record in the slot's table entry and in MyAction, because the walk test expects
  // both to be cleared. Queued is -1 while an action waits and 0 once it is done.
  void Queue(uint8_t action, std::array<int16_t, 7> p, uint8_t slot = 0) {
    PlayerActionRecord r;
    r.Action = action;
    r.Queued = -1;
    r.P = p;
    SetPlayerInfo(Ctx(), slot, r);
    Ctx().Session.MyAction = r;
  }
  clsCharacters& Me() { return *Ctx().Engine.Characters[0]; }
};

TEST(ApplyRemoteCommands, AWalkAsksTheMoveHookThenStepsAndIsDone) {
  struct Case {
    const char* name;
    int16_t direction, steps;
    bool hook_agrees, hold_facing;
    int32_t x, y;
    uint8_t facing;
  };
  // Direction 4 for 3 steps takes x from 8 to 11. Direction 6 takes one off both coordinates and
  // leaves the facing at 2. With the hold key, two steps of direction 3 give x 6 while the facing
  // stays 1.
  const Case cases[] = {
      {"three steps east", 4, 3, true, false, 11, 8, 4},
      {"one step north-west", 6, 1, true, false, 7, 7, 2},
      {"keeping the facing", 3, 2, true, true, 6, 8, 1},
      {"the move hook says no", 4, 3, false, false, 8, 8, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ActionFixture f;
    f.Ctx().Game.HookEventIndexes[0] = 2;
    f.on_event = [&](RuntimeContext&, const std::string&) { return k.hook_agrees; };
    f.Hold(binding::kHoldFacing, k.hold_facing);
    f.Queue(kWalkAction, {k.direction, k.steps, 0, 0, 0, 0, 0});
    ApplyRemoteCommands(f.Ctx());
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].event, "2");
    EXPECT_EQ(f.events[0].params[0], std::to_string(k.direction));
    EXPECT_EQ(f.Me().X(), k.x);
    EXPECT_EQ(f.Me().Y(), k.y);
    EXPECT_EQ(f.Me().Direction(), k.facing);
    // These checks run for the refused walk too: an action the hook turns down is used up, not
    // kept for another frame.
    const PlayerActionRecord& done = f.Ctx().Session.PlayerActions[0];
    EXPECT_EQ(done.Action, kNoAction);
    EXPECT_EQ(done.Queued, 0);
    EXPECT_EQ(f.Ctx().Session.MyAction.Action, kNoAction);
    EXPECT_EQ(f.Ctx().Session.MyAction.Queued, 0);
  }
}

TEST(ApplyRemoteCommands, AShotIsLaunchedFromThePlayersIndex) {
  // The seventh value decides harmlessness: 0 is logged as live, -1 as die. The player's index
  // goes in after the skill number, so 1, 5, 2 becomes 1 0 5 2.
  for (const int16_t harmless : {int16_t{0}, int16_t{-1}}) {
    ActionFixture f;
    f.Queue(kFireAction, {1, 5, 2, 3, 6, 2, harmless});
    ApplyRemoteCommands(f.Ctx());
    EXPECT_EQ(f.calls, Calls{std::string("ShootSkill 1 0 5 2 3 6 2 255 ") + (harmless ? "die" : "live") + " -1"});
    EXPECT_TRUE(f.Me().ReadyToShot());
    EXPECT_EQ(f.Ctx().Session.PlayerActions[0].Action, kNoAction);
  }
}

TEST(ApplyRemoteCommands, ATurnSetsTheFacing) {
  ActionFixture f;
  f.Queue(kTurnAction, {3, 1, 0, 0, 0, 0, 0});
  ApplyRemoteCommands(f.Ctx());
  EXPECT_EQ(f.Me().Direction(), 3);
  EXPECT_EQ(f.Me().X(), 8);
  EXPECT_TRUE(f.events.empty()) << "no move hook for a turn";
}

TEST(ApplyRemoteCommands, OnlyPlayersWithAnActionSlotAct) {
  ActionFixture f;
  SessionState& s = f.Ctx().Session;
  s.NetPlayers[0].Slot = kFreeNetSlot;
  // Index and slot differ here, so the logged call shows which of the two the cast uses.
  s.NetPlayers[2].Slot = 5;
  f.Add(2, 2, 2);
  f.Queue(kFireAction, {1, 1, 0, 0, 0, 1, 0}, 0);
  f.Queue(kFireAction, {4, 1, 0, 0, 0, 1, 0}, 5);
  ApplyRemoteCommands(f.Ctx());
  EXPECT_EQ(f.calls, Calls{"ShootSkill 4 2 1 0 0 0 1 255 live -1"}) << "cast by player index 2";
  EXPECT_EQ(s.PlayerActions[0].Queued, -1) << "an entry without a slot keeps its action";
  EXPECT_EQ(s.PlayerActions[5].Queued, 0);
}

TEST(PlayerActions, AuthorityAndTheActionTable) {
  struct Case {
    const char* role;
    bool connected;
    bool authority;
  };
  const Case cases[] = {{"", false, true}, {"1", true, true}, {"192.168.0.2", false, false}};
  for (const Case& k : cases) {
    WorldFixture f;
    f.Ctx().Session.NetRole = k.role;
    f.Ctx().Session.NetConnected = k.connected;
    EXPECT_EQ(IsGameAuthority(f.Ctx()), k.authority) << k.role;
  }
  WorldFixture f;
  PlayerActionRecord r;
  r.Action = kTurnAction;
  SetPlayerInfo(f.Ctx(), 7, r);
  SetPlayerInfo(f.Ctx(), 8, r);  // no such slot: ignored
  EXPECT_EQ(f.Ctx().Session.PlayerActions[7].Action, kTurnAction);
}

}  // namespace
}  // namespace velna::runtime
