// The demo as a new player meets it, headless on the fake clock: a new game in the town, and
// then only what the game says. The elder sends the player to the training ground; its
// instructor says how to take the sword in hand and how to strike; the player does just
// that with the keys named, tells the instructor they are ready, walks on to the field,
// where battle mode is now on, beats a slime and takes its money and experience. Told in
// full, the story goes on: the player beats the scarecrows first, then after the slime walks
// through the cave, battle mode still on, to the chest, takes its key home and walks into
// the locked door. A player who answers "not yet" finds the field and the cave at peace. Roads are taken by running the event of the location at their end, as
// stepping on it does; everything else is walked and pressed with the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/gameplay/player_stats.h"
#include "runtime/gameplay/system_menu_keys.h"
#include "runtime/startup/binding_indexes.h"
#include "runtime/startup/key_bindings.h"
#include "tests/runtime/core/demo_harness.h"
#include "tests/runtime/gameplay/combat/demo_fighter.h"
#include "tools/demo/demo_database.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_maps.h"

namespace velna::runtime {
namespace {

namespace fight = demo::fight_names;

// The field's two blue slimes are its first NPCs; the arena's scarecrows its second and
// third; the cave's three bats all its NPCs.
constexpr size_t kSlimeSlots[] = {8, 9};
constexpr size_t kScarecrows[] = {9, 10};
constexpr size_t kBatSlots[] = {8, 9, 10};
constexpr int kNewPlayerFrameLimit = 4000;
// Where the cave's chest is reached from below and the town's locked door likewise (fine
// cells of the body box; the walk goes on north until the chest or the door stops it).
constexpr int32_t kChestX = 4 * demo::cave::kChestTileX, kChestBelowY = 4 * (demo::cave::kChestTileY + 1);
constexpr int32_t kDoorX = 28, kDoorBelowY = 28;

enum class Step {
  Elder, ToArena, Walk, Talk, OpenBag, Pick, Equip, CloseBag, Ready, Train, ToTown, ToField, Fight,
  Chest, Home, Door, Done
};

struct NewPlayer : testing::DemoFighter {
  using DemoFighter::DemoFighter;

  // Everything the game said: the boxes' texts and the notices, each once in a row.
  void Listen() {
    const auto keep = [this](const std::string& text) {
      if (!text.empty() && (said.empty() || said.back() != text)) said.push_back(text);
    };
    if (c.Ui.ConvMsgShown || c.Ui.DescriptShown) keep(c.Widgets.RevealText.Text());
    if (c.Ui.BalloonShown) keep(c.Widgets.BalloonLabel.Caption());
  }
  bool Said(const std::string& words) const {
    return std::any_of(said.begin(), said.end(), [&](const std::string& s) { return s.find(words) != std::string::npos; });
  }
  // A road taken: the location's event, run once no box is open.
  void Take(const char* road, Step next) {
    running = true;
    c.Calls.RunEvent(c, road, RunEventArgs{});
    running = false;
    step = next;
    cooldown = 3;
  }

  // Walks at the nearest living slime and, once it blocks a step, faces it and strikes;
  // the first kill ends the run.
  void Fight() {
    Hold(binding::kListDown, false);
    if (FightNearest(kSlimeSlots, c.Game.PlayerRecords[0].Kills > kills_before_field)) return;
    if (story) {
      Take("동굴로", Step::Chest);
      battle_in_cave = c.Game.BattleMode;
      return;
    }
    End();
  }
  void End() {
    step = Step::Done;
    c.Run.QuitRequested = true;
  }
  // Walks to (x, y) fighting the foes in the way, then on north into what stands there; the
  // box its event showed, once read, ends the walk.
  bool WalkNorthInto(int32_t x, int32_t y, std::span<const size_t> foes = {}) {
    if (!said_at_the_end.empty()) return true;
    if (Me().X() != x || Me().Y() > y) {
      WalkTo(x, y, foes);
    } else {
      WalkTo(x, y - 8);
    }
    return false;
  }

  void Frame() {
    ++frames;
    Listen();
    // A box is read to its end with the skip key, whatever the step; the walk stops for it.
    const bool box = c.Ui.ConvMsgShown || c.Ui.DescriptShown;
    Hold(binding::kFastMove, box);
    if (box && (step == Step::Chest || step == Step::Door)) {
      said_at_the_end = c.Widgets.RevealText.Text();
      for (size_t b : {binding::kSouth, binding::kNorth, binding::kWest, binding::kEast}) Hold(b, false);
    }
    // Asked whether ready: the player's answer.
    if (c.Ui.MenuWindowOpen && !c.Ui.MenuAnswered) {
      if (--cooldown > 0) return;
      Tap(c.Ui.MenuSelected == answer ? binding::kConfirm : binding::kMenuDown);
      cooldown = 3;
      return;
    }
    if (running || box || --cooldown > 0) return;
    const PlayerRecord& p = c.Game.PlayerRecords[0];
    const clsLists& bag = c.Widgets.InventoryList;
    switch (step) {
      case Step::Elder:
        if (frames < 5) return;
        Take("촌장", Step::ToArena);
        break;
      case Step::ToArena:
        // The elder named the training ground: the town's west road.
        if (!Said("훈련장") || !Said("교관")) return;
        Take(fight::kToArena, Step::Walk);
        break;
      case Step::Walk:
        // North along the arena's road until the instructor stands in the way; then talk.
        Hold(binding::kNorth, true);
        if (Me().Y() == last_y && ++still > 3) {
          Hold(binding::kNorth, false);
          Tap(binding::kInvestigate);
          step = Step::Talk;
          cooldown = 3;
        }
        last_y = Me().Y();
        break;
      case Step::Talk:
        if (c.Game.GlobalCounters[demo::fight_counters::kTalks] == "1") step = Step::OpenBag;
        break;
      case Step::OpenBag:
        // As the instructor said: V opens the bag.
        if (Said("V 키로 소지품 창을 열고")) Tap(binding::kInventoryWindow);
        step = Step::Pick;
        cooldown = 3;
        break;
      case Step::Pick:
        // PgDn until the sword's row is chosen.
        Hold(binding::kListDown, false);
        if (c.Ui.MenuPage != 2) return;
        if (bag.SelectedList() == "낡은 검") {
          step = Step::Equip;
        } else if (Said("PgUp, PgDn으로 낡은 검을 골라")) {
          Hold(binding::kListDown, true);
          ++page_presses;
        }
        cooldown = 1;
        break;
      case Step::Equip:
        if (Said("Enter 키로 장착하게")) Tap(binding::kConfirm);
        step = Step::CloseBag;
        cooldown = 3;
        break;
      case Step::CloseBag:
        if (c.Ui.MenuPage == 2) {
          Tap(binding::kInventoryWindow);
          cooldown = 3;
        } else {
          sword_in_hand = p.Equipment[0];
          knight_still_while_equipping = c.Engine.Characters[kScarecrows[0]]->MoveType() == 0;
          battle_while_equipping = c.Game.BattleMode;
          step = Step::Ready;
        }
        break;
      case Step::Ready:
        // As the instructor said: talk again once the sword is in hand, and say so.
        Hold(binding::kListDown, false);
        if (!Said("준비가 되면 다시 말을 걸게")) return;
        if (c.Game.GlobalCounters[demo::fight_counters::kFightBegun] == "1" ||
            c.Game.GlobalCounters[demo::fight_counters::kReadyAnswer] == "2") {
          // The key that closed the last box comes up: the game takes keys again.
          Tap(binding::kFastMove);
          battle_after_answer = c.Game.BattleMode;
          step = story ? Step::Train : Step::ToTown;
        } else {
          Tap(binding::kInvestigate);
        }
        cooldown = 3;
        break;
      case Step::Train:
        // The scarecrows, until none stands; then the field, as the instructor said.
        if (FightNearest(kScarecrows)) return;
        trained_level = p.Level;
        step = Step::ToTown;
        cooldown = 3;
        break;
      case Step::ToTown:
        Take(fight::kToTown, Step::ToField);
        break;
      case Step::ToField:
        Take("들판으로", Step::Fight);
        money_before = c.Game.Money;
        experience_before = p.ExpRemaining;
        kills_before_field = p.Kills;
        battle_in_field = c.Game.BattleMode;
        slime_chases = c.Engine.Characters[kSlimeSlots[0]]->MoveType() == 3;
        for (size_t slot : kSlimeSlots) field_moves.push_back(c.Engine.Characters[slot]->MoveType());
        if (answer == 2) {
          field_notice = c.Widgets.BalloonLabel.Caption();
          Take("동굴로", Step::Done);
          battle_in_cave = c.Game.BattleMode;
          for (size_t slot : kBatSlots) cave_moves.push_back(c.Engine.Characters[slot]->MoveType());
          End();
        }
        break;
      case Step::Fight:
        if (!Said("스페이스 바를 누르면 공격")) return;
        Fight();
        break;
      case Step::Chest:
        if (!WalkNorthInto(kChestX, kChestBelowY, kBatSlots)) return;
        chest_said = said_at_the_end;
        said_at_the_end.clear();
        battle_at_chest = c.Game.BattleMode;
        step = Step::Home;
        break;
      case Step::Home:
        Take("들판으로 나감", Step::Home);
        Take("마을로", Step::Door);
        money_before_door = c.Game.Money;
        break;
      case Step::Door:
        if (!WalkNorthInto(kDoorX, kDoorBelowY)) return;
        door_said = said_at_the_end;
        End();
        break;
      case Step::Done:
        break;
    }
  }

  Step step = Step::Elder;
  std::vector<std::string> said;
  bool running = false;
  int frames = 0;
  int cooldown = 0;
  int32_t last_y = -1;
  int still = 0;
  int page_presses = 0;
  std::string sword_in_hand;
  int32_t money_before = 0, experience_before = 0;
  bool battle_in_field = false;
  bool slime_chases = false;
  // The whole story: training, the field, the cave's chest and the locked house.
  bool story = false;
  // The answer to "ready?": 1 yes, 2 not yet (then the field and the cave are visited, no more).
  int16_t answer = 1;
  bool battle_after_answer = false;
  std::vector<int> field_moves, cave_moves;
  std::string field_notice;
  bool knight_still_while_equipping = false, battle_while_equipping = true;
  int32_t trained_level = 0, kills_before_field = 0, money_before_door = 0;
  bool battle_in_cave = false, battle_at_chest = false;
  std::string said_at_the_end, chest_said, door_said;
};

// Runs the demo with `player` at the keys, a frame at a time, until the frames run out: the run
// ends well, no box of the program's came up, and the player's road was walked to its end.
void PlayThrough(testing::DemoHarness& h, NewPlayer& player) {
  h.ctx->Calls.RenderFrame = [&player, render = h.ctx->Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    player.Frame();
    if (player.frames >= kNewPlayerFrameLimit) x.Run.QuitRequested = true;
  };
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(player.step, Step::Done) << ::testing::PrintToString(player.said);
}

TEST(DemoNewPlayer, FollowsTheElderAndTheInstructorToAWonFightInTheField) {
  testing::DemoHarness h(5);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  NewPlayer player(h, c);
  PlayThrough(h, player);

  EXPECT_GT(player.page_presses, 0) << "the sword is not the first row: PgDn reached it";
  EXPECT_EQ(player.sword_in_hand, "낡은 검");
  const PlayerRecord& p = c.Game.PlayerRecords[0];
  const std::vector<std::string> carried(p.Inventory.begin(), p.Inventory.begin() + c.Game.InventoryCount);
  EXPECT_EQ(std::count(carried.begin(), carried.end(), "낡은 검"), 1) << "the instructor gave no second sword";
  EXPECT_EQ(c.Map.CurrentMapName, "field.map");
  EXPECT_TRUE(player.battle_in_field) << "trained, the player finds the field in battle mode";
  EXPECT_TRUE(player.slime_chases);
  EXPECT_EQ(p.Kills, 1);
  EXPECT_EQ(c.Game.Money, player.money_before + 5) << "the slime's money";
  EXPECT_NE(p.ExpRemaining, player.experience_before) << "and its experience";
}

// Taught but not ready: "아직입니다" keeps the arena, the field and the cave at peace; their
// monsters wander instead of chasing, and the field says whom to see.
TEST(DemoNewPlayer, NotYetReadyMeetsNoHostileMonsters) {
  testing::DemoHarness h(5);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  NewPlayer player(h, c);
  player.answer = 2;
  PlayThrough(h, player);

  EXPECT_EQ(c.Game.GlobalCounters[demo::fight_counters::kReadyAnswer], "2");
  EXPECT_NE(c.Game.GlobalCounters[demo::fight_counters::kFightBegun], "1");
  EXPECT_FALSE(player.battle_after_answer);
  EXPECT_FALSE(player.battle_in_field);
  EXPECT_EQ(player.field_moves, (std::vector<int>{2, 2})) << "the slimes wander";
  EXPECT_NE(player.field_notice.find("교관"), std::string::npos) << player.field_notice;
  EXPECT_EQ(c.Map.CurrentMapName, "cave.map");
  EXPECT_FALSE(player.battle_in_cave);
  EXPECT_EQ(player.cave_moves, (std::vector<int>{2, 2, 2})) << "the bats wander";
}

TEST(DemoNewPlayer, TrainsThenOpensTheCaveChestInBattleAndTakesItsKeyToTheLockedHouse) {
  testing::DemoHarness h(5);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  NewPlayer player(h, c);
  player.story = true;
  PlayThrough(h, player);

  // The fight waited for the player: still at peace while the sword was put on.
  EXPECT_TRUE(player.knight_still_while_equipping);
  EXPECT_FALSE(player.battle_while_equipping);
  EXPECT_EQ(player.trained_level, 3) << "both scarecrows beaten";
  EXPECT_TRUE(player.battle_in_cave) << "trained, the player finds the cave in battle mode";
  EXPECT_TRUE(player.battle_at_chest);
  EXPECT_NE(player.chest_said.find("동굴 열쇠를 찾았습니다"), std::string::npos) << player.chest_said;
  EXPECT_EQ(c.Game.GlobalCounters[demo::finds::kChestOpened], "1");
  EXPECT_NE(player.door_said.find("동굴 열쇠로 문을 열었습니다"), std::string::npos) << player.door_said;
  EXPECT_EQ(c.Game.GlobalCounters[demo::finds::kHouseOpened], "1");
  EXPECT_EQ(c.Game.Money, player.money_before_door + 100) << "the money inside";
  EXPECT_EQ(c.Map.CurrentMapName, "town.map");
}

// A player who falls in the field and takes the death menu's new game hears of the new
// morning once the town is on the screen, not over the place they fell.
TEST(DemoNewPlayer, ANewGameAfterDeathTellsTheMorningOverTheTown) {
  testing::DemoHarness h(5);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  int frames = 0;
  bool running = false;
  std::string fell_on, morning_on;
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    const bool box = x.Ui.DescriptShown || x.Ui.ConvMsgShown;
    if (x.Ui.DescriptShown && x.Widgets.RevealText.Text().find("아침이 밝았습니다") != std::string::npos &&
        morning_on.empty())
      morning_on = x.Map.CurrentMapName;
    h.window.keys.SetKey(x.Resources.KeyCodes[binding::kFastMove], box);
    if (running) return;
    if (++frames == 5) {
      running = true;
      x.Calls.RunEvent(x, "들판으로", RunEventArgs{});
      fell_on = x.Map.CurrentMapName;
      x.Game.PlayerRecords[0].Vital = 0;
      CheckPlayerHP(x);
      // The death menu's first row: a new game.
      SystemMenuKeyDown(x, x.Resources.KeyCodes[binding::kConfirm]);
      running = false;
    }
    if (frames == 10) x.Run.QuitRequested = true;
  };
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(fell_on, "field.map");
  EXPECT_EQ(morning_on, "town.map");
  EXPECT_EQ(c.Map.CurrentMapName, "town.map");
}

// Before the instructor, the field is at peace, its chasers wander and it says where to
// learn to fight.
TEST(DemoNewPlayer, TheFieldSendsAnUntrainedPlayerToTheInstructor) {
  testing::DemoHarness h(5);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  int frames = 0;
  bool battle = true;
  std::string notice;
  std::vector<int> slime_moves;
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    if (++frames == 5) {
      x.Calls.RunEvent(x, "들판으로", RunEventArgs{});
      battle = x.Game.BattleMode;
      notice = x.Widgets.BalloonLabel.Caption();
      for (size_t slot : kSlimeSlots) slime_moves.push_back(x.Engine.Characters[slot]->MoveType());
      x.Run.QuitRequested = true;
    }
  };
  h.Run("/W");
  EXPECT_EQ(c.Map.CurrentMapName, "field.map");
  EXPECT_FALSE(battle);
  EXPECT_NE(notice.find("훈련장의 교관"), std::string::npos) << notice;
  EXPECT_EQ(slime_moves, (std::vector<int>{2, 2})) << "the slimes wander: they do not hem in a player who cannot fight";
}

}  // namespace
}  // namespace velna::runtime
