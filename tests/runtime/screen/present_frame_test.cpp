// Presenting the back buffer when it changed: a picture that did not change since the last
// present is not presented again, and a change within some rows names just those rows.
#include "runtime/screen/present_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/palette.h"
#include "tests/runtime/screen/screen_fixture.h"

namespace velna::runtime {
namespace {

using testing::FakeGameWindow;
using testing::Rgb;
using testing::ScreenFixture;

struct PresentCase {
  const char* name;
  int bits;
  std::function<void(ScreenFixture&)> change;  // between the first present and the second
  bool presented;                              // the second present went to the window
  std::vector<FakeGameWindow::Band> bands;     // and the rows it named (none: the whole frame)
};

TEST(PresentChangedFrame, OnlyAChangedPictureIsPresentedAndOnlyItsChangedRowsAreNamed) {
  auto dot = [](int32_t x, int32_t y) {
    return [x, y](ScreenFixture& f) { f.Back().BltColorFill(x, y, 1, 1, f.Raw(Rgb(255, 0, 255))); };
  };
  auto both = [](std::function<void(ScreenFixture&)> a, std::function<void(ScreenFixture&)> b) {
    return [a, b](ScreenFixture& f) {
      a(f);
      b(f);
    };
  };
  auto recolour = [](ScreenFixture& f) {
    gfx::PaletteEntries p = f.ctx().DirectDraw.DisplayPalette()->Entries();
    p[5].red = static_cast<uint8_t>(p[5].red + 1);
    f.ctx().DirectDraw.SetDisplayPalette(std::make_shared<gfx::Palette>(p));
  };
  const PresentCase cases[] = {
      {"nothing drawn", 32, [](ScreenFixture&) {}, false, {}},
      {"the same picture drawn again", 32, [](ScreenFixture& f) { f.Draw(); }, false, {}},
      {"one pixel", 32, dot(320, 200), true, {{200, 1}}},
      {"the first and the last row", 32, both(dot(0, 0), dot(639, 479)), true, {{0, 480}}},
      {"two rows apart: the rows between go too", 32, both(dot(5, 10), dot(600, 300)), true, {{10, 291}}},
      {"one pixel, 8-bit", 8, dot(0, 479), true, {{479, 1}}},
      {"the palette of an 8-bit display: the whole frame", 8, recolour, true, {}},
  };
  for (const PresentCase& k : cases) {
    SCOPED_TRACE(k.name);
    ScreenFixture f(k.bits);
    f.Draw();
    EXPECT_TRUE(PresentChangedFrame(f.ctx())) << "the first picture is shown";
    k.change(f);
    EXPECT_EQ(PresentChangedFrame(f.ctx()), k.presented);
    EXPECT_EQ(f.h.window.present_ticks.size(), k.presented ? 2u : 1u);
    EXPECT_EQ(f.h.window.bands, k.bands);
  }
}

TEST(PresentChangedFrame, AChangeTakenBackIsPresentedAgain) {
  ScreenFixture f;
  f.Draw();
  PresentChangedFrame(f.ctx());
  const uint32_t was = f.Back().Surface()->GetPixel(10, 10);
  f.Back().BltColorFill(10, 10, 1, 1, f.Raw(Rgb(255, 0, 255)));
  EXPECT_TRUE(PresentChangedFrame(f.ctx()));
  f.Back().BltColorFill(10, 10, 1, 1, was);
  EXPECT_TRUE(PresentChangedFrame(f.ctx())) << "the window shows the changed pixel, not the first picture";
  EXPECT_FALSE(PresentChangedFrame(f.ctx()));
}

}  // namespace
}  // namespace velna::runtime
