// What the characters touch: each drawn character's step, the hostile NPCs' attack attempts,
// the contact events of NPCs and locations with their exact Me and Him texts, and the
// player's position events with a location's direction filter.
#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/screen/render_frame.h"
#include "runtime/world/character_contacts.h"
#include "runtime/world/main_loop.h"
#include "tests/runtime/world/world_fixture.h"

namespace velna::runtime {
namespace {

using testing::WorldFixture;

// An open map of 8 x 5 cells with no location on it. Characters are placed in fine columns and
// rows, two to a cell, so fine column 6 is cell 3.
const std::vector<std::string> kOpen = {"........", "........", "........", "........", "........"};

// The texts of one fired event: its name and what its Me and Him arguments held.
struct ContactEvent {
  std::string event, me, him;
  bool operator==(const ContactEvent&) const = default;
};

// Keeps the order in which the events fired, so comparing whole lists also checks order and count.
std::vector<ContactEvent> Events(const WorldFixture& f) {
  std::vector<ContactEvent> out;
  for (const auto& e : f.events) out.push_back({e.event, e.me, e.him});
  return out;
}

// GoogleTest finds this by argument lookup and uses it to print the texts when a comparison fails.
void PrintTo(const ContactEvent& e, std::ostream* os) { *os << e.event << " me=\"" << e.me << "\" him=\"" << e.him << '"'; }

TEST(CheckCharacterContacts, AnInvisibleDrawnNpcIsNeitherMovedNorChecked) {
  WorldFixture f;
  f.Map(kOpen);
  f.Add(0, 2, 2);
  // An NPC's record number is its character slot less 8, so this record answers for character 12.
  // No character 12 is added: the record alone is enough for the event.
  f.Npc(4).CrashEvent = "bump";
  for (const int32_t slot : {9, 10}) {
    f.Npc(slot - 8);
    clsCharacters& npc = f.Add(slot, 10, slot == 9 ? 6 : 10);
    npc.MoveType(6);  // turns to face the player when it moves
    npc.Direction(1);
    // The contact kinds used here are 1 for the player, 2 for a location and 3 for another
    // character, whose slot is set on the next line.
    npc.Crashed(3);
    npc.SetCurrentCrashChar({12});
  }
  clsCharacters& hidden = *f.Ctx().Engine.Characters[10];
  hidden.Visible(false);
  f.Drawn({0, 9, 10});
  EXPECT_TRUE(CheckCharacterContacts(f.Ctx()));
  EXPECT_NE(f.Ctx().Engine.Characters[9]->Direction(), 1) << "the visible one turned";
  EXPECT_EQ(hidden.Direction(), 1);
  // Me is the character that was touched and Him the one that touched it. One entry also shows
  // that the hidden NPC's identical contact fired nothing.
  EXPECT_EQ(Events(f), (std::vector<ContactEvent>{{"bump", "12", "9"}}));
  EXPECT_EQ(f.Ctx().Engine.Characters[9]->Crashed(), 0);
  EXPECT_EQ(hidden.Crashed(), 3) << "its contact waits until it is visible";
}

// Each case runs eight checks and notes the frames that made an attempt. An NPC with a skip rate
// of 0 is free in every frame and attempts in 2, 4, 6 and 8; with a rate of 1 it is free in every
// second frame, and every second one of those leaves 4 and 8.
TEST(CheckCharacterContacts, HostileNpcsAttemptEverySecondFreeFrameInBattleModeOnly) {
  struct Case {
    const char* name;
    bool hostile, battle;
    uint8_t skip_rate;
    bool died;
    int16_t pause;
    std::vector<int> attempts;  // frames of the 8 in which DecideNPCAttack ran
  };
  // The last four rows each change one condition of the first row, and each change alone is enough
  // to stop the attempts.
  const Case cases[] = {
      {"free every frame", true, true, 0, false, 0, {2, 4, 6, 8}},
      {"free every second frame", true, true, 1, false, 0, {4, 8}},
      {"outside battle mode", true, false, 0, false, 0, {}},
      {"not hostile", false, true, 0, false, 0, {}},
      {"dead", true, true, 0, true, 0, {}},
      {"pausing", true, true, 0, false, -1, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WorldFixture f;
    f.Map(kOpen);
    f.Add(0, 2, 2);
    f.Npc(0);
    f.Npc(3).Hostile = k.hostile;
    clsCharacters& npc = f.Add(11, 10, 6);
    npc.SkipRate(k.skip_rate);
    npc.Died(k.died);
    npc.LeftPausePhase(k.pause);
    f.Ctx().Game.BattleMode = k.battle;
    f.Drawn({0, 11});
    std::vector<int> attempts;
    for (int frame = 1; frame <= 8; ++frame) {
      // Cleared before every check, so a recorded call belongs to the current frame.
      f.calls.clear();
      ASSERT_TRUE(CheckCharacterContacts(f.Ctx()));
      for (const std::string& c : f.calls) {
        // Character 11 is NPC 3, and the call names the NPC's number, not its slot.
        EXPECT_EQ(c, "DecideNPCAttack 3");
        attempts.push_back(frame);
      }
    }
    EXPECT_EQ(attempts, k.attempts);
  }
}

TEST(CheckCharacterContacts, AnActiveContactWaitsWhileAScriptedMovementRuns) {
  WorldFixture f;
  f.Map(kOpen);
  clsCharacters& player = f.Add(0, 2, 2);
  f.Npc(1).ActiveCrashEvent = "greet";
  clsCharacters& npc = f.Add(9, 4, 2);
  npc.Field1(true);
  npc.WalkStep(3);  // into the player
  ASSERT_EQ(npc.Crashed(), 1);
  // Both sides hold the contact, so it could fire once from the NPC and once more from the player.
  player.SetCurrentCrashChar({9});  // the player's side of the same contact
  f.Drawn({9});
  // While this flag is set the check still completes, but it neither fires the event nor clears
  // either side. The next check after the flag falls can therefore deliver the contact.
  f.Ctx().Run.InTriggerLoop = true;
  EXPECT_TRUE(CheckCharacterContacts(f.Ctx()));
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(npc.Crashed(), 1);
  EXPECT_EQ(player.CrashedChar(), 9);
  f.Ctx().Run.InTriggerLoop = false;
  EXPECT_TRUE(CheckCharacterContacts(f.Ctx()));
  // The player is given as an empty text, not as "0".
  EXPECT_EQ(Events(f), (std::vector<ContactEvent>{{"greet", "9", ""}}));
  EXPECT_EQ(npc.Crashed(), 0);
  EXPECT_EQ(player.CrashedChar(), -1) << "the player's side does not fire too";
}

TEST(CheckCharacterContacts, ContactEventsNameTheirCharactersAsDecimalText) {
  struct Case {
    const char* name;
    int walker;       // slot of the NPC that walks east into something
    ContactEvent expected;
  };
  // A location has no slot to name, so Me is empty and Him is the walker. For two characters both
  // slots are given.
  const Case cases[] = {
      {"onto a location", 9, {"trap", "", "9"}},
      {"into an NPC that has a contact event", 10, {"ouch", "12", "10"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WorldFixture f;
    // A digit in the map is a location's tag and counts from 1, so '1' names location 0, the first
    // one added.
    f.Map({"........", "...1....", "........", "........"});
    f.Location("", "trap");
    f.Add(0, 0, 12);
    f.Npc(1);
    f.Npc(2);
    f.Npc(4).CrashEvent = "ouch";
    clsCharacters& on_way = f.Add(9, 4, 2);      // to fine column 6: the location's cell
    clsCharacters& at_npc = f.Add(10, 8, 6);     // to fine column 10: character 12
    f.Add(12, 10, 6).HaveCrash(true);
    // Only the chosen walker moves. The other one stays short of its obstacle and adds no event,
    // although both are in the drawn list.
    clsCharacters& walker = k.walker == 9 ? on_way : at_npc;
    walker.SelfCrash(true);
    // Stops at the first contact; the assertion below catches a walker that met nothing in two
    // steps.
    for (int i = 0; i < 2 && walker.Crashed() == 0; ++i) walker.WalkStep(4);
    ASSERT_NE(walker.Crashed(), 0);
    f.Drawn({0, 9, 10, 12});
    EXPECT_TRUE(CheckCharacterContacts(f.Ctx()));
    EXPECT_EQ(Events(f), std::vector<ContactEvent>{k.expected});
    EXPECT_EQ(walker.Crashed(), 0);
  }
}

// Character 9 comes first in the list and its contact with character 10 runs "warp", whose handler
// changes the map name. The check must then return false and leave character 10 alone: it would
// otherwise turn, lose its contact and fire "never".
TEST(CheckCharacterContacts, AnEventThatEntersAnotherMapEndsTheCheck) {
  WorldFixture f;
  f.Map(kOpen);
  f.Add(0, 2, 2);
  f.Npc(1);
  f.Npc(2).CrashEvent = "warp";
  f.Npc(3).CrashEvent = "never";
  clsCharacters& first = f.Add(9, 6, 6);
  first.Crashed(3);
  first.SetCurrentCrashChar({10});
  clsCharacters& second = f.Add(10, 10, 6);
  second.MoveType(6);
  second.Direction(1);
  second.Crashed(3);
  second.SetCurrentCrashChar({11});
  // Stands in for a script that enters another map; the changed CurrentMapName is what marks the
  // move.
  f.on_event = [](RuntimeContext& c, const std::string&) {
    c.Map.CurrentMapName = "cave.map";
    return true;
  };
  f.Drawn({9, 10});
  EXPECT_FALSE(CheckCharacterContacts(f.Ctx()));
  EXPECT_EQ(Events(f), (std::vector<ContactEvent>{{"warp", "10", "9"}}));
  EXPECT_EQ(second.Direction(), 1) << "the rest of the list belongs to the map that was left";
  EXPECT_EQ(second.Crashed(), 3);
}

TEST(CheckCharacterContacts, TheMainLoopSkipsThePositionEventsAfterAMapChange) {
  WorldFixture f;
  f.Map(kOpen);
  f.Add(0, 2, 2);
  f.Npc(1);
  f.Npc(2).CrashEvent = "warp";
  clsCharacters& npc = f.Add(9, 6, 6);
  npc.Crashed(3);
  npc.SetCurrentCrashChar({10});
  f.on_event = [](RuntimeContext& c, const std::string&) {
    c.Map.CurrentMapName = "cave.map";
    return true;
  };
  RuntimeContext& ctx = f.Ctx();
  f.h.MakeBackBuffer();
  // The loop starts with nothing drawn; the first frame's drawing lists the player and the NPC.
  int frames = 0;
  std::vector<int> position_checks;
  // The count goes up in RenderFrame, so a check made before the current frame is drawn belongs to
  // frame frames + 1.
  ctx.Calls.CheckPositionEvents = [&](RuntimeContext&) { position_checks.push_back(frames + 1); };
  ctx.Calls.RenderFrame = [&](RuntimeContext& c, bool skip) {
    RenderFrame(c, skip);
    // Set after the real drawing, which would otherwise decide the list. The next frame's contact
    // check then finds the NPC in it.
    c.Map.BltedCharacters = {0, 9};
    if (++frames == 2) c.Run.QuitRequested = true;
  };
  MainLoop(ctx);
  EXPECT_EQ(Events(f), (std::vector<ContactEvent>{{"warp", "10", "9"}}));
  EXPECT_FALSE(ctx.Loop.ContactsCompleted);
  EXPECT_EQ(position_checks, std::vector<int>{}) << "not in the frame whose contacts changed the map";
}

// Four kinds of dangling reference share one check: drawn slots without a character (40 and -3), a
// contact with a character that has no record, a tag beyond the last location, and an NPC without
// a record of its own. Each must be passed over without ending the check or firing an event.
TEST(CheckCharacterContacts, SlotsThatNameNothingAreSkipped) {
  WorldFixture f;
  f.Map({"........", "...5....", "........", "........"});
  f.Location("", "only");  // tag 5 names location 4, which does not exist
  f.Add(0, 0, 12);
  f.Npc(0);
  f.Npc(1);
  clsCharacters& ghost_contact = f.Add(8, 10, 8);
  ghost_contact.Crashed(3);
  ghost_contact.SetCurrentCrashChar({30});  // NPC 22: no record
  clsCharacters& on_bad_tag = f.Add(9, 4, 2);
  on_bad_tag.SelfCrash(true);
  on_bad_tag.WalkStep(4);
  // Confirms that the step did register a location contact, so the empty event list below comes
  // from the unknown tag.
  ASSERT_EQ(on_bad_tag.Crashed(), 2);
  clsCharacters& no_record = f.Add(14, 10, 2);  // NPC 6: no record
  no_record.Crashed(1);
  f.Drawn({40, -3, 0, 8, 9, 14});
  EXPECT_TRUE(CheckCharacterContacts(f.Ctx()));
  EXPECT_TRUE(f.events.empty());
}

// ------------------------------------------------------------------- position events

TEST(CheckPositionEvents, ALocationLetsThePlayerPassInTheFacingsItNames) {
  // One step onto a location. The directions text lists the facings in which the player passes
  // without the event; walk 3 is west and 4 is east.
  struct Case {
    const char* name;
    const char* directions;
    int32_t start_x;
    uint8_t walk;
    uint8_t turn_after;  // 0: none
    bool fires;
  };
  // An empty text exempts no facing, and the letters are case-sensitive. In the last row the
  // player steps on facing east, which "W" would not exempt, but turns west before the check: the
  // facing at the time of the check decides.
  const Case cases[] = {
      {"\"W\" walking east", "W", 6, 4, 0, true},
      {"\"W\" walking west", "W", 10, 3, 0, false},
      {"\"\" walking west", "", 10, 3, 0, true},
      {"\"E\" walking east", "E", 6, 4, 0, false},
      {"\"SN\" walking east", "SN", 6, 4, 0, true},
      {"\"w\" is not \"W\"", "w", 10, 3, 0, true},
      {"\"W\" stepped on eastwards, then turned west", "W", 6, 4, 3, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WorldFixture f;
    f.Map({"........", "....1...", "........"});
    f.Location(k.directions, "cross");
    clsCharacters& player = f.Add(0, k.start_x, 2);
    ASSERT_EQ(player.WalkStep(k.walk), 0);
    if (k.turn_after) player.Direction(k.turn_after);
    CheckPositionEvents(f.Ctx());
    const std::vector<ContactEvent> expected =
        k.fires ? std::vector<ContactEvent>{{"cross", "", ""}} : std::vector<ContactEvent>{};
    EXPECT_EQ(Events(f), expected);
    if (k.fires) {
      // Firing uses up the contact, so the same step does not fire again at the next check.
      EXPECT_EQ(player.CrashedTileTag(), -1);
    }
  }
}

TEST(CheckPositionEvents, AnNpcOrLocationWithoutAnEventLeavesThePlayersContactAlone) {
  WorldFixture f;
  f.Map({"........", "...1....", "........", "........"});
  f.Location("", "");
  clsCharacters& player = f.Add(0, 4, 2);
  ASSERT_EQ(player.WalkStep(4), 0);
  // 0 is a real contact here, with the first location; -1 would mean none. The check must leave it
  // at 0 because the location has no event to run.
  ASSERT_EQ(player.CrashedTileTag(), 0);
  CheckPositionEvents(f.Ctx());
  EXPECT_EQ(player.CrashedTileTag(), 0);

  f.Npc(1);
  f.Npc(4).CrashEvent = "hello";
  f.Add(9, 8, 6);
  f.Add(12, 9, 8);
  player.X(6);
  player.Y(6);
  player.RemarkMyPos();
  player.ResetMyPos();
  // The contact is with NPC 1, whose record exists but names no event, so the check keeps it just
  // as it kept the location's.
  player.WalkStep(4);  // into character 9, whose NPC has no event
  ASSERT_EQ(player.CrashedChar(), 9);
  CheckPositionEvents(f.Ctx());
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(player.CrashedChar(), 9);

  // The way round character 9: down out of its row, then east until character 12 is in the way.
  player.WalkStep(1);
  player.WalkStep(1);
  player.WalkStep(4);
  player.WalkStep(4);  // into character 12, whose NPC has one
  ASSERT_EQ(player.CrashedChar(), 12);
  CheckPositionEvents(f.Ctx());
  // Me is the touched NPC's slot; the player who walked into it is again an empty text. This time
  // the contact is cleared, because an event ran.
  EXPECT_EQ(Events(f), (std::vector<ContactEvent>{{"hello", "12", ""}}));
  EXPECT_EQ(player.CrashedChar(), -1);
}

}  // namespace
}  // namespace velna::runtime
