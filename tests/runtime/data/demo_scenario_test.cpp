// The demo game as a player starts it: made into a folder, started without options (full
// screen, an 8-bit display) under the fake clock and window, its town entered, 200 frames
// drawn. Two runs draw the same frame.
#include <gtest/gtest.h>

#include <set>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "engine/random/seeded_random.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tools/demo/demo_game.h"

namespace velna::runtime {
namespace {

constexpr int kFrames = 200;

struct DemoRun {
  int code = -1;
  uint64_t hash = 0;
  size_t colours = 0;
};

uint64_t Hash(const gfx::Surface& s, std::set<uint32_t>& colours) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t y = 0; y < s.Height(); ++y) {
    for (int32_t x = 0; x < s.Width(); ++x) {
      const uint32_t p = s.GetPixel(x, y);
      colours.insert(p);
      h = (h ^ p) * 1099511628211ull;
    }
  }
  return h;
}

DemoRun RunDemo(const char* command_line) {
  testing::RuntimeHarness h(false);
  // The NPCs walk: one seed for every run, so the runs draw alike.
  SeededRandom random(1);
  h.ctx->Engine.Random = &random;
  const auto made = demo::MakeDemoGame(h.game.Path());
  EXPECT_TRUE(made) << (made.Errors.empty() ? "" : made.Errors.front());
  int frames = 0;
  h.ctx->Calls.RenderFrame = [&frames, render = h.ctx->Calls.RenderFrame](RuntimeContext& c, bool skip) {
    render(c, skip);
    if (++frames >= kFrames) c.Run.QuitRequested = true;
  };
  DemoRun run;
  run.code = h.Run(command_line);
  RuntimeContext& c = *h.ctx;
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;
  EXPECT_EQ(frames, kFrames);
  EXPECT_EQ(c.Map.CurrentMapName, "town.map");
  EXPECT_EQ(c.Map.CurrentMapTitle, "평화로운 마을");
  EXPECT_EQ(c.Map.NPCCount, 6);
  EXPECT_EQ(c.Engine.Characters.size(), 14u);
  EXPECT_TRUE(c.Entry.LocationLabel.Visible) << "the town shows its title";
  const clsCharacters& player = *c.Engine.Characters[0];
  EXPECT_TRUE(player.Visible());
  EXPECT_EQ(player.ImageName(), "hero.bmp");
  EXPECT_EQ(player.X(), 76 + 2);
  EXPECT_EQ(player.Y(), 60 + 6);
  EXPECT_EQ(c.Map.MapLayer->GetChar(player.X(), player.Y()), 0) << "the player stands on the grid";
  std::set<uint32_t> colours;
  run.hash = Hash(*c.Screen.BackBuffer->Surface(), colours);
  run.colours = colours.size();
  return run;
}

TEST(DemoGameTest, StartsInTheTownAndDrawsTheSameFrameEveryRun) {
  const DemoRun first = RunDemo("");
  EXPECT_EQ(first.code, 0);
  EXPECT_GT(first.colours, 20u) << "the town is drawn, not a blank screen";
  const DemoRun second = RunDemo("");
  EXPECT_EQ(second.hash, first.hash);
}

TEST(DemoGameTest, RunsInAWindowToo) {
  const DemoRun run = RunDemo("/W");
  EXPECT_EQ(run.code, 0);
  EXPECT_GT(run.colours, 20u);
}

}  // namespace
}  // namespace velna::runtime
