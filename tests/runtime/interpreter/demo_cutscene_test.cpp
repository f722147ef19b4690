// The demo game headless on the fake clock: the player walks north from the start onto the
// square's step, and the town's welcome plays once, its waits keeping the world going frame
// by frame, before the game goes on.
#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/startup/key_bindings.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_cutscene.h"
#include "tools/demo/demo_settings.h"

namespace velna::runtime {
namespace {

namespace cs = demo::cutscene;

constexpr int kCutscenePasses = 40;
constexpr int kNorthTo = 20;  // passes with the north key held
// The player's body box (4 x 2 fine cells) stands 6 cells below the start; it meets the
// step when its top row reaches the step's lower fine row.
constexpr int32_t kCutsceneStartY = demo::kStartY + 6;
constexpr int32_t kStepRow = 2 * cs::kStepHY + 1;
// NPC slots of the town: the merchant is NPC 0, the elder NPC 4.
constexpr size_t kMerchant = 8, kElder = 12;

TEST(DemoCutscene, TheSquaresWelcomePlaysOnceAndTheGameGoesOn) {
  testing::DemoHarness h(7);
  ASSERT_TRUE(h.made) << (h.made.Errors.empty() ? "" : h.made.Errors.front());
  RuntimeContext& ctx = *h.ctx;
  RuntimeCalls& calls = ctx.Calls;

  int pass = 0;
  calls.ApplyRemoteCommands = [&pass, real = calls.ApplyRemoteCommands](RuntimeContext& x) {
    ++pass;
    real(x);
  };
  calls.ProcessPlayerInput = [&, real = calls.ProcessPlayerInput](RuntimeContext& x) {
    h.window.keys.ReleaseAll();
    if (pass <= kNorthTo) h.window.keys.SetKey(x.Resources.KeyCodes[binding::kNorth], true);
    real(x);
  };
  int wait_frames = 0, scene_pass = 0, passes_with_scene = 0, last_scene_pass = 0;
  int32_t player_y_at_start = -1;
  int32_t merchant_start_x = -1;
  calls.RenderFrame = [&, real = calls.RenderFrame](RuntimeContext& x, bool skip) {
    if (pass > 0 && merchant_start_x == -1) merchant_start_x = x.Engine.Characters[kMerchant]->X();
    if (x.Run.InTriggerLoop) {
      ++wait_frames;
      if (!scene_pass) {
        scene_pass = pass;
        player_y_at_start = x.Engine.Characters[0]->Y();
      }
      if (pass != last_scene_pass) ++passes_with_scene;
      last_scene_pass = pass;
    }
    real(x, skip);
    if (pass >= kCutscenePasses) x.Run.QuitRequested = true;
  };

  EXPECT_EQ(h.Run(""), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(ctx.Map.CurrentMapName, "town.map");
  EXPECT_EQ(ctx.Game.GlobalCounters[cs::kSeen], "1");
  EXPECT_EQ(player_y_at_start, kStepRow) << "it starts in the pass whose step met the cell";
  EXPECT_EQ(scene_pass, 1 + (kCutsceneStartY - kStepRow)) << "a key read in pass n moves the player in pass n + 1";
  EXPECT_EQ(passes_with_scene, 1) << "it plays once, inside one pass";
  EXPECT_GT(wait_frames, 20);
  EXPECT_EQ(pass, kCutscenePasses) << "the game went on";

  const clsCharacters& player = *ctx.Engine.Characters[0];
  const clsCharacters& elder = *ctx.Engine.Characters[kElder];
  const clsCharacters& merchant = *ctx.Engine.Characters[kMerchant];
  EXPECT_EQ(player.Y(), kCutsceneStartY - kNorthTo) << "each north pass moved it once, the scene in between";
  EXPECT_EQ(player.CurrentAnimationIndex(), -1);
  EXPECT_EQ(std::make_pair(elder.X() - elder.CrashX(), elder.Y() - elder.CrashY()),
            std::make_pair(cs::kElderHomeX, cs::kElderHomeY))
      << "put back at home";
  EXPECT_EQ(merchant.X(), merchant_start_x + 6) << "WAITSYNC waited for the merchant's walk";
  EXPECT_FALSE(merchant.Field16());
  EXPECT_EQ(ctx.Map.FocusedCharacter, 0);
  EXPECT_EQ(ctx.Entry.ViewScrollState, 0);
  EXPECT_FALSE(ctx.Run.InTriggerLoop);
  EXPECT_EQ(ctx.Interpreter.Wait.Mode, 255);
}

}  // namespace
}  // namespace velna::runtime
