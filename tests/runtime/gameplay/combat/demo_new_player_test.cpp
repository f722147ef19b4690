// The demo as a new player meets it, headless on the fake clock: a new game in the town, and
// then only what the game says. The elder sends the player to the training ground; its
// instructor says how to take the sword in hand and how to strike; the player does just
// that with the keys named, walks on to the field, where battle mode is now on, beats a
// slime and takes its money and experience. Roads are taken by running the event of the
// location at their end, as stepping on it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "runtime/startup/key_bindings.h"
#include "tests/runtime/core/demo_harness.h"
#include "tests/runtime/gameplay/combat/demo_fighter.h"
#include "tools/demo/demo_fight.h"

namespace velna::runtime {
namespace {

namespace fight = demo::fight_names;

constexpr size_t kSkip = 14, kConfirm = 19, kExamine = 25, kInventory = 27;
// The field's two blue slimes are its first NPCs.
constexpr size_t kSlimeSlots[] = {8, 9};
constexpr int kFrameLimit = 4000;

enum class Step { Elder, ToArena, Walk, Talk, OpenBag, Pick, Equip, CloseBag, ToTown, ToField, Fight, Done };

struct NewPlayer : testing::DemoFighter {
  using DemoFighter::DemoFighter;

  // Everything the game said: the boxes' texts and the notices, each once in a row.
  void Listen() {
    const auto keep = [this](const std::string& text) {
      if (!text.empty() && (said.empty() || said.back() != text)) said.push_back(text);
    };
    if (c.Ui.ConvMsgShown || c.Ui.DescriptShown) keep(c.Widgets.RevealText);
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
    if (FightNearest(kSlimeSlots, c.Game.PlayerRecords[0].Kills > 0)) return;
    step = Step::Done;
    c.Run.QuitRequested = true;
  }

  void Frame() {
    ++frames;
    Listen();
    // A box is read to its end with the skip key, whatever the step.
    const bool box = c.Ui.ConvMsgShown || c.Ui.DescriptShown;
    Hold(kSkip, box);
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
          Tap(kExamine);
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
        if (Said("V 키로 소지품 창을 열고")) Tap(kInventory);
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
        if (Said("Enter 키로 장착하게")) Tap(kConfirm);
        step = Step::CloseBag;
        cooldown = 3;
        break;
      case Step::CloseBag:
        if (c.Ui.MenuPage == 2) {
          Tap(kInventory);
          cooldown = 3;
        } else {
          sword_in_hand = p.Equipment[0];
          step = Step::ToTown;
        }
        break;
      case Step::ToTown:
        Take(fight::kToTown, Step::ToField);
        break;
      case Step::ToField:
        Take("들판으로", Step::Fight);
        money_before = c.Game.Money;
        experience_before = p.ExpRemaining;
        battle_in_field = c.Game.BattleMode;
        slime_chases = c.Engine.Characters[kSlimeSlots[0]]->MoveType() == 3;
        break;
      case Step::Fight:
        if (!Said("스페이스 바를 누르면 공격")) return;
        Fight();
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
};

TEST(DemoNewPlayer, FollowsTheElderAndTheInstructorToAWonFightInTheField) {
  testing::DemoHarness h(5);
  ASSERT_TRUE(h.made);
  RuntimeContext& c = *h.ctx;
  NewPlayer player(h, c);
  c.Calls.RenderFrame = [&, render = c.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    render(x, skip);
    player.Frame();
    if (player.frames >= kFrameLimit) x.Run.QuitRequested = true;
  };
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(player.step, Step::Done) << ::testing::PrintToString(player.said);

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
