// The weather: loading a scrolling picture or an animation from vscenes, and what each
// frame draws of it into the map view.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/bmp.h"
#include "runtime/screen/weather.h"
#include "tests/runtime/screen/screen_fixture.h"
#include "tests/platform/gfx/rle_stream.h"
#include "tests/runtime/startup/game_fixture.h"

namespace velna::runtime {
namespace {

using testing::ScreenFixture;

struct WeatherTest : ::testing::Test {
  WeatherTest() { f.WriteWeatherPictures(); }
  WeatherState& w() { return f.ctx().Weather; }
  ScreenFixture f;
};

TEST_F(WeatherTest, SpeedsOutsideOneToAHundredScrollThree) {
  const struct {
    int16_t given;
    int16_t speed;
  } cases[] = {{0, 3}, {1, 1}, {100, 100}, {101, 3}, {-5, 3}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.given);
    ASSERT_TRUE(LoadWeatherImage(f.ctx(), "rain.bmp", k.given));
    EXPECT_TRUE(w().WeatherOn);
    EXPECT_EQ(w().WeatherFrame, 0);
    EXPECT_EQ(w().WeatherMode, k.speed);
    EXPECT_EQ(w().WeatherOffset, 0);
    EXPECT_EQ(w().WeatherName, "rain.bmp");
    DrawWeather(f.ctx());
    EXPECT_EQ(w().WeatherOffset, k.speed);
  }
}

TEST_F(WeatherTest, AnOffsetOf480IsHeldOneFrameThenStartsAgain) {
  ASSERT_TRUE(LoadWeatherImage(f.ctx(), "RAIN.BMP", 3));
  w().WeatherOffset = 477;
  DrawWeather(f.ctx());
  EXPECT_EQ(w().WeatherOffset, 480);
  // The whole picture is then the bottom part, drawn at the top of the view.
  clsDirectDraw& view = f.ctx().Map.MapLayer->GetVisibleSurface();
  const uint32_t rain = view.GetMatchColor(ScreenFixture::RainColour());
  int rain_at_top = 0;
  for (int32_t y = 0; y < 40; ++y)
    if (ScreenFixture::IsRain(0, y) && view.Surface()->GetPixel(0, y) == rain) ++rain_at_top;
  EXPECT_EQ(rain_at_top, 6);
  DrawWeather(f.ctx());
  EXPECT_EQ(w().WeatherOffset, 0);
}

TEST_F(WeatherTest, FramesPlayUpToTheFirstMissingNumber) {
  ASSERT_TRUE(LoadWeatherFrames(f.ctx(), "snow"));
  EXPECT_TRUE(w().WeatherOn);
  EXPECT_EQ(w().WeatherFrame, 1);
  EXPECT_EQ(w().WeatherFrames.size(), 2u) << "00 and 01; 03 follows a gap";
  std::vector<int16_t> drawn;
  for (int i = 0; i < 5; ++i) {
    drawn.push_back(w().WeatherMode);
    DrawWeather(f.ctx());
  }
  EXPECT_EQ(drawn, (std::vector<int16_t>{0, 1, 0, 1, 0}));
}

TEST_F(WeatherTest, WhatCannotBeLoadedChangesNothing) {
  ASSERT_TRUE(LoadWeatherImage(f.ctx(), "rain.bmp", 7));
  const clsDirectDraw* picture = w().WeatherFrames.front().get();
  f.h.WriteFile("outside.bmp", "BM");
  f.h.WriteFile("vscenes/hail.bmp", "not read: the name below leaves vscenes");
  for (const char* name : {"missing.bmp", "..\\outside.bmp", "../outside.bmp", "\\..\\outside.bmp", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(LoadWeatherImage(f.ctx(), name, 3));
    EXPECT_FALSE(LoadWeatherFrames(f.ctx(), name));
    EXPECT_TRUE(w().WeatherOn);
    EXPECT_EQ(w().WeatherFrame, 0);
    EXPECT_EQ(w().WeatherMode, 7);
    EXPECT_EQ(w().WeatherName, "rain.bmp");
    ASSERT_EQ(w().WeatherFrames.size(), 1u);
    EXPECT_EQ(w().WeatherFrames.front().get(), picture);
  }
}

// A picture there that cannot be read loads no weather, as a missing one, but the log names it
// and why, once for each load (caught before: not a word).
TEST_F(WeatherTest, APictureThatCannotBeReadIsNamedInTheLog) {
  f.h.game.Write("vscenes/hail.bmp", "BM");
  f.h.game.Write("vscenes/sleet00.bmp", "not a picture");
  EXPECT_FALSE(LoadWeatherImage(f.ctx(), "hail.bmp", 3));
  EXPECT_FALSE(LoadWeatherFrames(f.ctx(), "sleet"));
  for (const char* name : {"vscenes/hail.bmp", "vscenes/sleet00.bmp"}) {
    const std::string said = (f.h.game / name).string() + ": it is no BMP picture; the game plays without this picture";
    EXPECT_EQ(testing::CountLog(f.h, said), 1) << f.h.log.str();
  }
}

TEST_F(WeatherTest, NothingIsDrawnWhileOffOrInLowDetail) {
  ASSERT_TRUE(LoadWeatherImage(f.ctx(), "rain.bmp", 5));
  f.ctx().Map.MapLayer->SkipLayer1(true);
  DrawWeather(f.ctx());
  EXPECT_EQ(w().WeatherOffset, 0) << "low detail draws none";
  EXPECT_TRUE(w().WeatherOn) << "but the weather stays on";
  f.ctx().Map.MapLayer->SkipLayer1(false);
  StopWeather(f.ctx());
  EXPECT_FALSE(w().WeatherOn);
  DrawWeather(f.ctx());
  EXPECT_EQ(w().WeatherOffset, 0);
}

// Every frame is held while the weather plays: the runtime's one picture budget bounds them,
// the frames past it are named in the log, and the game plays on with those that fit. Caught
// before: nothing bounded the sum (100 frames of 1 KB each asked for 25.6 GB).
TEST_F(WeatherTest, FramesPastThePictureBudgetAreNamedAndTheRestPlay) {
  gfx::PictureBudget& budget = f.ctx().DirectDraw.Pictures();
  const uint64_t each = gfx::SurfaceBytes(64, 48, f.ctx().DirectDraw.DisplayFormat());
  budget.SetBound(budget.InUse() + 3 * each);
  for (int n = 0; n < 6; ++n) f.h.game.Write("vscenes/drift0" + std::to_string(n) + ".bmp", testsupport::EmptyRleBmp(64, 48));
  ASSERT_TRUE(LoadWeatherFrames(f.ctx(), "drift"));
  EXPECT_EQ(w().WeatherFrames.size(), 3u);
  EXPECT_LE(budget.InUse(), budget.Bound());
  const std::string refused = (f.h.game / "vscenes/drift03.bmp").string() + ": " +
                              std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget));
  EXPECT_NE(f.h.log.str().find(refused), std::string::npos) << f.h.log.str();
  EXPECT_NE(f.h.log.str().find("; the game plays without this picture"), std::string::npos);
  DrawWeather(f.ctx());

  // 8192 x 8192 claimed by 1 KB: refused before the memory is taken, the weather as it was.
  budget.SetBound(budget.InUse() + (uint64_t{1} << 20));
  for (int n = 0; n < 10; ++n) f.h.game.Write("vscenes/huge0" + std::to_string(n) + ".bmp", testsupport::EmptyRleBmp(8192, 8192));
  EXPECT_FALSE(LoadWeatherFrames(f.ctx(), "huge"));
  EXPECT_FALSE(LoadWeatherImage(f.ctx(), "huge05.bmp", 3));
  EXPECT_EQ(w().WeatherFrames.size(), 3u);
  EXPECT_EQ(testing::CountLog(f.h, (f.h.game / "vscenes/huge05.bmp").string() + ": " +
                                       std::string(gfx::BmpErrorText(gfx::BmpError::OverBudget)) + " (" +
                                       std::to_string(budget.InUse()) + " of " + std::to_string(budget.Bound()) +
                                       " bytes in use); the game plays without this picture"),
            1)
      << f.h.log.str();
}

// In full screen a rain picture saved run-length plays as the same picture saved plain.
// Caught before: "잘못된 비트맵 파일입니다." and its OK ended the runtime.
TEST(FullScreenWeather, ARunLengthRainPictureIsDrawnAsThePlainOne) {
  ScreenFixture f(8);
  f.WriteWeatherPictures();
  ASSERT_TRUE(LoadWeatherImage(f.ctx(), "rain.bmp", 3));
  BitmapBits plain;
  f.ctx().Weather.WeatherFrames.front()->GetSurfaceBits(plain, {});
  gfx::Bmp8 stored;
  ASSERT_EQ(gfx::ReadBmp8(f.h.game.Read("vscenes/rain.bmp"), stored), gfx::BmpError::None);
  f.h.game.Write("vscenes/rain.bmp", testsupport::RleBmp(stored.bottom_up, stored.width, stored.height, 8, stored.colors));
  ASSERT_TRUE(LoadWeatherImage(f.ctx(), "rain.bmp", 3));
  BitmapBits packed;
  f.ctx().Weather.WeatherFrames.front()->GetSurfaceBits(packed, {});
  EXPECT_EQ(packed.Bytes, plain.Bytes);
  EXPECT_TRUE(f.h.boxes.Shown().empty());
  DrawWeather(f.ctx());
}

// A rain picture that cannot be held is named in the log and the game plays on with the
// weather it had, in a window and in full screen alike. Caught before: past a surface's memory
// a window showed a box whose OK ended the game; full screen ended on a run-length picture
// of negative height.
TEST(UnheldWeather, ARainPictureThatCannotBeHeldIsNamedAndTheGamePlaysOn) {
  testsupport::BmpBuilder upside;
  upside.width = 64;
  upside.height = -64;
  upside.compression = 1;
  upside.rows = {0, 1};
  const struct {
    const char* what;
    int bits;
    std::vector<uint8_t> file;
    gfx::BmpError why;
  } cases[] = {
      {"a window, past a surface's memory", 32, testsupport::EmptyRleBmp(16384, 4100), gfx::BmpError::TooLarge},
      {"a window, negative height", 32, upside.Build(), gfx::BmpError::Damaged},
      {"full screen, negative height", 8, upside.Build(), gfx::BmpError::Damaged},
      {"full screen, past a surface's side", 8, testsupport::EmptyRleBmp(gfx::kMaxSurfaceSide + 1, 2),
       gfx::BmpError::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenFixture f(c.bits);
    f.WriteWeatherPictures();
    ASSERT_TRUE(LoadWeatherImage(f.ctx(), "rain.bmp", 3));
    f.h.game.Write("vscenes/storm.bmp", c.file);
    EXPECT_FALSE(LoadWeatherImage(f.ctx(), "storm.bmp", 3));
    EXPECT_TRUE(f.h.boxes.Shown().empty());
    EXPECT_EQ(testing::CountLog(f.h, (f.h.game / "vscenes/storm.bmp").string() + ": " +
                                         std::string(gfx::BmpErrorText(c.why))),
              1)
        << f.h.log.str();
    DrawWeather(f.ctx());
  }
}

TEST_F(WeatherTest, APictureSmallerThanTheViewIsDrawnAsFarAsItGoes) {
  const std::vector<uint8_t> tiny = gfx::WriteBmp8(1, 1, std::vector<uint8_t>{0}, gfx::DefaultPaletteEntries());
  f.h.game.Write("vscenes/dot.bmp", tiny);
  ASSERT_TRUE(LoadWeatherImage(f.ctx(), "dot.bmp", 50));
  for (int i = 0; i < 12; ++i) DrawWeather(f.ctx());
  EXPECT_EQ(w().WeatherOffset, 100) << "moved 50 a frame, wrapped after 480";
}

}  // namespace
}  // namespace velna::runtime
