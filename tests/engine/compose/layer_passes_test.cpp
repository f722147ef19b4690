#include <gtest/gtest.h>

#include "tests/engine/compose/compose_fixture.h"

namespace velna {
namespace {

using testsupport::FrameHash;
using testsupport::Scene;

class LayerPasses : public ::testing::TestWithParam<bool> {
 protected:
  LayerPasses() : s(GetParam()) {}
  void Pre(uint32_t raw) { s.view->GetVisibleSurface().BltColorFill(0, 0, 0, 0, raw); }
  uint32_t At(int32_t x, int32_t y) { return s.VisiblePixel(x, y); }
  uint8_t pass = 0;
  Scene s;
};

TEST_P(LayerPasses, PassOneAndUnknownPassesDrawNothing) {
  Pre(s.Raw(77));
  const uint64_t before = FrameHash(*s.view->GetVisibleSurface().Surface());
  for (uint8_t p : {1, 4, 255}) {
    pass = p;
    s.view->BltToTiles(pass);
  }
  EXPECT_EQ(FrameHash(*s.view->GetVisibleSurface().Surface()), before);
  EXPECT_TRUE(s.view->DrawnObjects().empty());
}

TEST_P(LayerPasses, FloorTilesAtTheirDrawnPlaces) {
  s.view->SetLayer1(1, 2, 3);
  s.view->SetLayer2(1, 2, 9, 0);  // a flat object, keyed over the floor
  s.view->SetPrintX(70);          // DrawX 1: tile column 1 is drawn first
  s.view->RefreshPrintXY();
  s.view->BltToTiles(pass);
  EXPECT_EQ(At(0, 64), s.Raw(22));       // tile 3's corner mark
  EXPECT_EQ(At(31, 70), s.Raw(23));      // its right edge
  EXPECT_EQ(At(2, 66 + 10), s.Raw(21));  // floor around the object's block (key skipped)
  EXPECT_EQ(At(8, 70), s.Raw(63));       // the object's block
}

TEST_P(LayerPasses, SkipLayer1PaintsEveryTileBlackUnderLayer2A) {
  s.view->SetLayer2(0, 0, 9, 0);
  s.view->SkipLayer1(true);
  s.view->BltToTiles(pass);
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(40, 40), 0u);
  EXPECT_EQ(At(8, 8), s.Raw(63));
}

TEST_P(LayerPasses, EmptyFloorIsBlackUnlessThereIsABackground) {
  s.view->SetLayer1(0, 0, 0);
  Pre(s.Raw(77));
  s.view->BltToTiles(pass);
  EXPECT_EQ(At(5, 5), 0u);
  s.view->MapBackImage(s.WriteBackground());
  Pre(s.Raw(77));
  s.view->BltToTiles(pass);
  EXPECT_EQ(At(5, 5), s.Raw(77));  // what was drawn before shows through
  EXPECT_EQ(At(40, 5), s.Raw(7));  // tile 1 next to it
}

TEST_P(LayerPasses, TransparentFloorAndCeilingUseTheColourKey) {
  s.view->SetLayer1(0, 0, 10);
  s.view->SetLayer3(1, 0, 11);
  Pre(s.Raw(5));
  s.view->BltToTiles(pass, true);
  EXPECT_EQ(At(1, 1), s.Raw(5));  // the key is skipped
  EXPECT_EQ(At(8, 8), s.Raw(70));
  pass = 3;
  s.view->BltToTiles(pass, false);
  EXPECT_EQ(At(33, 1), s.key);  // opaque: the key is copied
  Pre(s.Raw(5));
  s.view->BltToTiles(pass, true);
  EXPECT_EQ(At(33, 1), s.Raw(5));
  EXPECT_EQ(At(40, 8), s.Raw(77));
  EXPECT_EQ(At(1, 1), s.Raw(5));  // no ceiling on tile (0, 0)
}

TEST_P(LayerPasses, TilesPastTheMapAreLeftAlone) {
  s.view->SetPrintX(30 * 32 - 640);  // the right edge: drawn columns 9 .. 31 of a 30-wide map
  s.view->SetPrintY(20 * 32 - 480);
  s.view->RefreshPrintXY();
  ASSERT_EQ(s.view->GetDrawX() + s.view->GetDrawWidth(), 32);
  Pre(s.Raw(5));
  s.view->BltToTiles(pass);
  EXPECT_EQ(At(21 * 32 - 1, 5), s.Raw(9));  // the map's last column
  EXPECT_EQ(At(21 * 32 + 5, 5), s.Raw(5));
  EXPECT_EQ(At(5, (20 - s.view->GetDrawY()) * 32 + 5), s.Raw(5));
}

TEST_P(LayerPasses, Layer5MarksOnTheFourHalfTiles) {
  s.view->SetLayer5(0, 0, 1);  // upper left of tile (0, 0)
  s.view->SetLayer5(3, 1, 2);  // lower right of tile (1, 0)
  s.view->SetLayer5(4, 4, 3);  // other values draw nothing
  Pre(s.Raw(77));
  pass = 2;
  s.view->BltToTiles(pass);
  EXPECT_EQ(At(5, 5), s.PaletteRaw(224));
  EXPECT_EQ(At(1, 1), s.Raw(77));
  EXPECT_EQ(At(48 + 5, 16 + 5), s.PaletteRaw(252));
  EXPECT_EQ(At(64 + 5, 64 + 5), s.Raw(77));
}

TEST_P(LayerPasses, TagMarksLeaveOutTheLastDrawnColumnAndRow) {
  s.view->VisibleTileTag(true);
  s.view->SetLayer5(0, 0, 1);  // hidden by the tag display
  s.view->SetTileTag(1, 0, 1);
  const int32_t last_x = s.view->GetDrawWidth() - 1, last_y = s.view->GetDrawHeight() - 1;
  s.view->SetTileTag(2 * last_x, 0, 1);
  s.view->SetTileTag(0, 2 * last_y, 1);
  Pre(s.Raw(77));
  pass = 2;
  s.view->BltToTiles(pass);
  EXPECT_EQ(At(5, 5), s.Raw(77));
  EXPECT_EQ(At(16 + 5, 5), s.PaletteRaw(3));
  EXPECT_EQ(At(32 * last_x + 5, 5), s.Raw(77));
  EXPECT_EQ(At(5, 32 * last_y + 5), s.Raw(77));
}

INSTANTIATE_TEST_SUITE_P(Displays, LayerPasses, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Bits8" : "Bits32"; });

}  // namespace
}  // namespace velna
