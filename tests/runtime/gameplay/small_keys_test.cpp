// The character-info panel's key and the bonus points spent on it, and the game menu key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/settings/system_captions.h"
#include "runtime/gameplay/side_windows.h"
#include "runtime/gameplay/small_keys.h"
#include "runtime/startup/binding_indexes.h"
#include "tests/runtime/gameplay/inventory/inventory_fixture.h"

namespace velna::runtime {
namespace {

using testing::InventoryFixture;

struct InfoKeys : InventoryFixture {
  InfoKeys() {
    // Gives the captions their default texts; the balloon's expected words come from there.
    FillEmptySysCaptions(ctx().Game.SystemCaptions);
    ctx().Game.GameInfo.MenuMoveSound = "move.wav";
    ctx().Game.GameInfo.MenuSelectSound = "select.wav";
    ctx().Ui.MenuPage = 0;
    ctx().Ui.BalloonShown = false;
    // Comes last, so that calls recorded during the set-up do not show up in a test's
    // expectations.
    calls.clear();
  }
  void Key(size_t binding) { CharacterInfoKeyDown(ctx(), ctx().Resources.KeyCodes[binding]); }
  uint8_t Selection() { return ctx().Gameplay.InfoPanelSelection; }
};

TEST(CharacterInfoKey, WithBonusPointsTheOpenPanelPausesAndAsksForThem) {
  InfoKeys f;
  f.P().BonusPoints = 2;
  f.Key(binding::kCharacterInfo);
  EXPECT_TRUE(f.ctx().Ui.InfoPanelOpen);
  EXPECT_TRUE(f.ctx().Run.Paused);
  EXPECT_EQ(f.calls, std::vector<std::string>{"balloon 스탯 보너스를 할당해 주십시오 10"});
  // The same key closes the panel again. The pause and the balloon go with it, although both
  // points are still unspent.
  f.Key(binding::kCharacterInfo);
  EXPECT_FALSE(f.ctx().Ui.InfoPanelOpen);
  EXPECT_FALSE(f.ctx().Run.Paused);
  EXPECT_TRUE(f.ctx().Ui.BalloonHidden);
  EXPECT_FALSE(f.ctx().Ui.BalloonShown);
}

TEST(CharacterInfoKey, WithoutPointsThePanelNeitherPausesNorAsks) {
  InfoKeys f;
  f.Key(binding::kCharacterInfo);
  EXPECT_TRUE(f.ctx().Ui.InfoPanelOpen);
  EXPECT_FALSE(f.ctx().Run.Paused);
  EXPECT_TRUE(f.calls.empty());
  // The panel is open, but with no points to spend these three keys do nothing: the cursor stays
  // on 0 and no sound plays.
  for (const size_t k : {binding::kMenuUp, binding::kMenuDown, binding::kConfirm}) f.Key(k);
  EXPECT_EQ(f.Selection(), 0);
  EXPECT_TRUE(f.calls.empty()) << "no sound, no change";
}

TEST(CharacterInfoKey, TheItemInformationBoxKeepsThePanelAsItIs) {
  InfoKeys f;
  // While that box is shown the key is ignored, so the panel stays closed here.
  f.ctx().Ui.ItemInfoShown = true;
  f.Key(binding::kCharacterInfo);
  EXPECT_FALSE(f.ctx().Ui.InfoPanelOpen);
}

TEST(BonusPoints, TheCursorWrapsAndEachPointRaisesTheSelectedStat) {
  InfoKeys f;
  PlayerRecord& p = f.P();
  // One point for each of the four stats, so the last step below spends the last point.
  p.BonusPoints = 4;
  p.Offense = 7;
  p.Defense = 3;
  f.Key(binding::kCharacterInfo);
  // Opening the panel with points recorded the balloon call; it is dropped before the cursor's
  // sounds are compared.
  f.calls.clear();
  f.Key(binding::kMenuUp);
  EXPECT_EQ(f.Selection(), 3) << "up from the first: the fourth";
  f.Key(binding::kMenuDown);
  EXPECT_EQ(f.Selection(), 0) << "down from the fourth: the first";
  EXPECT_EQ(f.Sounds(), (std::vector<std::string>{"move.wav", "move.wav"}));

  struct Step {
    size_t moves_down;
    // A pointer to the member, so one loop can check four different fields of the same record.
    int32_t PlayerRecord::*field;
    int32_t before;
  };
  // The wrap above left the cursor on 0, so the first step moves nowhere and the others move down
  // one each, visiting 0, 1, 2 and 3 in turn.
  const Step steps[] = {{0, &PlayerRecord::MaxVital, 100}, {1, &PlayerRecord::MaxMana, 40},
                        {1, &PlayerRecord::Offense, 7}, {1, &PlayerRecord::Defense, 3}};
  int16_t left = 4;
  for (const Step& s : steps) {
    for (size_t i = 0; i < s.moves_down; ++i) f.Key(binding::kMenuDown);
    // Drops the move sound, leaving just what the confirm key plays.
    f.calls.clear();
    f.Key(binding::kConfirm);
    --left;
    EXPECT_EQ(p.*s.field, s.before + 1);
    EXPECT_EQ(p.BonusPoints, left);
    EXPECT_EQ(f.Sounds(), std::vector<std::string>{"select.wav"});
    // After the four steps 3, 2, 1 and 0 points are left: the game stays paused for the first
    // three and runs again after the fourth.
    EXPECT_EQ(f.ctx().Run.Paused, left != 0);
  }
  EXPECT_TRUE(f.ctx().Run.WaitKeyRelease) << "the last point waits for the key's release";
  EXPECT_TRUE(f.ctx().Ui.InfoPanelOpen) << "the panel stays open";
  f.calls.clear();
  // A fifth press has no point to spend: the defense stays at 3 + 1 = 4 and nothing sounds.
  f.Key(binding::kConfirm);
  EXPECT_EQ(p.Defense, 4);
  EXPECT_TRUE(f.calls.empty());
}

TEST(GameMenuKey, OpensTheMenuCentredAndPauses) {
  InfoKeys f;
  // Calls the opening function directly; the test sets no pause itself, so the pause must come
  // from this call.
  OpenGameMenu(f.ctx(), 0, -1);
  EXPECT_TRUE(f.ctx().Ui.SystemMenuOpen);
  EXPECT_TRUE(f.ctx().Run.Paused);
}

}  // namespace
}  // namespace velna::runtime
