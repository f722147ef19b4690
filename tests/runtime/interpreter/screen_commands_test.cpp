// VISUALSCENE, FIELDBACK, WEATHERFX, RADIUSMASKING, LSTRENGH and SCREENCOMPONENT run from
// scripts on the real engine: what each leaves on the screen state and the lines it logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/layer5/cls_layer5.h"
#include "tests/runtime/interpreter/scene_fixture.h"
#include "tests/runtime/startup/game_fixture.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::LoggedMessage;
using testing::SceneFixture;

// Gtest builds a new fixture for each test, so screen state is not carried from one test to the
// next. Within a test the rows of a table share one context, and a row may start from what the row
// before it left.
struct ScreenCommands : ::testing::Test {
  ScreenCommands() { f.WriteWeatherPictures(); }
  RuntimeContext& ctx() { return f.ctx(); }
  clsLayer5& view() { return *f.ctx().Map.MapLayer; }
  // A missing scene as the player is shown it: the host's separator throughout.
  std::string Vscenes(std::string name) {
    // Only the separators change; dots are not resolved. "..\vscenes\rain.bmp" is expected as
    // "/vscenes/../vscenes/rain.bmp" after the game's path.
    std::replace(name.begin(), name.end(), '\\', '/');
    return f.h.game.Path().string() + "/vscenes/" + name;
  }
  // Runs one line; `logged` the message it must log (empty: none).
  void RunLogging(const std::string& line, const std::string& logged) {
    // Boxes add up over a test, so each line is judged by how many it adds.
    const size_t before = f.h.boxes.Shown().size();
    // The answer must be queued before the run, because the box comes up while the script is
    // running.
    if (!logged.empty()) f.h.boxes.Expect(ui::MsgAnswer::Ok);
    f.RunLines({line});
    const auto& shown = f.h.boxes.Shown();
    if (logged.empty()) {
      EXPECT_EQ(shown.size(), before);
    } else {
      // ASSERT leaves this helper before back() could read an empty list. It returns only from
      // here, so the caller's loop goes on to its next row.
      ASSERT_EQ(shown.size(), before + 1);
      EXPECT_EQ(LoggedMessage(shown.back().text), logged);
    }
  }
  SceneFixture f;
};

TEST_F(ScreenCommands, VisualScene) {
  // The second argument keys the scene only when it spells TRUE, in any letter case; 1 leaves it
  // unkeyed. A name with a parent step, a wildcard or a drive is logged as missing, even where the
  // path would lead to the rain.bmp that the first row shows.
  const struct {
    const char* line;
    bool shown;
    bool keyed;
    const char* missing;  // the name logged as missing, or null
  } cases[] = {
      {"VISUALSCENE rain.bmp", true, false, nullptr},
      {"VISUALSCENE RAIN.BMP, false", true, false, nullptr},
      {"VISUALSCENE rain.bmp, TRUE", true, true, nullptr},
      {"VISUALSCENE rain.bmp, tRuE", true, true, nullptr},
      {"VISUALSCENE rain.bmp, 1", true, false, nullptr},
      {"VISUALSCENE none.bmp", false, false, "none.bmp"},
      {"VISUALSCENE ..\\vscenes\\rain.bmp", false, false, "..\\vscenes\\rain.bmp"},
      {"VISUALSCENE x/../rain.bmp", false, false, "x/../rain.bmp"},
      {"VISUALSCENE rai?.bmp", false, false, "rai?.bmp"},
      {"VISUALSCENE c:rain.bmp", false, false, "c:rain.bmp"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    // Cleared for each row, so that a scene shown by an earlier row cannot pass for this one. The
    // name "before" likewise reveals whether a refused scene touched the stored name.
    ctx().Ui.VisualSceneShown = false;
    testing::Put(ctx(), ctx().Layers.VisualSceneName, "before");
    const int frames = f.frames;
    RunLogging(k.line, k.missing ? "파일이 없습니다 : " + Vscenes(k.missing) : "");
    EXPECT_EQ(f.frames, frames + 1) << "one frame drawn either way";
    EXPECT_EQ(ctx().Ui.VisualSceneShown, k.shown);
    if (!k.shown) {
      EXPECT_EQ(ctx().Layers.VisualSceneName, "before");
      continue;
    }
    EXPECT_EQ(ctx().Layers.VisualSceneTransparent, k.keyed);
    ASSERT_NE(ctx().Layers.VisualSceneSurface, nullptr);
    EXPECT_EQ(ctx().Layers.VisualSceneSurface->Width(), 640);
  }
}

// A scene there that cannot be read is not shown, as a missing one, but called damaged, and the
// log also says why (caught before: only that it was missing, in the box and the log).
TEST_F(ScreenCommands, AnUnreadableSceneIsNamedWithWhy) {
  // The file exists but holds only the two signature bytes of a BMP, with no header after them, so
  // it takes the damaged path and not the missing one.
  f.h.game.Write("vscenes/torn.bmp", "BM");
  RunLogging("VISUALSCENE torn.bmp", "파일이 손상되어 읽을 수 없습니다 : " + Vscenes("torn.bmp"));
  EXPECT_FALSE(ctx().Ui.VisualSceneShown);
  EXPECT_EQ(testing::CountLog(f.h, Vscenes("torn.bmp") + ": it is no BMP picture; the game plays without this picture"),
            1)
      << f.h.log.str();
}

// The scene keyed over the map lets the map show through its transparent parts; alone it
// covers everything.
TEST_F(ScreenCommands, AKeyedSceneShowsTheMapThrough) {
  // The bare map's pixel is taken first as the reference for both scenes. The same picture is then
  // run keyed and unkeyed, so only the key can account for the difference.
  f.Draw();
  const uint32_t map_pixel = f.ShownAt(1, 1);
  f.RunLines({"VISUALSCENE rain.bmp, TRUE"});
  f.Draw();
  EXPECT_EQ(f.ShownAt(1, 1), map_pixel);
  f.RunLines({"VISUALSCENE rain.bmp"});
  f.Draw();
  EXPECT_NE(f.ShownAt(1, 1), map_pixel);
}

TEST_F(ScreenCommands, FieldBack) {
  const std::string rain = Vscenes("rain.bmp");
  const std::string scroll_log = " (또는) ";
  // Steps from -100 to 100 are taken, and one step out of range zeroes both: 101, 5 gives 0, 0.
  // Steps left out count as 0. A picture that cannot be found clears the name but still sets its
  // steps, as none.bmp with 2, 2 shows. The rows depend on their order, since the second repeats
  // the first one's picture.
  const struct {
    const char* line;
    const char* image;  // FieldBackImage after
    int16_t h, v;
    const char* logged;
  } cases[] = {
      {"FIELDBACK rain.bmp, 3, -4", "rain.bmp", 3, -4, ""},
      // The same name again only changes the steps.
      {"FIELDBACK rain.bmp, 100, -100", "rain.bmp", 100, -100, ""},
      {"FIELDBACK rain.bmp, 101, 5", "rain.bmp", 0, 0,
       "파노라마 간격이 잘못되었습니다 : 101 (또는) 5 ... 둘 다 0으로 처리되었습니다."},
      {"FIELDBACK rain.bmp, 5, -101", "rain.bmp", 0, 0,
       "파노라마 간격이 잘못되었습니다 : 5 (또는) -101 ... 둘 다 0으로 처리되었습니다."},
      {"FIELDBACK none.bmp, 2, 2", "", 2, 2, ""},
      {"FIELDBACK RAIN.bmp", "RAIN.bmp", 0, 0, ""},
      {"FIELDBACK ..\\vscenes\\rain.bmp, 1, 1", "", 1, 1, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    RunLogging(k.line, k.logged);
    EXPECT_EQ(ctx().Game.FieldBackImage, k.image);
    EXPECT_EQ(view().HScroll(), k.h);
    EXPECT_EQ(view().VScroll(), k.v);
    // The layer keeps a picture name of its own, which must be empty exactly when the game's is.
    EXPECT_EQ(view().MapBackImage().empty(), std::string(k.image).empty());
  }
}

TEST_F(ScreenCommands, FieldBackDoesNotReloadTheSamePicture) {
  f.RunLines({"FIELDBACK rain.bmp, 1, 1"});
  // The file is replaced by bytes that are no picture, so a second read would have nothing to
  // show. The new steps are still taken and the name stays.
  std::filesystem::remove(f.h.game.Path() / "vscenes" / "rain.bmp");
  f.h.game.Write("vscenes/rain.bmp", std::string("BM not a picture any more"));
  f.RunLines({"FIELDBACK rain.bmp, 2, 3"});
  EXPECT_EQ(view().HScroll(), 2);
  EXPECT_EQ(view().VScroll(), 3);
  EXPECT_EQ(ctx().Game.FieldBackImage, "rain.bmp");
}

TEST_F(ScreenCommands, WeatherFx) {
  // A first argument of 0 or 0.0 gives kind 0, while 1 and 2.5 both give kind 1. A picture that is
  // not found turns the weather off but still sets the kind and leaves one entry in the frame
  // list.
  const struct {
    const char* line;
    bool on;
    uint8_t kind;
    size_t frames;
  } cases[] = {
      {"WEATHERFX 0, rain.bmp", true, 0, 1},
      {"WEATHERFX 0, none.bmp", false, 0, 1},
      {"WEATHERFX 1, snow", true, 1, 2},
      {"WEATHERFX 0.0, RAIN.BMP, 7", true, 0, 1},
      {"WEATHERFX 2.5, nosuch", false, 1, 1},
      {"WEATHERFX 0, ..\\vscenes\\rain.bmp", false, 0, 1},
      {"WEATHERFX 1, ..\\vscenes\\snow", false, 1, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    // Weather is switched on before each row, so a row that expects it off proves that its own
    // line turned it off.
    f.RunLines({"WEATHERFX 0, rain.bmp"});
    RunLogging(k.line, "");
    WeatherState& w = ctx().Weather;
    EXPECT_EQ(w.WeatherOn, k.on);
    EXPECT_EQ(w.WeatherFrame, k.kind);
    EXPECT_EQ(w.WeatherFrames.size(), k.frames);
  }
  f.RunLines({"WEATHERFX 0, rain.bmp, 7"});
  EXPECT_EQ(ctx().Weather.WeatherMode, 7);
  EXPECT_EQ(ctx().Weather.WeatherName, "rain.bmp");
}

// The script counts radii from 1 and the view from 0, so 3 becomes index 2. An argument of 0 ends
// the night and selects no radius.
TEST_F(ScreenCommands, RadiusMaskingAndLStrengh) {
  f.RunLines({"RADIUSMASKING 1"});
  EXPECT_TRUE(view().Night());
  EXPECT_EQ(view().RadiusIndex(), 0);
  f.RunLines({"RADIUSMASKING 3"});
  EXPECT_EQ(view().RadiusIndex(), 2);
  f.RunLines({"RADIUSMASKING 0"});
  EXPECT_FALSE(view().Night());
  EXPECT_EQ(view().RadiusIndex(), 2) << "the radius stays for the next night";

  const struct {
    const char* line;
    uint8_t strength;
    const char* logged;
  } cases[] = {
      {"LSTRENGH 6", 6, ""},
      {"LSTRENGH 3", 3, ""},
      {"LSTRENGH 7", 0, "화면 밝기가 옳지 않은 값입니다 :7 0으로 지정하겠습니다."},
      {"LSTRENGH -1", 0, "화면 밝기가 옳지 않은 값입니다 :-1 0으로 지정하겠습니다."},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    // No row expects 5, so a line that changed nothing would fail its row. Values from 0 to 6 are
    // the range under test here: 7 and -1 fall just outside it and end as 0.
    view().LightningStrengh(5);
    RunLogging(k.line, k.logged);
    EXPECT_EQ(view().LightningStrengh(), k.strength);
  }
}

TEST_F(ScreenCommands, ScreenComponentSwitchesTheModeAndEndsTheScene) {
  // Steps of the bars' animation: presents 5 ms after the one before.
  const auto& ticks = f.h.window.present_ticks;
  // Counts gaps of exactly 5 ms between presents made after `from`. The gap leading to the first
  // new present is left out, so 81 steps in a row give 80 gaps.
  auto steps_since = [&](size_t from) {
    size_t n = 0;
    for (size_t i = from + 1; i < ticks.size(); ++i) n += ticks[i] - ticks[i - 1] == 5;
    return n;
  };
  f.RunLines({"VISUALSCENE rain.bmp"});
  ASSERT_TRUE(ctx().Ui.VisualSceneShown);
  // Taken after the scene was shown, so its own presents are not counted as part of the switch.
  const size_t presents = ticks.size();
  f.RunLines({"SCREENCOMPONENT 3"});
  EXPECT_FALSE(ctx().Ui.VisualSceneShown) << "a switch resets the screen effects";
  EXPECT_TRUE(ctx().Layers.LetterboxOn);
  EXPECT_EQ(steps_since(presents), 0u) << "the default \"False\" does not animate";
  EXPECT_TRUE(f.h.ShowsBackBuffer()) << "the window shows the letterbox";
  // Back to mode 0 first, so that the animated line below is again a change of mode.
  f.RunLines({"SCREENCOMPONENT 0"});
  EXPECT_FALSE(ctx().Layers.LetterboxOn);
  const size_t before_animated = ticks.size();
  f.RunLines({"SCREENCOMPONENT 3, TRUE"});
  // 81 steps, and the frames before and after them when they changed the picture.
  EXPECT_GE(steps_since(before_animated), 80u);
  // The lower bound is the 81 steps alone; the upper adds one frame before them and one after.
  EXPECT_GE(ticks.size() - before_animated, 81u);
  EXPECT_LE(ticks.size() - before_animated, 83u);
  EXPECT_TRUE(f.h.ShowsBackBuffer());
  f.RunLines({"SCREENCOMPONENT 0, FALSE"});
  EXPECT_FALSE(ctx().Layers.LetterboxOn);
  EXPECT_EQ(ctx().Layers.AppliedScreenMode, 0);
  // 256 is one more than a byte holds, and the line ends in an overflow box. Its answer has to be
  // waiting before the run.
  f.h.boxes.Expect(ui::MsgAnswer::Retry);
  f.RunLines({"SCREENCOMPONENT 256"});
  EXPECT_NE(f.h.boxes.Shown().back().text.find("6 - Overflow"), std::string::npos);
}

}  // namespace
}  // namespace velna::runtime
