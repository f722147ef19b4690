// SETWALL, SETTILE and FADETO from scripts, on the real engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/bmp.h"
#include "runtime/screen/render_frame.h"
#include "tests/runtime/interpreter/scene_fixture.h"

namespace velna::runtime {
namespace {

using testing::LoggedMessage;
using testing::SceneFixture;

// An 8-bit picture whose palette is all one colour.
std::vector<uint8_t> PaletteFile(uint8_t r, uint8_t g, uint8_t b) {
  gfx::PaletteEntries colours{};
  for (auto& e : colours) e = {r, g, b, 0};
  const std::vector<uint8_t> rows(16, 0);
  return gfx::WriteBmp8(4, 4, rows, colours);
}

TEST(SetWall, WritesAWallInsideTheBorderRing) {
  SceneFixture f;  // a 30 x 20 map: layer 5 cells 0..59 by 0..39
  clsLayer5& view = *f.ctx().Map.MapLayer;
  const struct {
    const char* line;
    int32_t x, y;
    uint8_t value;
    const char* logged;
  } cases[] = {
      {"SETWALL 1, 1, TRUE", 1, 1, 1, ""},
      {"SETWALL 1, 1, 0", 1, 1, 0, ""},
      {"SETWALL 58, 38, true", 58, 38, 1, ""},
      {"SETWALL 58, 38, FALSE", 58, 38, 0, ""},
      {"SETWALL 0, 5, TRUE", 0, 5, 0, "Layer 5 한도를 벗어난 위치입니다 : 0,5"},
      {"SETWALL 59, 5, TRUE", 59, 5, 0, "Layer 5 한도를 벗어난 위치입니다 : 59,5"},
      {"SETWALL 5, 39, TRUE", 5, 39, 0, "Layer 5 한도를 벗어난 위치입니다 : 5,39"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    const size_t boxes = f.h.boxes.Shown().size();
    if (*k.logged) f.h.boxes.Expect(ui::MsgAnswer::Ok);
    f.RunLines({k.line});
    EXPECT_EQ(view.GetLayer5(k.x, k.y), k.value);
    if (*k.logged) {
      ASSERT_EQ(f.h.boxes.Shown().size(), boxes + 1);
      EXPECT_EQ(LoggedMessage(f.h.boxes.Shown().back().text), k.logged);
    } else {
      EXPECT_EQ(f.h.boxes.Shown().size(), boxes);
    }
  }
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  f.RunLines({"SETWALL 3, 3"});
  EXPECT_NE(f.h.boxes.Shown().back().text.find("9 - Subscript out of range"), std::string::npos)
      << "the flag is needed";
}

// The wall a script sets stops walkers: the movement test and the walk to a place.
TEST(SetWall, AfterSetWallNoOneStepsThere) {
  SceneFixture f;
  clsCharacters& npc = f.Npc(0, "A", 6, 2);  // a 2 x 2 box two fine cells right of the wall
  ASSERT_TRUE(npc.CheckThere(2, 2, true));
  f.RunLines({"SETWALL 1, 1, TRUE"});
  EXPECT_FALSE(npc.CheckThere(2, 2, true));
  EXPECT_FALSE(npc.CheckThere(3, 3, true));
  EXPECT_TRUE(npc.CheckThere(4, 2, true));
  f.h.boxes.Expect(ui::MsgAnswer::Ok);
  f.RunLines({"GOTHERE 8, 2, 2"});
  EXPECT_NE(f.h.boxes.Shown().back().text.find("이 곳은 벽입니다 이동할 수 없습니다 : 2,2"), std::string::npos);
  EXPECT_EQ(npc.X(), 6);
  f.RunLines({"SETWALL 1, 1, FALSE"});
  EXPECT_TRUE(npc.CheckThere(2, 2, true));
}

TEST(SetTile, ChangesNothingAndLogsNothing) {
  SceneFixture f;
  clsLayer5& view = *f.ctx().Map.MapLayer;
  const int16_t before = view.GetLayer1(1, 1);
  for (const char* line : {"SETTILE 1, 1, 1, 1", "SETTILE 1, 1, 9, 1", "SETTILE 1, 1"}) {
    SCOPED_TRACE(line);
    f.RunLines({line});
    EXPECT_EQ(view.GetLayer1(1, 1), before);
  }
  EXPECT_TRUE(f.h.boxes.Shown().empty());
}

struct FadeToTest : ::testing::Test {
  FadeToTest() {
    f.WriteWeatherPictures();
    f.h.game.Write("pals/dusk.bmp", PaletteFile(200, 100, 50));
    f.h.game.Write("mapchips.bmp", PaletteFile(10, 20, 30));
  }
  // The primary surface of a full screen (with the palette of mapchips.bmp) or a window.
  void Display(bool full) {
    RuntimeContext& c = f.ctx();
    c.Run.FullScreen = full;
    c.Screen.PrimarySurface = std::make_unique<clsDirectDraw>();
    InitializeSurfaceArgs args;
    args.PrimarySurface = true;
    if (full) {
      args.FlippingCount = 1;
      args.PalettePath = (f.h.game.Path() / "mapchips.bmp").string();
    }
    ASSERT_TRUE(c.Screen.PrimarySurface->InitializeSurface(&c.DirectDraw, args));
  }
  gfx::PaletteEntry Target() { return f.ctx().Screen.PrimarySurface->TargetEntries()[7]; }
  SceneFixture f;
};

TEST_F(FadeToTest, TheTargetIsThePalsPictureElseTheSceneElseTheMapSheet) {
  Display(false);
  const auto rain = f.h.game.Read("vscenes/rain.bmp");
  const uint8_t rain_red = rain[54 + 7 * 4 + 2];  // entry 7 of the colour table (BGRA)
  const struct {
    const char* scene;  // VISUALSCENE line before, or null
    const char* line;
    uint8_t red;
  } cases[] = {
      {nullptr, "FADETO dusk.bmp", 200},
      {nullptr, "FADETO DUSK.BMP, 4", 200},
      {nullptr, "FADETO -", 10},
      {nullptr, "FADETO ..\\pals\\dusk.bmp", 10},
      {"VISUALSCENE rain.bmp", "FADETO -", rain_red},
      {"VISUALSCENE rain.bmp", "FADETO dusk.bmp", 200},
      // A scene keyed over the map: the map's palette.
      {"VISUALSCENE rain.bmp, TRUE", "FADETO -", 10},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    f.ctx().Ui.VisualSceneShown = false;
    if (k.scene) f.RunLines({k.scene});
    const int frames = f.frames;
    f.RunLines({k.line});
    EXPECT_EQ(Target().red, k.red);
    EXPECT_FALSE(f.ctx().Screen.PrimarySurface->Fading()) << "a window has no palette to fade";
    EXPECT_EQ(f.frames, frames) << "a window never waits";
  }
}

TEST_F(FadeToTest, TheFullScreenWaitsUnlessTold) {
  Display(true);
  int frames = f.frames;
  f.RunLines({"FADETO dusk.bmp, 255"});
  EXPECT_EQ(f.frames - frames, 1) << "a step of 255 reaches the target at once";
  frames = f.frames;
  f.RunLines({"FADETO -, 255, TRUE"});
  EXPECT_EQ(f.frames, frames);
  EXPECT_TRUE(f.ctx().Screen.PrimarySurface->Fading());
  // The scene's step is read as a byte.
  f.RunLines({"VISUALSCENE rain.bmp"});
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  f.RunLines({"FADETO -, 300, TRUE"});
  EXPECT_NE(f.h.boxes.Shown().back().text.find("6 - Overflow"), std::string::npos);
  f.RunLines({"FADETO dusk.bmp, 300, TRUE"});
  EXPECT_EQ(f.ctx().Screen.PrimarySurface->FadeRange(), 300) << "a pals picture takes 16 bits";
}

// In the full screen every step of a fade reaches the window with the next frame: the
// script waits while its frames step (the wait and the frame one step each), and a fade
// begun without waiting steps once a frame of the map. A frame that changed nothing is not
// presented again.
TEST(FadeTo, EveryStepReachesTheWindow) {
  SceneFixture f(8);
  f.h.game.Write("pals/dusk.bmp", PaletteFile(200, 100, 50));
  f.h.game.Write("mapchips.bmp", PaletteFile(10, 20, 30));
  RuntimeContext& c = f.ctx();
  c.Screen.PrimarySurface = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs args;
  args.PrimarySurface = true;
  args.FlippingCount = 1;
  args.PalettePath = (f.h.game.Path() / "mapchips.bmp").string();
  ASSERT_TRUE(c.Screen.PrimarySurface->InitializeSurface(&c.DirectDraw, args));
  std::vector<int> reds;  // entry 7 of the palette of each presented frame
  f.h.window.on_present = [&](const gfx::Surface&) { reds.push_back(f.h.window.last_palette[7].red); };

  f.RunLines({"FADETO dusk.bmp, 50"});
  EXPECT_EQ(reds, (std::vector<int>{110, 200}));
  EXPECT_EQ(f.frames, 3) << "the wait ends on the frame after the last step";

  reds.clear();
  f.RunLines({"FADETO -, 50, TRUE"});
  EXPECT_TRUE(reds.empty());
  for (int frame = 0; frame < 6; ++frame) RenderFrame(c, false);
  EXPECT_EQ(reds, (std::vector<int>{150, 100, 50, 10}));
}

}  // namespace
}  // namespace velna::runtime
