// The demo game headless on the fake clock: the player walks south from the start to the
// town's south gate; the gate's scene plays once in the letterbox (music, a looping wind,
// the sky behind the map, snow, the gate's picture over it, a fade to the dusk palette),
// the gate's walls are cleared, a chime rings once and the player walks on through it.
#include <gtest/gtest.h>

#include <string>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/gameplay/screen_mode.h"
#include "runtime/startup/key_bindings.h"
#include "tests/runtime/core/demo_harness.h"
#include "tools/demo/demo_settings.h"
#include "tools/demo/demo_show.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

namespace show = demo::show;

constexpr int kShowPasses = 70;
constexpr int kShowSouthTo = 60;  // passes with the south key held
// Where the box's lower row meets the step's upper fine row, and the row beyond the gate.
constexpr int32_t kStepY = 2 * show::kStepHY - 1;
constexpr int32_t kBeyondY = 2 * show::kBeyondHY - 1;

struct GateSeen {
  bool scene_in_letterbox = false;
  bool snow_in_letterbox = false;
  bool sky_in_letterbox = false;
  bool dusk_target = false;
  int scene_passes = 0;
  int scene_frames = 0;          // frames presented with the scene in the letterbox
  int frames_with_open_bars = 0;  // of those, frames whose bar rows are not all black
};

// Whether rows [from, from + count) of a presented frame are black across the screen.
bool RowsBlack(const gfx::Surface& frame, int32_t from, int32_t count) {
  for (int32_t y = from; y < from + count; ++y)
    for (int32_t x = 0; x < frame.Width(); ++x)
      if ((frame.GetPixel(x, y) & 0xFFFFFFu) != 0) return false;
  return true;
}

TEST(DemoShow, TheSouthGateSceneOpensTheGateOnce) {
  testing::DemoHarness h(7);
  ASSERT_TRUE(h.made) << (h.made.Errors.empty() ? "" : h.made.Errors.front());
  RuntimeContext& ctx = *h.ctx;
  RuntimeCalls& calls = ctx.Calls;
  // Entry 7 of the dusk palette (colour table of the file: blue, green, red, flags).
  const auto dusk = h.game.Read(std::string("pals/") + show::kDusk);
  const uint8_t dusk_red = dusk.at(54 + 7 * 4 + 2);

  int pass = 0;
  calls.ApplyRemoteCommands = [&pass, real = calls.ApplyRemoteCommands](RuntimeContext& x) {
    ++pass;
    real(x);
  };
  calls.ProcessPlayerInput = [&, real = calls.ProcessPlayerInput](RuntimeContext& x) {
    h.window.keys.ReleaseAll();
    // Onto the row beyond the gate, and no further: the road on leaves the town.
    const bool beyond = x.Engine.Characters[0]->Y() >= kBeyondY;
    if (pass <= kShowSouthTo && !beyond) h.window.keys.SetKey(x.Resources.KeyCodes[binding::kSouth], true);
    real(x);
  };
  GateSeen seen;
  int last_scene_pass = 0;
  calls.RenderFrame = [&, real = calls.RenderFrame](RuntimeContext& x, bool skip) {
    if (x.Layers.LetterboxOn) {
      if (pass != last_scene_pass) ++seen.scene_passes;
      last_scene_pass = pass;
      seen.scene_in_letterbox |= x.Ui.VisualSceneShown && x.Layers.VisualSceneTransparent;
      seen.snow_in_letterbox |= x.Weather.WeatherOn && x.Weather.WeatherFrame == 1;
      seen.sky_in_letterbox |= x.Game.FieldBackImage == show::kSky;
    }
    if (const clsDirectDraw* primary = x.Screen.PrimarySurface.get())
      seen.dusk_target |= primary->Fading() && primary->TargetEntries()[7].red == dusk_red;
    real(x, skip);
    if (pass >= kShowPasses) x.Run.QuitRequested = true;
  };

  // The scene covers the letterbox's bars (and the map's title on them) with its own.
  h.window.on_present = [&](const gfx::Surface& frame) {
    if (!ctx.Layers.LetterboxOn || !ctx.Ui.VisualSceneShown) return;
    ++seen.scene_frames;
    const int32_t bar = kLetterboxBar;
    if (!RowsBlack(frame, 0, bar) || !RowsBlack(frame, frame.Height() - bar, bar)) ++seen.frames_with_open_bars;
  };

  EXPECT_EQ(h.Run(""), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(ctx.Map.CurrentMapName, "town.map");
  EXPECT_EQ(ctx.Game.GlobalCounters[show::kSeen], "1");
  EXPECT_EQ(seen.scene_passes, 1) << "it plays once, inside one pass";
  EXPECT_TRUE(seen.scene_in_letterbox);
  EXPECT_TRUE(seen.snow_in_letterbox);
  EXPECT_TRUE(seen.sky_in_letterbox);
  EXPECT_TRUE(seen.dusk_target);
  EXPECT_GT(seen.scene_frames, 0);
  EXPECT_EQ(seen.frames_with_open_bars, 0) << "of " << seen.scene_frames;

  // The bars grew and withdrew: 81 presents 5 ms apart each way.
  int steps = 0;
  const auto& ticks = h.window.present_ticks;
  for (size_t i = 1; i < ticks.size(); ++i) steps += ticks[i] - ticks[i - 1] == 5 ? 1 : 0;
  EXPECT_GE(steps, 2 * 80);

  // Afterwards the screen is plain again and the gate is open.
  EXPECT_FALSE(ctx.Layers.LetterboxOn);
  EXPECT_EQ(ctx.Layers.AppliedScreenMode, 0);
  EXPECT_FALSE(ctx.Ui.VisualSceneShown);
  EXPECT_FALSE(ctx.Weather.WeatherOn);
  EXPECT_EQ(ctx.Game.FieldBackImage, "");
  const clsLayer5& map = *ctx.Map.MapLayer;
  for (int32_t hy = 2 * show::kGateTileY; hy < 2 * show::kGateTileY + 2; ++hy)
    for (int32_t hx = 2 * show::kGateTileX; hx < 2 * show::kGateTileX + 4; ++hx)
      EXPECT_EQ(map.GetLayer5(hx, hy), 0) << hx << "," << hy;
  EXPECT_EQ(ctx.Sound.CurrentBgm, show::kMusic);
  EXPECT_EQ(testing::Texts(ctx.Sound.PlayingSounds), std::vector<std::string>{""}) << "the wind stopped";
  bool wind_looped = false, chimed_once = false;
  for (const auto& e : h.audio.Effects()) {
    wind_looped |= e.file.filename() == show::kWind && e.plays > 0;
    chimed_once |= e.file.filename() == show::kChime && e.plays == 1 && !e.looping;
  }
  EXPECT_TRUE(wind_looped);
  EXPECT_TRUE(chimed_once) << "the chime is an effect that rings once, not an MP3 that repeats";
  EXPECT_TRUE(h.audio.Mp3().empty());

  // The player walked on through the gate.
  const clsCharacters& player = *ctx.Engine.Characters[0];
  EXPECT_GE(player.Y(), kBeyondY);
  EXPECT_GE(std::stoi(ctx.Game.GlobalCounters[show::kBeyond]), 1);
  EXPECT_LT(kStepY, kBeyondY);
  EXPECT_EQ(pass, kShowPasses) << "the game went on";
  EXPECT_FALSE(ctx.Run.InTriggerLoop);
}

}  // namespace
}  // namespace velna::runtime
