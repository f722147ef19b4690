// The small services many windows call: the main caption, the layer lists, the position
// labels, the item icon list and the map-chip sheet.
#include <gtest/gtest.h>

#include "editor/shell/map_chip_info.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "tests/editor/editor_fixture.h"

namespace velna::editor {
namespace {

// Each test gets its own editor, started in full before the test body runs, so sheets, lists and
// labels hold their start-up state. `s()` reads the state through the context, and the services
// under test change that same state.
struct SharedServices : ::testing::Test {
  SharedServices() { h.Start(); }
  EditorState& s() { return h.ctx->State; }
  testing::EditorHarness h;
};

// Until a map is open both arguments are dropped. With a map name but no title the caption shows
// the two arguments alone; with a title, the title leads and the file name joins the last bracket.
// The argument is put in parentheses as it comes, so "(Busy)" ends up as "((Busy))".
TEST_F(SharedServices, MainCaption) {
  SetMainCaption(*h.ctx, "맵 디자인", "Map");
  EXPECT_EQ(h.Main().Caption(), "Kestrovane Games Velna");
  s().MapOpenAtActivate = true;
  s().CurrentMapName = "a.map";
  SetMainCaption(*h.ctx, "NPC 배치", "Character");
  EXPECT_EQ(h.Main().Caption(), "Kestrovane Games Velna [NPC 배치] - (Character)");
  s().CurrentMapTitle = "마을";
  SetMainCaption(*h.ctx, "맵 크기 변경", "(Busy)");
  EXPECT_EQ(h.Main().Caption(), "마을 - Kestrovane Games Velna [맵 크기 변경] - [a.map ((Busy))]");
  EXPECT_GE(h.doubles.Desktop.pumps, 2) << "waiting events run first";
}

TEST_F(SharedServices, LayerListRows) {
  // Code, its row in the layer list, its row with the primary flag; -1 means no row. Code 4 is row
  // 6 or row 8, code 255 has a row only with the flag, codes 5 and 6 only without it.
  const std::tuple<uint8_t, int32_t, int32_t> rows[] = {
      {255, -1, 0}, {0, 0, 2}, {1, 2, 4}, {2, 3, 5}, {3, 4, 6}, {4, 6, 8}, {5, 8, -1}, {6, 9, -1}, {7, -1, -1}};
  for (const auto& [code, layer_row, primary_row] : rows) {
    EXPECT_EQ(LayerComboRow(code, false), layer_row) << int(code);
    EXPECT_EQ(LayerComboRow(code, true), primary_row) << int(code);
  }
  frmMain& f = h.Main();
  // Starts from a real row, so that a -1 passed on to the list would show as a lost selection.
  f.cmbCurrentLayer.ListIndex(3);
  SelectLayerInCombo(*h.ctx, 255, nullptr, false);
  EXPECT_EQ(f.cmbCurrentLayer.ListIndex(), 3) << "a code without a row leaves the list";
  SelectLayerInCombo(*h.ctx, 6, nullptr, false);
  EXPECT_EQ(f.cmbCurrentLayer.ListIndex(), 9);
  EXPECT_EQ(s().CurrentLayer, 6) << "the list's own click applies the row";
}

TEST_F(SharedServices, CursorPositionLabels) {
  frmMain& f = h.Main();
  clsLayer5& map = s().MapLayer();
  map.CursorOnX(4);
  map.CursorOnY(5);
  s().Engine.Characters[0]->X(30);
  // The dash marks a label nobody wrote: code 255 must leave both, code 2 only the character's.
  f.lblCursor.Caption("-");
  f.lblDummyChar.Caption("-");
  ShowCursorPosition(*h.ctx, 255);
  EXPECT_EQ(f.lblCursor.Caption(), "-");
  EXPECT_EQ(f.lblDummyChar.Caption(), "-");
  ShowCursorPosition(*h.ctx, 2);
  EXPECT_EQ(f.lblCursor.Caption(), "4, 5");
  EXPECT_EQ(f.lblDummyChar.Caption(), "-");
  ShowCursorPosition(*h.ctx, 1);
  EXPECT_EQ(f.lblDummyChar.Caption(), "30, 10");
  // The two flags are tried one at a time, since each adds its own mark to the position.
  map.VisibleLayer5(true);
  ShowCursorPosition(*h.ctx, 0);
  EXPECT_EQ(f.lblCursor.Caption(), "0, 0 α");
  map.VisibleLayer5(false);
  map.VisibleCharLayer(true);
  ShowCursorPosition(*h.ctx, 0);
  EXPECT_EQ(f.lblCursor.Caption(), "0, 0 ‡");
}

TEST_F(SharedServices, TileImageListHoldsOnePicturePerIcon) {
  ImageList images;
  FillTileImageList(*h.ctx, images);
  ASSERT_EQ(images.size(), 8u);
  const gfx::Surface& sheet = *s().ItemIconLayer().GetTileImageSurface().Surface();
  // Four icons a row: icon 6 is the second of the second row.
  EXPECT_EQ(images[5]->GetPixel(3, 4), sheet.GetPixel(16 + 3, 16 + 4));
  // Neighbouring icons must differ, or a list filled with one repeated picture could pass the
  // check above.
  EXPECT_NE(images[5]->GetPixel(3, 4), images[4]->GetPixel(3, 4));
  EXPECT_EQ(images[5]->Width(), 16);
}

TEST_F(SharedServices, PlainMapFileNames) {
  for (const char* ok : {"a.Map", "마을 1.map", "x"}) EXPECT_TRUE(IsPlainMapFileName(ok)) << ok;
  // The last two are a lone surrogate written as UTF-8 bytes and a character beyond the 16-bit
  // range.
  for (const char* bad : {"", ".", "..", "a/b.map", "a\\b.map", "c:a.map", "a*.map", "a?.map", "a\"b", "<a>", "a|b",
                          "tab\t.map", "\xED\xB2\x80.map", "😀.map"})
    EXPECT_FALSE(IsPlainMapFileName(bad)) << bad;
}

TEST_F(SharedServices, MapChipSheetSwitchesOnlyWhenAnotherSheetIsNamed) {
  // 64 by 64 pixels makes four tiles of 32, two a row. Tiles count from 1, so tile 4 is the second
  // of the second row and starts at x 32.
  testing::WriteSheet(h.dir, "forest.bmp", 64, 64);
  clsDirectDraw& sheet = s().MapChipSheet();
  const auto first = sheet.Surface();
  EXPECT_TRUE(PrepareMapChipBitmap(*h.ctx, "mapchips.BMP   ", false));
  EXPECT_EQ(sheet.Surface(), first) << "the start-up sheet by another spelling";
  EXPECT_TRUE(PrepareMapChipBitmap(*h.ctx, "Forest.BMP", false));
  // The name is kept as it was asked for, except that its extension becomes lower case.
  EXPECT_EQ(s().LoadedMapChipFile, "Forest.bmp");
  EXPECT_EQ(s().MapChipLayer().TilesNumber(), 4);
  EXPECT_EQ(s().MapLayer().GetTileImageX(4), 32) << "the map view's tiles follow the new sheet";
  const auto second = sheet.Surface();
  EXPECT_TRUE(PrepareMapChipBitmap(*h.ctx, "FOREST.bmp", false));
  EXPECT_EQ(sheet.Surface(), second);
  EXPECT_TRUE(PrepareMapChipBitmap(*h.ctx, "forest.bmp", true));
  EXPECT_NE(sheet.Surface(), second) << "forced: loaded again";
  // A name without an extension selects the start-up sheet, and so replaces the forest sheet and
  // its tile count.
  EXPECT_TRUE(PrepareMapChipBitmap(*h.ctx, "no extension", false));
  EXPECT_EQ(s().LoadedMapChipFile, "mapchips.bmp");
  EXPECT_EQ(s().MapChipLayer().TilesNumber(), 32);
}

TEST_F(SharedServices, MissingSheetGetsABoxAndTheSheetInUseStays) {
  const auto before = s().MapChipSheet().Surface();
  for (const char* name : {"nothere.bmp", "..\\mapchips.bmp"}) {
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_FALSE(PrepareMapChipBitmap(*h.ctx, name, false)) << name;
    EXPECT_EQ(h.doubles.Boxes.Shown().back().icon, ui::MsgIcon::Exclamation);
  }
  // The file exists and begins with a bitmap's two letters, so the refusal has to come from
  // reading its contents.
  h.dir.Write("broken.bmp", "BM not really");
  h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_FALSE(PrepareMapChipBitmap(*h.ctx, "broken.bmp", false));
  // A failed load must leave both the picture and the tile count of 32 that belongs to it.
  EXPECT_EQ(s().MapChipSheet().Surface(), before);
  EXPECT_EQ(s().LoadedMapChipFile, "");
  EXPECT_EQ(s().MapChipLayer().TilesNumber(), 32);
}

}  // namespace
}  // namespace velna::editor
