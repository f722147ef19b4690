#include <gtest/gtest.h>

#include "tests/engine/compose/compose_fixture.h"

namespace velna {
namespace {

using testsupport::FrameHash;
using testsupport::Scene;

std::vector<int16_t> Blted(clsLayer5& v) {
  std::vector<int16_t> out;
  v.GetBltedCharacters(out);
  return out;
}

TEST(Compositor, AnInvisibleViewDrawsAndCopiesNothingAndKeepsItsFrameState) {
  Scene s(false);
  s.AddCharacter(10, 10).Field3(true);
  s.Compose();
  ASSERT_TRUE(s.view->Survivor());
  s.dest.BltColorFill(0, 0, 0, 0, s.Raw(5));
  s.view->Visible(false);
  s.host.Characters[0]->Died(true);
  s.Compose();
  EXPECT_EQ(s.DestPixel(100, 100), s.Raw(5));
  EXPECT_TRUE(s.view->Survivor());
  EXPECT_EQ(Blted(*s.view), std::vector<int16_t>{0});
}

TEST(Compositor, OnlyCharactersInTheComposedAreaAreDrawn) {
  Scene s(false);
  s.view->SetPrintX(320);  // DrawX 9: the composed area starts at fine column 36
  s.view->RefreshPrintXY();
  ASSERT_EQ(s.view->GetDrawX(), 9);
  s.AddCharacter(31, 20);                  // right edge at 35: outside
  s.AddCharacter(32, 20);                  // right edge touches 36: inside
  s.AddCharacter(200, 20).MoveType(5);     // far off, walking a pattern
  s.AddCharacter(200, 40).MoveType(2);     // far off
  s.AddCharacter(40, 20).Visible(false);   // hidden
  s.Compose();
  EXPECT_EQ(Blted(*s.view), (std::vector<int16_t>{1, 2}));
  ASSERT_EQ(s.view->DrawnObjects().size(), 1u);
  EXPECT_EQ(s.view->DrawnObjects()[0].ObjectIndex, 1);
  EXPECT_FALSE(s.host.Characters[0]->BltedInThisLoop());
  EXPECT_TRUE(s.host.Characters[2]->BltedInThisLoop());
  EXPECT_FALSE(s.host.Characters[3]->BltedInThisLoop());
  EXPECT_FALSE(s.host.Characters[4]->BltedInThisLoop());
}

TEST(Compositor, TheBottomEdgeCullsByTheTopOfTheStandArea) {
  Scene s(false, 30, 40);
  const int32_t fy1 = (s.view->GetDrawY() + s.view->GetDrawHeight()) * 4;
  ASSERT_LT(fy1 + 8, 40 * 4);  // both stand on the map
  s.AddCharacter(10, fy1 + 6);  // Y - CrashY = FY1: inside
  s.AddCharacter(20, fy1 + 7);  // one fine cell further: outside
  s.Compose();
  EXPECT_EQ(Blted(*s.view), std::vector<int16_t>{0});
  ASSERT_EQ(s.view->DrawnObjects().size(), 1u);
  EXPECT_EQ(s.view->DrawnObjects()[0].ObjectIndex, 0);
  EXPECT_TRUE(s.host.Characters[0]->BltedInThisLoop());
  EXPECT_FALSE(s.host.Characters[1]->BltedInThisLoop());
}

TEST(Compositor, OnlyTheBoundCountOfCharactersIsDrawn) {
  Scene s(false);
  for (int32_t i = 0; i < 3; ++i) s.AddCharacter(10 + 8 * i, 20);
  s.view->SetBindingCharacters(2, s.host.Characters);
  s.Compose();
  EXPECT_EQ(Blted(*s.view), (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(s.view->DrawnObjects().size(), 2u);
  // A binding of 0 keeps the array but counts none of it.
  s.view->SetBindingCharacters(0, s.host.Characters);
  s.Compose();
  EXPECT_EQ(Blted(*s.view), std::vector<int16_t>{-1});
  EXPECT_TRUE(s.view->DrawnObjects().empty());
}

TEST(Compositor, NoCharacterDrawnLeavesTheEmptyList) {
  Scene s(true);
  s.Compose();
  EXPECT_EQ(Blted(*s.view), std::vector<int16_t>{-1});
  EXPECT_FALSE(s.view->Survivor());
}

TEST(Compositor, SurvivorIsAVisibleLivingCharacterWithField3) {
  Scene s(false);
  clsCharacters& a = s.AddCharacter(10, 10);
  clsCharacters& b = s.AddCharacter(300, 10);  // far off screen still counts
  a.Field3(true);
  a.Died(true);
  s.Compose();
  EXPECT_FALSE(s.view->Survivor());
  b.Field3(true);
  s.Compose();
  EXPECT_TRUE(s.view->Survivor());
  b.Visible(false);
  s.Compose();
  EXPECT_FALSE(s.view->Survivor());
}

TEST(Compositor, AMapObjectWithTheSameKeyIsDrawnUnderTheCharacter) {
  Scene s(false);
  s.view->SetLayer2(2, 3, 14, 1);              // key 128
  clsCharacters& c = s.AddCharacter(8, 14);    // feet at (14 + 2) * 8 = 128
  s.Compose();
  // The character's body (x 64 + 16 .. 64 + 48, y 64 + 20 ..) covers the object's block.
  EXPECT_EQ(s.VisiblePixel(64 + 20, 96 + 10), s.Raw(101));
  c.Y(15);  // feet at 136: still over it
  s.Compose();
  EXPECT_EQ(s.VisiblePixel(64 + 20, 96 + 10), s.Raw(101));
  c.Y(13);  // feet at 120: behind it now
  s.Compose();
  EXPECT_EQ(s.VisiblePixel(64 + 20, 96 + 10), s.Raw(98));
}

TEST(Compositor, AFallenCharacterLiesUnderEveryoneUnlessItsAnimationRuns) {
  Scene s(false);
  clsCharacters& dead = s.AddCharacter(10, 20);   // feet at 176
  s.AddCharacter(10, 14);                         // feet at 128, overlapping it from above
  dead.Died(true);
  s.Compose();
  EXPECT_EQ(s.view->DrawnObjects()[0].ObjectKind, 3);
  EXPECT_EQ(s.view->DrawnObjects()[0].SortY, -(20 - 6) * 8);
  // Rows 112 .. 128 hold the living one's feet and the dead one's head: the living on top.
  EXPECT_EQ(s.VisiblePixel(64 + 20, 120), s.Raw(102));
  dead.CurrentAnimationIndex(0);  // still dying: sorted as the living
  s.Compose();
  EXPECT_EQ(s.view->DrawnObjects()[0].ObjectKind, 0);
  EXPECT_EQ(s.VisiblePixel(64 + 20, 120), s.Raw(100));
}

TEST(Compositor, StandAreaAndCharacterMark) {
  Scene s(false);
  clsCharacters& c = s.AddCharacter(10, 20);  // sprite at (64, 112), body box from (80, 160)
  c.StandAreaColor(0x0000FF);                 // red
  c.VisibleCharMark(true);
  s.Fill(c.CharMarkSurface(), 0, 0, 100, 32, s.key);
  s.Fill(c.CharMarkSurface(), 0, 0, 100, 4, s.Raw(33));
  s.Compose();
  EXPECT_EQ(s.VisiblePixel(80, 160), 0xFF0000u);
  EXPECT_EQ(s.VisiblePixel(80 + 31, 160 + 15), 0xFF0000u);
  EXPECT_EQ(s.VisiblePixel(80 + 1, 160 + 1), s.Raw(101));  // the body inside the box
  // The mark: 18 pixels left of the sprite, 2 pixels below the stand area.
  EXPECT_EQ(s.VisiblePixel(64 - 18, 176 + 2), s.Raw(33));
  EXPECT_EQ(s.VisiblePixel(64 - 18 + 99, 176 + 5), s.Raw(33));
  EXPECT_NE(s.VisiblePixel(64 - 18, 176 + 6), s.Raw(33));
}

TEST(Compositor, TheDebugHookRunsTwice) {
  Scene s(true);
  int calls = 0;
  s.host.RefreshDebugHook = [&] { ++calls; };
  s.Compose();
  EXPECT_EQ(calls, 2);
}

TEST(Compositor, CopyOutToTheDestinationUnlessSkipped) {
  Scene s(false);
  s.view->SetPrintX(70);
  s.view->SetPrintY(40);
  s.view->RefreshPrintXY();
  s.view->ClipX(0);
  s.dest.BltColorFill(0, 0, 0, 0, s.Raw(5));
  s.view->Refresh(true);
  EXPECT_EQ(s.DestPixel(0, 0), s.Raw(5));
  s.view->Refresh(false);
  EXPECT_EQ(s.view->ClipToScreenX(), 38);
  EXPECT_EQ(s.view->ClipToScreenY(), 40);  // DrawY stays 0
  EXPECT_EQ(s.DestPixel(0, 0), s.VisiblePixel(38, 40));
  EXPECT_EQ(s.DestPixel(639, 479), s.VisiblePixel(38 + 639, 40 + 479));
}

TEST(Compositor, ABoundPictureBoxGetsTheViewOnTheScreenEvenWhenSkipped) {
  ui::TestPictureBox box(200, 100, 9);  // outlives the view
  Scene s(false);
  struct Windows : WindowRects {
    std::optional<gfx::Rect> GetWindowRect(WindowHandle h) const override {
      if (h == 9) return gfx::Rect{100, 50, 300, 150};
      return std::nullopt;
    }
  } windows;
  s.dd.SetWindowRects(&windows);
  clsDirectDraw screen;
  s.Blank(screen, 640, 480);
  s.host.PrimarySurface = &screen;
  s.view->SetBindingPictureBox(&box);
  s.view->RefreshPrintXY();
  s.dest.BltColorFill(0, 0, 0, 0, s.Raw(5));
  s.view->Refresh(true);
  EXPECT_EQ(s.view->GetPrintWidth(), 200);
  EXPECT_EQ(screen.Surface()->GetPixel(100, 50), s.VisiblePixel(0, 0));
  EXPECT_EQ(screen.Surface()->GetPixel(299, 149), s.VisiblePixel(199, 99));
  EXPECT_EQ(screen.Surface()->GetPixel(300, 150), 0u);  // clipped to the window
  EXPECT_EQ(s.DestPixel(0, 0), s.Raw(5));               // the destination is not used
  s.view->SetBindingPictureBox(nullptr);
}

TEST(Compositor, TheLightMapIsPreparedOnlyAtNightBelowLevelSix) {
  Scene s(false);
  s.view->Night(true);
  s.view->LightningStrengh(3);
  s.Compose();
  const LightMap& m = s.view->GetLightMap();
  EXPECT_EQ(m.Width(), s.view->GetDrawWidth());
  EXPECT_EQ(m.Height(), s.view->GetDrawHeight());
  EXPECT_EQ(m.At(0, 0), 3);
  EXPECT_EQ(m.At(m.Width() - 1, m.Height() - 1), 3);
  s.view->LightningStrengh(6);  // a flash: nothing prepared, the last map stays
  s.AddCharacter(10, 10).Radius(2);
  s.Compose();
  EXPECT_EQ(s.view->GetLightMap().At(2, 2), 3);
  s.view->LightningStrengh(0);
  s.Compose();
  EXPECT_EQ(s.view->GetLightMap().At(2, 2), 6);  // the character's own cell is lit
  EXPECT_EQ(s.view->GetLightMap().At(10, 10), 0);
}

}  // namespace
}  // namespace velna
