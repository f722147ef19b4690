// The demo's training ground, headless: the arena started on its own ("/W /S arena.map") on
// the fake clock with a seeded random source, and keys pressed as the scene asks for them.
// The player walks up to the instructor and talks (gifts, a borrowed class given back),
// puts on the sword from the docked inventory window, talks again to say it is ready (the
// scarecrows stand still until then), fights the knight and the archer
// (their hits cost HP by the damage rule, the player's do what the hit hook says), kills
// both, takes their loot, sees the level-up balloon and spends the bonus points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/startup/key_bindings.h"
#include "tests/runtime/core/demo_harness.h"
#include "tests/runtime/gameplay/combat/demo_fighter.h"
#include "tools/demo/demo_fight.h"

namespace velna::runtime {
namespace {

namespace fight = demo::fight_names;
namespace fight_counters = demo::fight_counters;

// Key bindings the scene presses besides the four directions.
constexpr size_t kKnightSlot = 9, kArcherSlot = 10;
constexpr size_t kScarecrowSlots[] = {kKnightSlot, kArcherSlot};
constexpr int kFrameLimit = 3000;

enum class Phase { Walk, Talk, Equip, Ready, Fight, Spend, Done };

// What the scene saw on the way, read after the run.
struct Seen {
  bool borrowed_class = false;          // the second class was the player's during the talk
  std::string borrowed_sheet;           // the player's sheet meanwhile
  int16_t docked_clip_width = -1;       // the map's width while the inventory window was open
  std::vector<std::string> balloons;    // level-up balloons
  std::vector<std::string> hits;        // the hit hook's texts, one a hit
  std::vector<std::string> hits_taken;  // the hit-taken hook's texts
  int32_t lowest_vital = 1 << 30;
  bool still_before_ready = false;  // at peace, the knight standing, until the player said so
  int frames = 0;
};

struct Player : testing::DemoFighter {
  using DemoFighter::DemoFighter;

  // One frame of the scene.
  void Frame(Seen& seen) {
    ++seen.frames;
    const PlayerRecord& p = c.Game.PlayerRecords[0];
    if (p.ClassIndex == 1 && c.Ui.ConvMsgShown) {
      seen.borrowed_class = true;
      seen.borrowed_sheet = Me().ImageName();
    }
    seen.lowest_vital = std::min(seen.lowest_vital, p.Vital);
    const std::string balloon = c.Widgets.BalloonLabel.Caption();
    if (c.Ui.BalloonShown && balloon.find("레벨이 되었습니다") != std::string::npos &&
        (seen.balloons.empty() || seen.balloons.back() != balloon))
      seen.balloons.push_back(balloon);
    const auto keep = [](std::vector<std::string>& texts, const std::string& text) {
      if (!text.empty() && text != "0" && (texts.empty() || texts.back() != text)) texts.push_back(text);
    };
    keep(seen.hits, c.Game.GlobalCounters[fight_counters::kLastHit]);
    keep(seen.hits_taken, c.Game.GlobalCounters[fight_counters::kLastHitTaken]);
    if (--cooldown > 0) return;
    switch (phase) {
      case Phase::Walk:
        // North until the instructor stops the player, then the examine key.
        Hold(binding::kNorth, true);
        if (Me().Y() == last_y && ++still > 3) {
          Hold(binding::kNorth, false);
          Tap(binding::kInvestigate);
          Hold(binding::kFastMove, true);
          phase = Phase::Talk;
          cooldown = 2;
        }
        last_y = Me().Y();
        break;
      case Phase::Talk:
        if (c.Game.GlobalCounters[fight_counters::kTalks] == "1" && !c.Ui.ConvMsgShown) {
          Hold(binding::kFastMove, false);
          Tap(binding::kInventoryWindow);
          phase = Phase::Equip;
          cooldown = 2;
        }
        break;
      case Phase::Equip:
        if (c.Ui.MenuPage == 2 && p.Equipment[0].empty()) {
          seen.docked_clip_width = static_cast<int16_t>(c.Map.MapLayer->ClipWidth());
          Tap(binding::kConfirm);
        } else if (c.Ui.MenuPage == 2) {
          Tap(binding::kCancel);
        } else if (!p.Equipment[0].empty()) {
          seen.still_before_ready = !c.Game.BattleMode && c.Engine.Characters[kKnightSlot]->MoveType() == 0;
          phase = Phase::Ready;
        }
        cooldown = 2;
        break;
      case Phase::Ready:
        // Armed, the player talks again and answers the instructor's question: yes.
        if (c.Game.GlobalCounters[fight_counters::kFightBegun] == "1") {
          if (!c.Ui.ConvMsgShown) {
            Hold(binding::kFastMove, false);
            phase = Phase::Fight;
          }
        } else if (c.Ui.MenuWindowOpen && !c.Ui.MenuAnswered) {
          Tap(c.Ui.MenuSelected == 1 ? binding::kConfirm : binding::kMenuDown);
        } else if (!c.Ui.ConvMsgShown) {
          Tap(binding::kInvestigate);
          Hold(binding::kFastMove, true);
        }
        cooldown = 2;
        break;
      case Phase::Fight:
        // The nearest living scarecrow, until none is left.
        if (!FightNearest(kScarecrowSlots)) phase = Phase::Spend;
        break;
      case Phase::Spend:
        if (!c.Ui.InfoPanelOpen && p.BonusPoints > 0) {
          Tap(binding::kCharacterInfo);
        } else if (p.BonusPoints > 0) {
          Tap(binding::kConfirm);
        } else if (c.Ui.InfoPanelOpen) {
          Tap(binding::kCharacterInfo);
        } else {
          phase = Phase::Done;
          c.Run.QuitRequested = true;
        }
        cooldown = 2;
        break;
      case Phase::Done:
        break;
    }
  }

  Phase phase = Phase::Walk;
  int32_t last_y = -1;
  int still = 0;
  int cooldown = 0;
};

TEST(DemoFight, TalkFightLootLevelUpAndSpend) {
  testing::DemoHarness h(7);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  Player player(h, c);
  Seen seen;
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    player.Frame(seen);
    if (seen.frames >= kFrameLimit) x.Run.QuitRequested = true;
  };
  h.Run("/W /S arena.map");
  EXPECT_EQ(player.phase, Phase::Done);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  const PlayerRecord& p = c.Game.PlayerRecords[0];
  const GameState& g = c.Game;

  // The talk: the borrowed class came and went; the gifts stayed.
  EXPECT_TRUE(seen.borrowed_class);
  EXPECT_EQ(seen.borrowed_sheet, fight::kLentBodySheet) << "the borrowed body shows";
  EXPECT_EQ(c.Engine.Characters[0]->ImageName(), "hero.bmp") << "and the player's own again";
  EXPECT_EQ(p.ClassIndex, 0);
  EXPECT_EQ(p.Name, "견습 기사");
  EXPECT_EQ(p.Equipment[0], "낡은 검");
  EXPECT_EQ(seen.docked_clip_width, 640 - 220) << "the inventory window docks on the right";
  EXPECT_TRUE(seen.still_before_ready) << "the fight waits until the player says it is ready";

  // The fight: both scarecrows hit the player and died; the player's hits did 7 each.
  EXPECT_TRUE(c.Engine.Characters[kKnightSlot]->Died());
  EXPECT_TRUE(c.Engine.Characters[kArcherSlot]->Died());
  EXPECT_EQ(g.GlobalCounters[fight_counters::kKnightDeaths], "1") << "the knight's death event";
  EXPECT_LT(seen.lowest_vital, 40) << "hits cost HP";
  // The knight's tackle: offense 5 against defence 3. The hook sees the damage of the rule
  // (%3) and the HP that would leave (%6); its DAMAGE makes each of the player's hits 7.
  EXPECT_NE(std::find_if(seen.hits_taken.begin(), seen.hits_taken.end(),
                         [](const std::string& t) { return t.starts_with("허수아비 기사/ 9/ 2/몸통 박치기/ 3/"); }),
            seen.hits_taken.end())
      << ::testing::PrintToString(seen.hits_taken);
  EXPECT_NE(std::find_if(seen.hits_taken.begin(), seen.hits_taken.end(),
                         [](const std::string& t) { return t.starts_with("허수아비 궁수/ 10/"); }),
            seen.hits_taken.end());
  const auto first_hits = static_cast<ptrdiff_t>(std::min<size_t>(3, seen.hits.size()));
  const std::vector<std::string> knight_hits(seen.hits.begin(), seen.hits.begin() + first_hits);
  EXPECT_EQ(knight_hits, (std::vector<std::string>{"허수아비 기사/ 9/ 4/칼로 공격/ 0/ 17", "허수아비 기사/ 9/ 4/칼로 공격/ 0/ 10",
                                                   "허수아비 기사/ 9/ 4/칼로 공격/ 0/ 3"}))
      << ::testing::PrintToString(seen.hits);

  // The loot: the knight's fixed potion and two listed items, the archer's item of a listed
  // kind, their money and the instructor's.
  const std::vector<std::string> carried(p.Inventory.begin(), p.Inventory.begin() + g.InventoryCount);
  EXPECT_EQ(carried, (std::vector<std::string>{"낡은 검", "철 갑옷", "큰 물약", "빨간 물약", "큰 물약", "큰 물약",
                                                "가죽 갑옷"}));
  EXPECT_EQ(g.Money, 100 + 40 + 40);

  // Two kills of 300 experience each: two levels, each with its balloon, and the points spent.
  EXPECT_EQ(p.Level, 3);
  EXPECT_EQ(g.GlobalCounters[fight_counters::kLastLevel], " 3");
  EXPECT_EQ(seen.balloons, (std::vector<std::string>{" 2 레벨이 되었습니다", " 3 레벨이 되었습니다"}));
  EXPECT_EQ(p.BonusPoints, 0);
  EXPECT_EQ(p.MaxVital, 40 + 2 + 6) << "two levels' gains and the six points on HP";
  EXPECT_FALSE(c.Run.Paused);
  EXPECT_EQ(seen.frames, 138) << "frames the scene took";
}

}  // namespace
}  // namespace velna::runtime
