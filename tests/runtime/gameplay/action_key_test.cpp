// The examine key on a drawn map: the NPC in front with and without attention, the location
// in front, and what is examined without effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/gameplay/action_key.h"
#include "tests/runtime/world/world_fixture.h"

namespace velna::runtime {
namespace {

using testing::WorldFixture;

// Row 4 (fine rows 8 and 9) holds a wall on the left and location 1's cells on the right;
// locations never block, so only its wall cell at x 2 and 3 is examined.
const std::vector<std::string> kField = {
    "................",
    "................",
    "................",
    "................",
    "######....111111",
    "................",
};

struct Examine : WorldFixture {
  Examine() {
    Map(kField);
    Ctx().Map.MapLayer->SetTileTag(1, 4, 1);
    Location("", "").SurveyEvent = "look";
  }
  // The player at (x, 6), just above row 4, facing south.
  clsCharacters& PlayerAt(int32_t x) {
    clsCharacters& p = Add(0, x, 6);
    p.Direction(1);
    return p;
  }
  // NPC 3 (character 11) just below the player at x 14, facing east.
  clsCharacters& NpcBelow(const std::string& event, uint8_t attention) {
    NPCRecord& r = Npc(3);
    r.SurveyEvent = event;
    r.AutoAttention = attention;
    clsCharacters& c = Add(11, 14, 8);
    c.Direction(4);
    return c;
  }
};

TEST(ActionKey, AnAttentiveNpcFacesThePlayerDuringItsEventOnly) {
  Examine f;
  f.PlayerAt(14);
  clsCharacters& npc = f.NpcBelow("talk", 1);
  uint8_t during = 0;
  f.on_event = [&](RuntimeContext&, const std::string&) {
    during = npc.Direction();
    return true;
  };
  ActionKey(f.Ctx());
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.events[0].event, "talk");
  EXPECT_EQ(f.events[0].me, "11");
  EXPECT_EQ(f.events[0].him, "");
  EXPECT_TRUE(f.events[0].params.empty());
  EXPECT_EQ(during, 2) << "north, to the player";
  EXPECT_EQ(npc.Direction(), 4) << "its own direction again";
}

TEST(ActionKey, AnInattentiveNpcKeepsWhatItsEventGivesIt) {
  Examine f;
  f.PlayerAt(14);
  clsCharacters& npc = f.NpcBelow("talk", 0);
  f.on_event = [&](RuntimeContext&, const std::string&) {
    EXPECT_EQ(npc.Direction(), 4);
    npc.Direction(3);
    return true;
  };
  ActionKey(f.Ctx());
  EXPECT_EQ(f.events.size(), 1u);
  EXPECT_EQ(npc.Direction(), 3);
}

TEST(ActionKey, AnEventThatChangesTheMapLeavesTheNewCharactersAlone) {
  {
    Examine f;
    f.PlayerAt(14);
    clsCharacters& npc = f.NpcBelow("talk", 1);
    f.on_event = [&](RuntimeContext& ctx, const std::string&) {
      ++ctx.Entry.EntryCount;  // entered a map (the same one counts)
      npc.Direction(3);
      return true;
    };
    ActionKey(f.Ctx());
    EXPECT_EQ(npc.Direction(), 3);
  }
  {
    // The event takes the NPC away altogether: nothing is left to turn back.
    Examine f;
    f.PlayerAt(14);
    f.NpcBelow("talk", 1);
    f.on_event = [&](RuntimeContext& ctx, const std::string&) {
      ctx.Engine.Characters[11].reset();
      ctx.Map.NPCs.clear();
      ctx.Map.NPCCount = 0;
      return true;
    };
    ActionKey(f.Ctx());
    EXPECT_EQ(f.events.size(), 1u);
  }
}

TEST(ActionKey, ABlockingLocationInFrontRunsItsExamineEvent) {
  Examine f;
  f.PlayerAt(2);
  ActionKey(f.Ctx());
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.events[0].event, "look");
  EXPECT_EQ(f.events[0].me, "");
}

TEST(ActionKey, NothingToExamineRunsNothing) {
  struct Case {
    const char* name;
    int32_t x;
  };
  for (const Case c : {Case{"free cell", 16}, Case{"wall", 8}, Case{"location that lets the player pass", 24}}) {
    Examine f;
    f.PlayerAt(c.x);
    ActionKey(f.Ctx());
    EXPECT_TRUE(f.events.empty()) << c.name;
  }
  {
    Examine f;
    f.PlayerAt(14);
    f.NpcBelow("", 1);
    ActionKey(f.Ctx());
    EXPECT_TRUE(f.events.empty()) << "an NPC without an examine event";
  }
  {
    Examine f;
    f.PlayerAt(2);
    f.Ctx().Engine.Locations[0].SurveyEvent.clear();
    ActionKey(f.Ctx());
    EXPECT_TRUE(f.events.empty()) << "a location without one";
  }
  {
    Examine f;
    f.PlayerAt(14);
    f.Add(1, 14, 8);  // another player's character
    ActionKey(f.Ctx());
    EXPECT_TRUE(f.events.empty()) << "a character below 8";
  }
}

}  // namespace
}  // namespace velna::runtime
