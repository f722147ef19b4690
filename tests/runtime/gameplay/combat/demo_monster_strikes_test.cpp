// The demo's monsters fight back, headless on the fake clock: a trained player walks the
// road to the field (and on to the cave), is set down beside the first monster there and
// does nothing; the monster's strikes cost vital by the damage rule within a few seconds, a
// pause of its own between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/core/small_services.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_fight.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

namespace fight_counters = demo::fight_counters;

// The first NPC of the map: the field's blue slime, the cave's first bat.
constexpr size_t kFirstMonster = 8;
constexpr int kMonsterArriveFrame = 5;
// A few seconds of 45 ms frames.
constexpr int kStrikeFrames = 70;
// A monster strikes about once a second: never twice in half of one.
constexpr int kLeastStrikeGapMs = 500;

struct MonsterRoad {
  const char* name;
  std::vector<const char*> roads;  // the road events taken from the town, in order
  const char* map;
  const char* monster;
};

void PrintTo(const MonsterRoad& r, std::ostream* os) { *os << r.name; }

// Sets the player's body box down touching the monster's, on the first side where it fits.
bool SetBesideMonster(clsCharacters& me, const clsCharacters& foe) {
  const int32_t fx = foe.X(), fy = foe.Y();
  const std::pair<int32_t, int32_t> sides[] = {{fx + foe.WidthArea(), fy},
                                               {fx - me.WidthArea(), fy},
                                               {fx, fy + foe.HeightArea()},
                                               {fx, fy - me.HeightArea()}};
  for (auto [x, y] : sides) {
    if (!me.CheckThere(x, y, true)) continue;
    me.X(x);
    me.Y(y);
    me.ResetMyPos();
    return true;
  }
  return false;
}

class DemoMonsterStrikes : public ::testing::TestWithParam<MonsterRoad> {};

TEST_P(DemoMonsterStrikes, AMonsterBesideThePlayerLowersItsVital) {
  const MonsterRoad& road = GetParam();
  testing::DemoHarness h(3);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  int frames = 0, set_at = -1, struck_at = -1, struck_again_at = -1;
  int32_t vital_before = 0, vital_after = 0;
  bool battle = false;
  std::string hit_taken;
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    ++frames;
    if (frames == kMonsterArriveFrame) {
      // Told the instructor it is ready: the field and the cave are at war.
      testing::Put(x, x.Game.GlobalCounters[fight_counters::kFightBegun], "1");
      for (const char* r : road.roads) x.Calls.RunEvent(x, r, RunEventArgs{});
      battle = x.Game.BattleMode;
      clsCharacters* foe = x.Engine.Characters.size() > kFirstMonster ? x.Engine.Characters[kFirstMonster].get() : nullptr;
      if (!foe || !SetBesideMonster(*x.Engine.Characters[0], *foe)) {
        x.Run.QuitRequested = true;
        return;
      }
      FocusCharacter(x);  // the view follows: only what it shows moves and fights
      set_at = frames;
      vital_before = x.Game.PlayerRecords[0].Vital;
      return;
    }
    if (set_at < 0) return;
    const int32_t vital = x.Game.PlayerRecords[0].Vital;
    if (struck_at >= 0 && vital < vital_after) {
      struck_again_at = frames;
      x.Run.QuitRequested = true;
    } else if (vital < vital_before && struck_at < 0) {
      struck_at = frames;
      vital_after = vital;
      hit_taken = x.Game.GlobalCounters[fight_counters::kLastHitTaken];
    }
    if (frames - set_at >= 2 * kStrikeFrames) x.Run.QuitRequested = true;
  };
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(c.Map.CurrentMapName, road.map);
  EXPECT_TRUE(battle);
  ASSERT_GE(set_at, 0) << "no room beside the monster";
  ASSERT_GE(struck_at, 0) << road.monster << " never struck in " << kStrikeFrames << " frames";
  EXPECT_LE((struck_at - set_at) * 45, 3000) << "ms until the first strike";
  // The hit-taken hook names the monster and the damage of the rule: its offense less the
  // player's defence.
  EXPECT_TRUE(hit_taken.starts_with(std::string(road.monster) + "/ 8/")) << hit_taken;
  const NPCRecord& foe = c.Map.NPCs[kFirstMonster - 8];
  const PlayerRecord& p = c.Game.PlayerRecords[0];
  EXPECT_EQ(vital_before - vital_after, std::max(1, foe.Offense - p.Defense - p.DefenseBonus));
  ASSERT_GE(struck_again_at, 0) << road.monster << " struck only once in " << 2 * kStrikeFrames << " frames";
  EXPECT_GE((struck_again_at - struck_at) * 45, kLeastStrikeGapMs) << "ms between two strikes";
}

INSTANTIATE_TEST_SUITE_P(
    FieldAndCave, DemoMonsterStrikes,
    ::testing::Values(MonsterRoad{"Field", {"들판으로"}, "field.map", "파란 슬라임"},
                      MonsterRoad{"Cave", {"들판으로", "동굴로"}, "cave.map", "동굴 박쥐"}),
    [](const ::testing::TestParamInfo<MonsterRoad>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velna::runtime
