// Golden frames: composed 640 x 480 views hashed byte for byte, on 8-bit and 32-bit
// displays. The other tests of this folder probe the pixels that say why a frame changed.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>

#include "tests/engine/compose/compose_fixture.h"

namespace velna {
namespace {

using testsupport::Scene;

void PaintFloor(clsLayer5& v) {
  for (int32_t y = 0; y < v.HeightNumber(); ++y)
    for (int32_t x = 0; x < v.WidthNumber(); ++x) v.SetLayer1(x, y, static_cast<int16_t>(1 + (x * 3 + y) % 8));
}

void ScrollTo(clsLayer5& v, int32_t x, int32_t y) {
  v.SetPrintX(x);
  v.SetPrintY(y);
  v.RefreshPrintXY();
}

// Floor and flat objects, scrolled to a position inside a tile.
uint64_t FloorOnly(Scene& s) {
  PaintFloor(*s.view);
  s.view->SetLayer2(4, 3, 12, 0);
  s.view->SetLayer2(9, 8, 13, 0);
  ScrollTo(*s.view, 70, 45);
  return s.Compose();
}

// Standing objects of layers 2B and 2C among characters: who covers whom.
uint64_t ObjectsAndCharacters(Scene& s) {
  PaintFloor(*s.view);
  for (int32_t x = 3; x < 12; ++x) s.view->SetLayer2(x, 6, 14, 1);  // a 2B fence on row 6
  for (int32_t x = 3; x < 12; ++x) s.view->SetLayer2(x, 9, 15, 2);  // a 2C fence on row 9
  s.AddCharacter(16, 24, 1);  // feet at 208, above the 2B fence's bottom edge (224): behind it
  s.AddCharacter(24, 28, 2);  // feet at 240: in front of it
  s.AddCharacter(32, 40, 3);  // feet at 336, less than a tile below the 2C fence (320): behind
  s.AddCharacter(40, 43, 4);  // feet at 360: in front
  s.AddCharacter(26, 29, 1);  // overlaps the second one and stands lower: drawn over it
  return s.Compose();
}

uint64_t CeilingOverCharacters(Scene& s) {
  PaintFloor(*s.view);
  for (int32_t y = 4; y < 8; ++y)
    for (int32_t x = 4; x < 9; ++x) s.view->SetLayer3(x, y, 20);
  s.AddCharacter(20, 22, 1);
  s.AddCharacter(40, 40, 2);
  return s.Compose();
}

uint64_t Layer5AndTagMarks(Scene& s) {
  PaintFloor(*s.view);
  for (int32_t x = 2; x < 12; ++x) s.view->SetLayer5(x, 5, 1);
  for (int32_t y = 2; y < 10; ++y) s.view->SetLayer5(7, y, 2);
  s.view->SetTileTag(3, 3, 1);
  s.view->SetTileTag(4, 3, 1);
  s.view->VisibleLayer5(true);
  s.Compose();
  const uint64_t walls = testsupport::FrameHash(*s.dest.Surface());
  s.view->VisibleTileTag(true);
  return walls ^ (s.Compose() * 31);
}

uint64_t GridCursorsSelectionBlock(Scene& s) {
  PaintFloor(*s.view);
  s.view->SetLayer2(6, 4, 16, 0);
  s.view->SetLayer3(6, 4, 17);
  clsLayer5& v = *s.view;
  v.VisibleGrid(true);
  v.VisibleOnCursor(true);
  v.VisibleSelCursor(true);
  v.VisibleLayerMark(true);
  v.VisibleCursorBlock(true);
  v.CursorOnX(6);
  v.CursorOnY(4);
  v.SelectedX(2);
  v.SelectedY(8);
  TileBlockLayer l1(2, 2, 3), l2a(2, 2, 0), l2b(2, 2, 0), l2c(2, 2, 0), l3(2, 2, 0);
  l1(1, 1) = 0;    // a black cell
  l2a(1, 0) = 18;  // an object over the floor
  l3(1, 1) = 19;   // and one over the black cell
  s.host.CharImageSurfaces.push_back(std::make_unique<clsDirectDraw>());
  s.Blank(*s.host.CharImageSurfaces.back(), 1024, 128, true);
  s.PaintFrames(*s.host.CharImageSurfaces.back(), 50);
  v.SetCursorBlock(l1, l2a, l2b, l2c, l3, {{10, -20, 128, 0}}, {0});
  s.Compose();
  const uint64_t one_cell = testsupport::FrameHash(*s.dest.Surface());
  v.DragWidth(2);
  v.DragHeight(2);
  return one_cell ^ (s.Compose() * 31);
}

uint64_t BackgroundWrapping(Scene& s) {
  PaintFloor(*s.view);
  for (int32_t y = 2; y < 14; ++y)
    for (int32_t x = 3; x < 18; ++x) s.view->SetLayer1(x, y, 0);  // a hole onto the background
  s.view->MapBackImage(s.WriteBackground());
  s.view->HScroll(250);
  s.Compose();                     // offset 250
  s.Compose();                     // 500
  s.Compose();                     // 750 is past 639: back to 0
  const uint64_t h = s.Compose();  // 250 again
  s.view->HScroll(0);
  s.view->VScroll(-130);
  s.Compose();
  return h ^ (s.Compose() * 31);  // offset -260
}

uint64_t NightWithLights(Scene& s, uint8_t level) {
  PaintFloor(*s.view);
  s.view->Night(true);
  s.view->LightningStrengh(level);
  s.AddCharacter(20, 20, 1).Radius(1);
  s.AddCharacter(52, 28, 1).Radius(2);
  s.AddCharacter(30, 50, 1).Radius(3);
  s.view->Refresh(true);
  s.view->RefreshNight();
  s.view->BltToBindedSurface();
  return testsupport::FrameHash(*s.dest.Surface());
}

uint64_t SkillsAndHits(Scene& s) {
  PaintFloor(*s.view);
  s.AddCharacter(20, 24, 4);  // the caster, facing east
  s.AddCharacter(60, 24, 1);
  const std::array<uint8_t, 4> cx{1, 1, 1, 1}, cy{2, 2, 2, 2}, w{2, 2, 2, 2}, h{2, 2, 2, 2};
  const std::array<int16_t, 4> hit{3, 4, 5, 6};
  clsLayer5& v = *s.view;
  v.AddSkill(0, 7, true, 1, 0, false, true, cx, cy, w, h, 1, 3, false, true, hit, true, false, false, 20, false,
             0, 0, 0);
  v.ActivateSkill(0);
  std::vector<int16_t> crashed, kill;
  v.ProcessSkillLoop(crashed, kill);
  v.AddSkillHit(200, 100, hit, false);
  v.AddSkillHit(300, 260, hit, true);
  s.Compose();
  v.ProcessSkillLoop(crashed, kill);
  return testsupport::FrameHash(*s.dest.Surface()) ^ (s.Compose() * 31);
}

struct GoldenCase {
  const char* name;
  std::function<uint64_t(Scene&)> scene;
  uint64_t hash8;
  uint64_t hash32;
};

const GoldenCase kCases[] = {
    {"FloorOnly", FloorOnly, 9539685264538387715u, 3443664912932657304u},
    {"ObjectsAndCharacters", ObjectsAndCharacters, 15966113654319139519u, 16876884996329870251u},
    {"CeilingOverCharacters", CeilingOverCharacters, 10065750785350199931u, 4764188532451534443u},
    {"Layer5AndTagMarks", Layer5AndTagMarks, 4124234806504798350u, 15235263976572940942u},
    {"GridCursorsSelectionBlock", GridCursorsSelectionBlock, 12710787467438668226u, 14570601760248903207u},
    {"BackgroundWrapping", BackgroundWrapping, 10741123234952514110u, 6429437036921103742u},
    {"Night0", [](Scene& s) { return NightWithLights(s, 0); }, 13654677746543373950u, 2250343462082040782u},
    {"Night1", [](Scene& s) { return NightWithLights(s, 1); }, 14802027775718659323u, 16291936215466707095u},
    {"Night2", [](Scene& s) { return NightWithLights(s, 2); }, 2164944721592285119u, 4278317414440351069u},
    {"Night3", [](Scene& s) { return NightWithLights(s, 3); }, 1981920013222353233u, 8775202750273109396u},
    {"Night4", [](Scene& s) { return NightWithLights(s, 4); }, 9737510108710152068u, 7200577826145941583u},
    {"Night5", [](Scene& s) { return NightWithLights(s, 5); }, 12295310870851296014u, 6318319413228034099u},
    {"SkillsAndHits", SkillsAndHits, 15870907889835047446u, 18064600462453820806u},
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenFrames : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFrames, ComposeToTheKnownFrame) {
  const GoldenCase& c = GetParam();
  {
    Scene s(true);
    EXPECT_EQ(c.scene(s), c.hash8) << c.name << " on 8 bits";
  }
  {
    Scene s(false);
    EXPECT_EQ(c.scene(s), c.hash32) << c.name << " on 32 bits";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenFrames, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace velna
