/*
 * Covers the view's state outside the grids: defaults, the cutting of the tile sheet, the visible
 * range of tiles, and the controls and surfaces bound through Initialize. Sizes flow from a
 * picture box or a destination surface to the print size, and from there, with the map size, to
 * the drawn range and the scroll bars. Making a map brings these values up to date, so the tests
 * bind first and make the map afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/bmp.h"
#include "platform/sys/program_end.h"
#include "tests/engine/layer5/view_fixture.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

using testsupport::StandIn;
using testsupport::TempDir;
using testsupport::ViewFixture;

// Reports a fixed size given by the test. The view divides it by 15 to get pixels, so 640 * 15
// stands for 640 pixels.
struct FakePictureBox : ViewPictureBox {
  FakePictureBox(double w, double h) : w_(w), h_(h) {}
  double Width() const override { return w_; }
  double Height() const override { return h_; }
  double w_, h_;
};

// Keeps the last maximum it was given. The start value is one that no test expects, so a call that
// never came is noticed.
struct FakeScrollBar : ViewScrollBar {
  void Max(int32_t v) override { max = v; }
  int32_t max = 12345;
};

TEST(Layer5Model, NewViewDefaults) {
  ViewFixture f;
  clsLayer5& v = f.view;
  EXPECT_TRUE(v.Visible());
  EXPECT_EQ(v.CursorColor(), 255);
  EXPECT_EQ(v.SelectColor(), 16711680);
  EXPECT_EQ(v.GridColor(), 16777215);
  EXPECT_EQ(v.CharCursorColor(), 65535);
  EXPECT_EQ(v.CharCursorAlreadyColor(), 255);
  EXPECT_EQ(v.NormalCursorWidth(), 3);
  EXPECT_EQ(v.RunningMode(), 1);
  EXPECT_EQ(v.CharMark(), -1);
  // The cursor's character starts at 0, although the mark above it starts at -1 for none.
  EXPECT_EQ(v.CharCursorChar(), 0);
  EXPECT_FALSE(v.VisibleGrid());
  EXPECT_FALSE(v.Night());
  EXPECT_EQ(v.LightningStrengh(), 0);
  EXPECT_EQ(v.MapBackImage(), "");
  EXPECT_EQ(v.BltedCharacters(), std::vector<int16_t>{-1});
  EXPECT_EQ(v.vID(), "타일");
}

TEST(Layer5Model, TileTablesCutTheSheetRowByRow) {
  ViewFixture f(100, 70);  // 3 tiles a row, 2 rows; the partial tiles are not used
  EXPECT_EQ(f.view.GetTileWidth(), 32);
  // Number 0 is no tile and gives -1, which keeps it apart from the 0 returned for numbers outside
  // the tables.
  EXPECT_EQ(f.view.GetTileImageX(0), -1);
  EXPECT_EQ(f.view.GetTileImageY(0), -1);
  EXPECT_EQ(f.view.GetTileImageX(3), 64);
  EXPECT_EQ(f.view.GetTileImageY(3), 0);
  // Numbers count from 1: tile 4 has offset 3, so with 3 tiles a row it is column 0 of row 1, at
  // pixel (0, 32).
  EXPECT_EQ(f.view.GetTileImageX(4), 0);
  EXPECT_EQ(f.view.GetTileImageY(4), 32);
  EXPECT_EQ(f.view.GetTileImageX(6), 64);
  EXPECT_EQ(f.view.GetTileImageY(6), 32);
  EXPECT_EQ(f.view.GetTileImageX(7), 0);  // outside the tables
  EXPECT_EQ(f.view.GetTileImageY(-1), 0);
}

TEST(Layer5Model, DragSizeAlsoSetsTheOriginal) {
  ViewFixture f;
  f.view.DragWidth(3);
  f.view.DragHeight(2);
  EXPECT_EQ(f.view.OriginalDragWidth(), 3);
  EXPECT_EQ(f.view.OriginalDragHeight(), 2);
}

TEST(Layer5Model, GeometryFollowsTheScrollPosition) {
  struct Case {
    int16_t map_w, map_h;
    uint8_t running_mode;
    int32_t print_x, print_y;
    int32_t draw_x, draw_y, draw_w, draw_h;
  } cases[] = {
      {100, 100, 1, 0, 0, 0, 0, 23, 18},
      {100, 100, 0, 0, 0, 0, 0, 22, 17},
      {100, 100, 1, 31, 0, 0, 0, 23, 18},
      {100, 100, 1, 70, 64, 1, 1, 23, 18},
      {100, 100, 1, 32, 100, 0, 2, 23, 18},
      {20, 15, 1, 0, 0, 0, 0, 20, 15},
      {20, 15, 0, 0, 0, 0, 0, 20, 15},
  };
  // The range starts one tile before the scrolled one, but not below 0: 70 / 32 is 2 and gives 1,
  // while 31 / 32 is 0 and stays 0. Its width is 640 / 32 = 20 tiles plus 3, or plus 2 in running
  // mode 0. A small map limits it to its own size.
  for (const Case& c : cases) {
    ViewFixture f;
    f.view.RunningMode(c.running_mode);
    f.view.MakeEmptyTiles(c.map_w, c.map_h);
    f.view.SetPrintX(c.print_x);
    f.view.SetPrintY(c.print_y);
    f.view.RefreshPrintXY();
    SCOPED_TRACE(::testing::Message() << c.map_w << "x" << c.map_h << " @" << c.print_x << "," << c.print_y);
    EXPECT_EQ(f.view.GetPrintWidth(), 640);
    EXPECT_EQ(f.view.GetPrintHeight(), 480);
    EXPECT_EQ(f.view.GetDrawX(), c.draw_x);
    EXPECT_EQ(f.view.GetDrawY(), c.draw_y);
    EXPECT_EQ(f.view.GetDrawWidth(), c.draw_w);
    EXPECT_EQ(f.view.GetDrawHeight(), c.draw_h);
  }
}

TEST(Layer5Model, VisibleSurfaceCoversTheDrawnTiles) {
  ViewFixture f;
  f.view.MakeEmptyTiles(100, 100);
  // The surface is larger than the 640 x 480 view, because it holds the extra tiles around the
  // edge too.
  EXPECT_EQ(f.view.GetVisibleSurface().Width(), 23 * 32);
  EXPECT_EQ(f.view.GetVisibleSurface().Height(), 18 * 32);
  // Making a smaller map must also shrink the surface, here to 320 x 160.
  f.view.MakeEmptyTiles(10, 5);
  EXPECT_EQ(f.view.GetVisibleSurface().Width(), 10 * 32);
  EXPECT_EQ(f.view.GetVisibleSurface().Height(), 5 * 32);
}

TEST(Layer5Model, PictureBoxSizeAndScrollRanges) {
  // Bound controls outlive the view that listens to them.
  FakePictureBox box(640 * 15, 480 * 15);
  FakeScrollBar hs, vs;
  ViewFixture f;
  // Binds the controls to a view that the fixture has already set up. The sheet is passed as a
  // surface, so the file name can stay empty.
  f.view.Initialize("", &box, nullptr, &hs, &vs, 32, "타일", &f.sheet);
  EXPECT_EQ(f.view.HS(), &hs);
  EXPECT_EQ(f.view.VS(), &vs);
  f.view.MakeEmptyTiles(100, 50);
  EXPECT_EQ(f.view.GetPrintWidth(), 640);
  EXPECT_EQ(f.view.GetPrintHeight(), 480);
  // The range is the map size less the visible size: 3200 - 640 = 2560 across and 1600 - 480 =
  // 1120 down.
  EXPECT_EQ(hs.max, 3200 - 640);
  EXPECT_EQ(vs.max, 1600 - 480);
  // A box larger than the map gives a negative range, handed on as it is.
  f.view.MakeEmptyTiles(10, 10);
  EXPECT_EQ(hs.max, 320 - 640);
  EXPECT_EQ(vs.max, 320 - 480);
}

TEST(Layer5Model, DestinationSurfaceGivesTheClipSize) {
  ViewFixture f;
  clsDirectDraw dest;
  InitializeSurfaceArgs blank;
  blank.Width = 400;
  blank.Height = 300;
  // The surface needs its size before it is handed over, since with no picture box the clip size
  // comes from it.
  ASSERT_TRUE(dest.InitializeSurface(&f.dd, blank));
  f.view.Initialize("", nullptr, &dest, nullptr, nullptr, 32, "타일", &f.sheet);
  EXPECT_EQ(f.view.ClipWidth(), 400);
  EXPECT_EQ(f.view.ClipHeight(), 300);
  f.view.MakeEmptyTiles(50, 50);
  EXPECT_EQ(f.view.GetPrintWidth(), 400);
}

TEST(Layer5Model, GetCharReportsTheOccupant) {
  ViewFixture f;
  f.view.MakeEmptyTiles(10, 10);
  std::vector<StandIn> chars;
  // Only the last of the six is visible. It stands at x = 25 and keeps its number 5, and the
  // hidden one at 0 leaves its cell free.
  for (int i = 0; i < 6; ++i) chars.emplace_back(i * 5, 0, 1, 1, i == 5);
  // Pointers are taken in a second loop because emplace_back may move the earlier elements.
  std::vector<GridOccupant*> ptrs;
  for (auto& c : chars) ptrs.push_back(&c);
  f.view.SetBindingCharacters(6, ptrs);
  EXPECT_EQ(f.view.GetChar(25, 0), 5);
  EXPECT_EQ(f.view.GetChar(0, 0), -1);
}

TEST(Layer5Model, SheetsLoadFromFilesAndTheProgramFolder) {
  TempDir dir;
  // 96 x 64 pixels make 3 x 2 tiles, so tile 6 is the last one and starts at x = 64.
  std::vector<uint8_t> pixels(96 * 64, 0);
  dir.Write("MapChips.bmp", gfx::WriteBmp8(96, 64, pixels, gfx::PaletteEntries{}));
  dir.Write("intrface.bmp", gfx::WriteBmp8(80, 16, std::vector<uint8_t>(80 * 16), gfx::PaletteEntries{}));

  ViewFixture f;
  // A second view is needed because the program folder is given at construction. The interface
  // sheet is looked up there, while the tile sheet comes with its full path.
  clsLayer5 view(f.host, dir.Path());
  view.Initialize((dir / "MapChips.bmp").string(), nullptr, nullptr, nullptr, nullptr, 32, "타일");
  EXPECT_EQ(view.GetTileImageSurface().Width(), 96);
  EXPECT_EQ(view.GetTileImageX(6), 64);
  // An empty list of boxes means that both pictures were found.
  EXPECT_TRUE(f.boxes.Shown().empty());
}

TEST(Layer5Model, MissingInterfaceSheetIsAMissingPicture) {
  TempDir dir;  // a program folder without "intrface.bmp"
  ViewFixture f;
  clsLayer5 view(f.host, dir.Path());
  f.boxes.Expect(ui::MsgAnswer::Ok);
  // The tile sheet is handed in ready-made, so the interface sheet is the one file that can be
  // missing.
  EXPECT_THROW(view.Initialize("", nullptr, nullptr, nullptr, nullptr, 32, "타일", &f.sheet),
               sys::ProgramEnd);
  ASSERT_EQ(f.boxes.Shown().size(), 1u);
  EXPECT_EQ(f.boxes.Shown()[0].text, "파일이 없습니다 : " + (dir / "intrface.bmp").string());
  EXPECT_EQ(f.boxes.Shown()[0].icon, ui::MsgIcon::Critical);
}

TEST(Layer5Model, ScrollingAndBackgroundProperties) {
  ViewFixture f;
  f.view.HScroll(3);
  f.view.VScroll(-2);
  EXPECT_EQ(f.view.HScroll(), 3);
  // A negative scroll step is kept with its sign.
  EXPECT_EQ(f.view.VScroll(), -2);
  TempDir dir;
  dir.Write("back.bmp", gfx::WriteBmp8(64, 48, std::vector<uint8_t>(64 * 48), gfx::PaletteEntries{}));
  f.view.MapBackImage((dir / "back.bmp").string());
  EXPECT_EQ(f.view.MapBackImage(), (dir / "back.bmp").string());
  // An empty name removes the picture. It must not be treated as a missing file, which would have
  // shown a box.
  f.view.MapBackImage("");
  EXPECT_EQ(f.view.MapBackImage(), "");
  EXPECT_TRUE(f.boxes.Shown().empty());
}

}  // namespace
}  // namespace velna
