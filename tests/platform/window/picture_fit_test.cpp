#include "platform/window/picture_fit.h"

#include <gtest/gtest.h>

namespace velna::window {
namespace {

TEST(FitPicture, LargestWholeScaleCentred) {
  struct Case {
    OutputSize out;
    PictureFit fit;
  } cases[] = {
      {{640, 480}, {1, 0, 0}},        // the window itself
      {{1024, 768}, {1, 192, 144}},   // too small for 2: centred at 1
      {{1280, 960}, {2, 0, 0}},
      {{1920, 1080}, {2, 320, 60}},   // height limits: 1080 / 480 = 2
      {{2560, 1440}, {3, 320, 0}},
      {{3840, 2160}, {4, 640, 120}},
      {{1279, 960}, {1, 319, 240}},   // one pixel short of 2
      {{600, 400}, {1, -20, -40}},    // smaller than the picture: its middle shows
      {{0, 0}, {1, -320, -240}},      // no output yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(c.out), c.fit) << c.out.width << "x" << c.out.height;
  }
}

TEST(WindowToGame, ThroughScaleAndOffsetClampedToThePicture) {
  struct Case {
    OutputSize window;
    OutputSize output;
    int32_t x, y;
    GamePoint game;
  } cases[] = {
      {{640, 480}, {640, 480}, 0, 0, {0, 0}},
      {{640, 480}, {640, 480}, 639, 479, {639, 479}},
      {{640, 480}, {640, 480}, 640, 480, {639, 479}},      // the edge is the last pixel
      {{640, 480}, {640, 480}, -5, -1, {0, 0}},            // captured outside the window
      {{1920, 1080}, {1920, 1080}, 320, 60, {0, 0}},
      {{1920, 1080}, {1920, 1080}, 321, 61, {0, 0}},       // a scaled pixel is 2 x 2
      {{1920, 1080}, {1920, 1080}, 322, 62, {1, 1}},
      {{1920, 1080}, {1920, 1080}, 1599, 1019, {639, 479}},
      {{1920, 1080}, {1920, 1080}, 100, 30, {0, 0}},       // the black bars: nearest edge
      {{1920, 1080}, {1920, 1080}, 1900, 1070, {639, 479}},
      {{1920, 1080}, {1920, 1080}, 100, 500, {0, 220}},
      {{1024, 768}, {1024, 768}, 192 + 10, 144 + 20, {10, 20}},
      // A high-density screen: 960 x 540 points drawn on 1920 x 1080 pixels.
      {{960, 540}, {1920, 1080}, 160, 30, {0, 0}},
      {{960, 540}, {1920, 1080}, 161, 31, {1, 1}},
      {{960, 540}, {1920, 1080}, 799, 509, {639, 479}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowToGame(c.x, c.y, c.window, c.output), c.game)
        << c.window.width << "x" << c.window.height << " at " << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace velna::window
