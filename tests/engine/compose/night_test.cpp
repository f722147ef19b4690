#include <gtest/gtest.h>

#include <cstdint>

#include <random>

#include "engine/layer5/light_map.h"
#include "tests/engine/compose/compose_fixture.h"
#include "tests/engine/compose/skill_fixture.h"

namespace velna {
namespace {

using testsupport::Launch;
using testsupport::Scene;

// A light as written out: every cell of every square and ring, off the map or not.
void NaiveLight(LightMap& m, int32_t cx, int32_t cy, int32_t r) {
  for (int32_t x = cx - r + 1; x <= cx + r - 1; ++x)
    for (int32_t y = cy - r + 1; y <= cy + r - 1; ++y) m.DrawLightSpan(x, y, 6);
  for (int32_t k = 1; k <= 5; ++k) {
    const int32_t R = r - 1 + k;
    const auto V = static_cast<int16_t>(6 - k);
    for (int32_t x = cx - R + 1; x <= cx + R - 1; ++x) {
      m.DrawLightSpan(x, cy + R, V);
      m.DrawLightSpan(x, cy - R, V);
    }
    for (int32_t y = cy - R + 1; y <= cy + R - 1; ++y) {
      m.DrawLightSpan(cx - R, y, V);
      m.DrawLightSpan(cx + R, y, V);
    }
  }
  for (int32_t j = 0; j <= 4; ++j) {
    const int32_t d = r + j;
    m.DrawLightSpan(cx - d, cy - d, static_cast<int16_t>(100 + 10 * j));
    m.DrawLightSpan(cx + d, cy - d, static_cast<int16_t>(101 + 10 * j));
    m.DrawLightSpan(cx - d, cy + d, static_cast<int16_t>(102 + 10 * j));
    m.DrawLightSpan(cx + d, cy + d, static_cast<int16_t>(103 + 10 * j));
  }
}

TEST(LightMap, ANewMapIsOneDarkCell) {
  LightMap m;
  EXPECT_EQ(m.Width(), 1);
  EXPECT_EQ(m.Height(), 1);
  EXPECT_EQ(m.At(0, 0), 0);
}

TEST(LightMap, RadiusOneLightsItsCellWithFiveRingsAndCornerPieces) {
  LightMap m;
  m.Reset(15, 15, 0);
  m.ApplyLight(7, 7, 1);
  EXPECT_EQ(m.At(7, 7), 6);
  for (int32_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(m.At(7 + k, 7), 6 - k);
    EXPECT_EQ(m.At(7, 7 - k), 6 - k);
    EXPECT_EQ(m.At(7 - k, 7 + k - 1), 6 - k);
    // The ring's corners hold corner pieces of column k - 1.
    EXPECT_EQ(m.At(7 - k, 7 - k), 100 + 10 * (k - 1));
    EXPECT_EQ(m.At(7 + k, 7 - k), 101 + 10 * (k - 1));
    EXPECT_EQ(m.At(7 - k, 7 + k), 102 + 10 * (k - 1));
    EXPECT_EQ(m.At(7 + k, 7 + k), 103 + 10 * (k - 1));
  }
  EXPECT_EQ(m.At(7 + 6, 7), 0);
}

TEST(LightMap, LightsCombineCellByCell) {
  struct Case {
    int16_t cur, v, result;
  } cases[] = {
      {0, 4, 4},       // dark: takes the light
      {3, 2, 5},       // two shades add up
      {4, 3, 7},       // past 5: fully lit
      {2, 100, 800},   // a ring-0 corner on a shaded cell: fully lit
      {1, 110, 100},   // another corner: its value less ten per shade level
      {110, 2, 6},     // a shade on a corner: plus the corner's level
      {130, 120, 5},   // two corners: their levels added
      {0, 123, 123},
  };
  for (const Case& c : cases) {
    LightMap m;
    m.Reset(1, 1, c.cur);
    m.DrawLightSpan(0, 0, c.v);
    EXPECT_EQ(m.At(0, 0), c.result) << c.cur << " + " << c.v;
  }
}

TEST(LightMap, LevelsAndPieces) {
  const int16_t levels[][2] = {{100, 5}, {113, 4}, {120, 3}, {131, 2}, {142, 1}, {150, 5}, {800, 70}};
  for (const auto& l : levels) EXPECT_EQ(LightMap::LightLevelOf(l[0]), l[1]) << l[0];
  struct Piece {
    int16_t value;
    bool drawn;
    int32_t column, row;
  } pieces[] = {{0, true, 5, 0}, {5, true, 0, 0}, {6, false, 0, 0},   {99, false, 0, 0}, {100, true, 0, 1},
                {113, true, 1, 4}, {104, false, 0, 0}, {153, true, 5, 4}, {154, false, 0, 0}, {800, false, 0, 0},
                {-4, false, 0, 0}};
  for (const Piece& p : pieces) {
    int32_t col = -1, row = -1;
    EXPECT_EQ(LightMap::PieceOf(p.value, col, row), p.drawn) << p.value;
    if (p.drawn) {
      EXPECT_EQ(col, p.column) << p.value;
      EXPECT_EQ(row, p.row) << p.value;
    }
  }
}

TEST(LightMap, LoopsClippedToTheMapGiveTheSameCells) {
  std::mt19937 rng(11);
  for (int round = 0; round < 50; ++round) {
    LightMap clipped, naive;
    const int16_t level = static_cast<int16_t>(rng() % 6);
    clipped.Reset(23, 18, level);
    naive.Reset(23, 18, level);
    for (int n = 0; n < 4; ++n) {
      const int32_t cx = static_cast<int32_t>(rng() % 60) - 20, cy = static_cast<int32_t>(rng() % 50) - 16;
      const int32_t r = 1 + static_cast<int32_t>(rng() % (round < 45 ? 8 : 255));
      clipped.ApplyLight(cx, cy, r);
      NaiveLight(naive, cx, cy, r);
    }
    for (int32_t y = 0; y < 18; ++y)
      for (int32_t x = 0; x < 23; ++x) ASSERT_EQ(clipped.At(x, y), naive.At(x, y)) << round << " " << x << "," << y;
  }
}

TEST(LightMap, ALightOffTheViewStillReachesIntoIt) {
  Scene s(false);
  s.view->Night(true);
  s.view->LightningStrengh(0);
  s.AddCharacter(0, 0).Radius(1);  // centre cell (0, 0)
  s.AddCharacter(116, 40).Radius(4);  // 29 tiles across: far right of the 23 drawn columns
  s.Compose();
  const LightMap& m = s.view->GetLightMap();
  EXPECT_EQ(m.At(0, 0), 6);
  EXPECT_EQ(m.At(1, 0), 5);
  // (116 + 2) / 4 = 29, (40 + 1) / 4 = 10: its rings at distances 7 and 8 reach columns 22
  // and 21.
  EXPECT_EQ(m.At(22, 10), 2);
  EXPECT_EQ(m.At(21, 10), 1);
  EXPECT_EQ(m.At(20, 10), 0);
}

TEST(LightMap, CharactersAtTheEdgeOfTheRangeNeitherShowNorLight) {
  Scene s(false);
  s.view->Night(true);
  s.view->LightningStrengh(0);
  s.AddCharacter(INT32_MAX - 1, INT32_MAX - 1).Radius(3);
  s.AddCharacter(INT32_MIN + 1, INT32_MIN + 1).Radius(3);
  s.Compose();
  EXPECT_TRUE(s.view->DrawnObjects().empty());
  const LightMap& m = s.view->GetLightMap();
  EXPECT_EQ(m.At(0, 0), 0);
  EXPECT_EQ(m.At(22, 17), 0);
}

TEST(LightMap, SkillsInFlightCarryTheirLight) {
  Scene s(false);
  s.view->Night(true);
  s.view->LightningStrengh(0);
  s.AddCharacter(20, 24, 4);  // the caster, facing east, without a light of its own
  testsupport::SkillSpec k;
  k.radius = 2;
  Launch(*s.view, k, false);  // not yet flying: hidden, no light
  s.Compose();
  const auto sprite = s.view->GetBindingSkill(0);
  // Its box 2 x 2 at (22, 23): centre cell ((1 + 22) / 4, (1 + 23) / 4).
  EXPECT_EQ(s.view->GetLightMap().At(5, 6), 0);
  s.view->ActivateSkill(0);
  s.Compose();
  ASSERT_EQ(sprite->X(), 22);
  ASSERT_EQ(sprite->Y(), 23);
  const LightMap& m = s.view->GetLightMap();
  EXPECT_EQ(m.At(5, 6), 6);
  EXPECT_EQ(m.At(6, 7), 6);  // radius 2: a 3 x 3 core
  EXPECT_EQ(m.At(7, 6), 5);
  EXPECT_EQ(m.At(11, 6), 1);
  EXPECT_EQ(m.At(12, 6), 0);
}

TEST(Night, ShadePiecesFromTheRadiusBlockOverTheView) {
  Scene s(false);
  s.view->Night(true);
  s.view->LightningStrengh(0);
  s.AddCharacter(40, 40).Radius(1);  // centre cell (10, 10)
  s.view->Refresh(true);
  s.view->GetVisibleSurface().BltColorFill(0, 0, 0, 0, s.Raw(5));
  s.view->RefreshNight();
  // Dark cell (0, 0): column 5 of row 0 in block 0; the piece covers its pixel (0, 0).
  EXPECT_EQ(s.VisiblePixel(0, 0), s.Raw(200 + 5));
  EXPECT_EQ(s.VisiblePixel(10 * 32 + 5, 10 * 32 + 5), s.Raw(5));  // the lit cell: nothing drawn
  EXPECT_EQ(s.VisiblePixel(11 * 32 + 0, 10 * 32 + 0), s.Raw(200 + 0));  // ring 1: level 5, column 0
  EXPECT_EQ(s.VisiblePixel(9 * 32 + 1, 9 * 32 + 1), s.Raw(200 + 6));    // corner 100: row 1 column 0
  s.view->RadiusIndex(1);
  s.view->RefreshNight();
  EXPECT_EQ(s.VisiblePixel(0, 0), s.Raw(230 + 5));
}

TEST(Night, NoShadeSheetDrawsNothing) {
  Scene s(true);
  s.view->SetRadius(nullptr, 0);
  s.view->Night(true);
  s.view->Refresh(true);
  s.view->GetVisibleSurface().BltColorFill(0, 0, 0, 0, s.Raw(5));
  s.view->RefreshNight();
  EXPECT_EQ(s.VisiblePixel(0, 0), s.Raw(5));
}

}  // namespace
}  // namespace velna
