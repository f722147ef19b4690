// The screenshot key: one picture of the back buffer a press, named from the local time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/bmp.h"
#include "runtime/screen/render_frame.h"
#include "runtime/screen/screenshot.h"
#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime {
namespace {

using testing::ScreenFixture;

// Keeps the order in which List gives the names; the tests below compare whole lists and take the
// last entry as the newest shot.
std::vector<std::string> Shots(const ScreenFixture& f) {
  std::vector<std::string> shots;
  for (const std::string& name : f.h.game.List())
    if (name.ends_with(".bmp")) shots.push_back(name);
  return shots;
}

TEST(Screenshot, NamesFromTheLocalTime) {
  // The year keeps two digits and every field is padded to two, so 2009 starts with 09 and
  // midnight is 000000. The first shot of a second has no number; later ones count from 2.
  EXPECT_EQ(ScreenshotName({2026, 3, 9, 21, 5, 7}, 1), "260309210507.bmp");
  EXPECT_EQ(ScreenshotName({2026, 3, 9, 21, 5, 7}, 2), "260309210507_2.bmp");
  EXPECT_EQ(ScreenshotName({2009, 12, 31, 0, 0, 0}, 11), "091231000000_11.bmp");
}

// What a joiner's download leaves in place as the player's own: exactly the names shots get.
TEST(Screenshot, ItsNamesAreKnownForTheShotsTheyAre) {
  for (const char* shot : {"260309210507.bmp", "260309210507_2.bmp", "091231000000_11.bmp"})
    EXPECT_TRUE(IsScreenshotName(shot)) << shot;
  // Near misses, each wrong in one way: a digit short or over, a number 1 that is never given out,
  // a leading zero, a missing number, a letter, upper case, a trailing dot.
  for (const char* other : {"26030921050.bmp", "2603092105077.bmp", "260309210507_1.bmp", "260309210507_02.bmp",
                            "260309210507_.bmp", "26030921050a.bmp", "260309210507.BMP", "260309210507.bmp.",
                            "town.bmp"})
    EXPECT_FALSE(IsScreenshotName(other)) << other;
}

TEST(Screenshot, OneFileAPressAndANumberForMoreInOneSecond) {
  ScreenFixture f;
  // The time stands still until the test moves it, so the next presses all fall in one second and
  // need numbers.
  f.h.local_time.time = {2026, 3, 9, 21, 5, 7};
  // The last frame is drawn with the key up. The release has to be seen by a frame before another
  // press can count as new.
  auto frames_with_key = [&f](int frames) {
    f.h.window.keys.SetKey(kScreenshotKey, true);
    for (int i = 0; i < frames; ++i) f.Draw();
    f.h.window.keys.SetKey(kScreenshotKey, false);
    f.Draw();
  };
  frames_with_key(3);
  EXPECT_EQ(Shots(f), (std::vector<std::string>{"260309210507.bmp"})) << "held three frames: one shot";
  frames_with_key(1);
  // Another loop drawing the frames makes no difference: the key's state is the runtime's.
  f.h.window.keys.SetKey(kScreenshotKey, true);
  RenderFrame(f.ctx(), false);
  f.h.window.keys.SetKey(kScreenshotKey, false);
  RenderFrame(f.ctx(), false);
  EXPECT_EQ(Shots(f), (std::vector<std::string>{"260309210507.bmp", "260309210507_2.bmp", "260309210507_3.bmp"}));
  // A new second starts again at the plain name, which sorts after the earlier ones.
  f.h.local_time.time.Second = 8;
  frames_with_key(2);
  EXPECT_EQ(Shots(f).back(), "260309210508.bmp");
}

TEST(Screenshot, A32BitScreenIsWrittenAs24BitPixelsOfTheBackBuffer) {
  ScreenFixture f(32);
  f.h.window.keys.SetKey(kScreenshotKey, true);
  f.Draw();
  const std::vector<std::string> shots = Shots(f);
  // An ASSERT, because shots[0] is read next.
  ASSERT_EQ(shots.size(), 1u);
  const std::vector<uint8_t> file = f.h.game.Read(shots[0]);
  gfx::BmpInfo info;
  ASSERT_EQ(gfx::ParseBmp(file, info), gfx::BmpError::None);
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.bit_count, 24);
  const gfx::Surface& back = *f.Back().Surface();
  // A sample of 160 rows by 128 columns, 20480 pixels.
  for (int32_t y = 0; y < 480; y += 3) {
    for (int32_t x = 0; x < 640; x += 5) {
      // The file's rows run bottom-up, so screen row y is row 479 - y, and each pixel takes three
      // bytes.
      const uint8_t* px = file.data() + info.data_offset + static_cast<size_t>(479 - y) * info.stride + x * 3;
      // The bytes are blue, green, red. They are joined with red on top, the 32-bit back buffer's
      // layout and the reverse of the fixture's Rgb.
      const uint32_t rgb = uint32_t{px[2]} << 16 | uint32_t{px[1]} << 8 | px[0];
      ASSERT_EQ(rgb, back.GetPixel(x, y)) << x << "," << y;
    }
  }
}

TEST(Screenshot, An8BitScreenIsWrittenWithTheScreenPalette) {
  ScreenFixture f(8);
  f.ctx().Screen.Palette = gfx::DefaultPaletteEntries();
  // One entry differs from the default palette, so a shot written with the default colours would
  // fail the comparison below.
  f.ctx().Screen.Palette[3] = {1, 2, 3, 0};
  f.h.window.keys.SetKey(kScreenshotKey, true);
  f.Draw();
  const std::vector<std::string> shots = Shots(f);
  ASSERT_EQ(shots.size(), 1u);
  gfx::Bmp8 shot;
  ASSERT_EQ(gfx::ReadBmp8(f.h.game.Read(shots[0]), shot), gfx::BmpError::None);
  EXPECT_EQ(shot.colors, f.ctx().Screen.Palette);
  const gfx::Surface& back = *f.Back().Surface();
  // Indices are compared, not colours, so the changed entry has no effect here and every pixel can
  // be checked.
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x)
      ASSERT_EQ(shot.bottom_up[static_cast<size_t>(479 - y) * 640 + static_cast<size_t>(x)], back.GetPixel(x, y));
}

}  // namespace
}  // namespace velna::runtime
