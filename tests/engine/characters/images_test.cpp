/*
 * Checks how a character's picture is chosen and animated, along with its radius pulse, body box,
 * targets and suggested screen position. A test places characters on a small map, starts an
 * animation, then steps ProcessMovement and compares what is shown after each frame. When an
 * animation's list runs out the index drops to -1, while the last image stays on screen.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/characters/char_fixture.h"

namespace velna {
namespace {

using testsupport::CharFixture;
using testsupport::kOpen10x14;

// Images shown on successive acting frames (ClipX / 64 + 16 * ClipY / 64), and the results.
struct Shown {
  std::vector<int> images;
  std::vector<int16_t> results;
};
// Reads the image after the frame is processed, so entry i of both lists describes the same frame.
// ClipX 320 and ClipY 128 give 5 + 16 * 2 = 37.
Shown Play(clsCharacters& c, int frames) {
  Shown s;
  for (int i = 0; i < frames; ++i) {
    s.results.push_back(c.ProcessMovement());
    s.images.push_back(c.ClipX() / 64 + 16 * (c.ClipY() / 64));
  }
  return s;
}

TEST(Images, SpecificImageAddressesTheSheet) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  // A row holds sixteen 64-pixel images: 37 = 2 * 16 + 5, so x = 5 * 64 and y = 2 * 64. Image 200
  // is column 8 of row 12; its column is kept and the row is brought back onto the sheet.
  c.ShowSpecificImage(37);
  EXPECT_EQ(c.ClipX(), 320);
  EXPECT_EQ(c.ClipY(), 128);
  EXPECT_EQ(c.CurSpecImg(), 37);
  c.ShowSpecificImage(200);  // past the 256-pixel sheet: its last row
  EXPECT_EQ(c.ClipX(), 512);
  EXPECT_EQ(c.ClipY(), 192);

  clsDirectDraw small;
  InitializeSurfaceArgs args;
  args.Width = 1024;
  // Two rows of images, so image 37 moves from row 2 to row 1: the limit follows the current
  // sheet's height.
  args.Height = 128;
  small.InitializeSurface(&f.dd, args);
  c.SetCharImage(&small);
  c.ShowSpecificImage(37);
  EXPECT_EQ(c.ClipY(), 64);
}

TEST(Images, CharImageAniPlaysAndEnds) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  // The arguments count images from 1 and may run downwards: 3 to 1 shows 2, 1, 0.
  c.CharImageAni(3, 1, 0);
  Shown s = Play(c, 5);
  EXPECT_EQ(s.images, (std::vector<int>{2, 1, 0, 0, 0}));
  EXPECT_EQ(c.CurrentAnimationIndex(), -1);

  c.CharImageAni(0, 2, 0);  // three entries, the last one unfilled
  EXPECT_EQ(c.SpecAniFrames(), (std::vector<int32_t>{0, 1, 0}));
  c.CharImageAni(5, 5, 1);
  EXPECT_EQ(c.SpecAniFrames(), (std::vector<int32_t>{4}));
  c.CharImageAni(0, -3, 0);  // sized 4, filled from 1 down to -3: only what fits
  EXPECT_EQ(c.SpecAniFrames(), (std::vector<int32_t>{0, -1, -2, -3}));
}

TEST(Images, DelayHoldsEachFrame) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  c.ShowSpecificImage(9);
  // A delay of 2 keeps the old image for two frames; after that an entry holds for 2 + 1 frames.
  c.CharImageAni(2, 3, 2);
  Shown s = Play(c, 9);
  EXPECT_EQ(s.images, (std::vector<int>{9, 9, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(c.CurrentAnimationIndex(), -1);
}

TEST(Images, CastingMotionReturnsItsIdAndPausesAtTheEnd) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  c.Direction(3);
  c.ReadyToShot(true);
  c.SpecificImageByLine(2, 1, 10, -3, true, 255, 255);
  EXPECT_EQ(c.SpecAniFrames(), (std::vector<int32_t>{40, 41, 42, 43, 42, 41, 40}));
  Shown s = Play(c, 16);
  // The west facing's standing frame (8) stays until the delay has passed.
  EXPECT_EQ(s.images, (std::vector<int>{8, 40, 40, 41, 41, 42, 42, 43, 43, 42, 42,
                                        41, 41, 40, 40, 40}));
  std::vector<int16_t> results(16, 0);
  results[3] = -3;  // the second entry goes on screen
  EXPECT_EQ(s.results, results);
  EXPECT_EQ(c.CurrentAnimationIndex(), -1);
  EXPECT_EQ(c.LeftPausePhase(), 10);
  EXPECT_FALSE(c.ReadyToShot());
  EXPECT_EQ(c.SpecAniEndPause(), 0);
}

TEST(Images, LineRangeAndStop) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  c.SpecificImageByLine(1, 0, 0, 0, false, 2, 4);
  EXPECT_EQ(c.SpecAniFrames(), (std::vector<int32_t>{18, 19, 20}));
  c.SpecificImageByLine(3);
  EXPECT_EQ(c.SpecAniFrames(), (std::vector<int32_t>{48}));
  Play(c, 1);
  c.StopSpecAni();
  EXPECT_EQ(c.CurrentAnimationIndex(), -1);
  EXPECT_EQ(c.ClipY(), 192) << "the shown frame stays";
}

TEST(Images, DeadCharacterOnlyFinishesItsAnimation) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  c.MoveType(1);
  c.CharImageAni(4, 5, 0);
  c.KillMe();
  c.BltedInThisLoop(true);
  Shown s = Play(c, 4);
  EXPECT_EQ(s.images, (std::vector<int>{3, 4, 4, 4}));
}

TEST(Images, RadiusPulse) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(4, 4);
  c.Radius(2);
  // Three steps up, then down again; with the flag set the pulse ends at 0 and not at the starting
  // 2.
  c.StartRadiusAni(3, true);
  std::vector<int> radii;
  for (int i = 0; i < 7; ++i) {
    c.ProcessMovement();
    radii.push_back(c.Radius());
  }
  EXPECT_EQ(radii, (std::vector<int>{3, 4, 5, 4, 3, 0, 0}));

  c.Radius(254);
  c.StartRadiusAni(5);  // kept within the byte
  radii.clear();
  for (int i = 0; i < 4; ++i) {
    c.ProcessMovement();
    radii.push_back(c.Radius());
  }
  EXPECT_EQ(radii, (std::vector<int>{255, 254, 254, 254}));
}

TEST(Images, BodyBoxAndTargets) {
  CharFixture f;
  f.Map(kOpen10x14);
  auto& c = f.Add(10, 4, 4, 2, 2, 2);
  // -1 takes the own box; an omitted coordinate is 0.
  const struct {
    int32_t custom, start_x, end_x, start_y, end_y;
  } boxes[] = {{-1, 10, 13, 4, 5}, {20, 20, 23, 20, 21}, {0, 0, 3, 0, 1}};
  for (const auto& b : boxes) {
    EXPECT_EQ(c.PosStartX(b.custom), b.start_x) << b.custom;
    EXPECT_EQ(c.PosEndX(b.custom), b.end_x) << b.custom;
    EXPECT_EQ(c.PosStartY(b.custom), b.start_y) << b.custom;
    EXPECT_EQ(c.PosEndY(b.custom), b.end_y) << b.custom;
  }
  EXPECT_EQ(c.PosStartX(), 0);
  EXPECT_EQ(c.PosEndX(), 3);
  EXPECT_EQ(c.PosStartY(), 0);
  EXPECT_EQ(c.PosEndY(), 1);

  std::vector<int16_t> targets;
  c.Direction(4);
  c.GetTargets(targets);
  EXPECT_EQ(targets, std::vector<int16_t>{-1});
  f.Add(14, 5);
  f.Add(14, 3);
  c.GetTargets(targets);
  // Both touch column 14 beside rows 4 and 5 of the body. Character 2 covers row 4 and comes
  // first, so the order is by row and not by index.
  EXPECT_EQ(targets, (std::vector<int16_t>{2, 1}));
  EXPECT_EQ(c.CrashedChar(), -1) << "targets are kept apart from the contact record";
  EXPECT_TRUE(c.CheckCrashedChars(1, true));
  EXPECT_FALSE(c.CheckCrashedChars(1));
}

TEST(Images, SuggestedPositionAndFocus) {
  CharFixture f;
  f.Map(std::vector<std::string>(60, std::string(80, '.')));
  auto& c = f.Add(40, 30, 4, 2, 2, 6);
  c.ResetSuggestPos();
  // The margins 2 and 6 come off the position before it is turned into pixels, 8 to a cell: (40 -
  // 2) * 8 = 304.
  EXPECT_EQ(c.SuggestX(), (40 - 2) * 8);
  EXPECT_EQ(c.SuggestY(), (30 - 6) * 8);
  c.SetFocus();
  int32_t cx = 0, cy = 0;
  f.view.GetCurrentCenterXY(cx, cy);
  EXPECT_EQ(cx, 38 * 8);
  EXPECT_EQ(cy, 24 * 8);
  f.view.RefreshPrintXY();
  c.ResetSuggestPos();
  EXPECT_EQ(c.SuggestX(), (40 - 2 - 4 * f.view.GetDrawX()) * 8);
  EXPECT_EQ(c.SuggestY(), (30 - 6 - 4 * f.view.GetDrawY()) * 8);
}

TEST(Images, SuggestedPositionAndFocusOfAFarCharacterStayInRange) {
  // Positions come from map files as any 32-bit value; the pixels saturate.
  const struct {
    int32_t x, y;
    uint8_t crash;
    int32_t pixel;
  } cases[] = {{INT32_MAX, INT32_MAX, 0, INT32_MAX}, {INT32_MIN, INT32_MIN, 5, INT32_MIN},
               {1468334337, 1468334337, 1, INT32_MAX}};
  // Plain 32-bit arithmetic would wrap: INT32_MAX * 8 becomes -8, and (1468334337 - 1) * 8 becomes
  // -1138227200. INT32_MIN less a margin of 5 leaves the range even before the product.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.x);
    CharFixture f;
    f.Map(std::vector<std::string>(6, std::string(8, '.')));
    auto& c = f.Add(k.x, k.y, 2, 2, k.crash, k.crash);
    c.ResetSuggestPos();
    EXPECT_EQ(c.SuggestX(), k.pixel);
    EXPECT_EQ(c.SuggestY(), k.pixel);
    c.SetFocus();
    int32_t cx = 0, cy = 0;
    f.view.GetCurrentCenterXY(cx, cy);
    EXPECT_EQ(cx, k.pixel);
    EXPECT_EQ(cy, k.pixel);
  }
}

}  // namespace
}  // namespace velna
