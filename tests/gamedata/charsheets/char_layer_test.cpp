/*
 * Writes nine character sheets into a temporary game folder, runs LoadCharacterImages on them and
 * inspects the picker layer it builds on the thumbnail sheet. The layer's options, grid size and
 * cell numbers are checked together, since the picker depends on all of them.
 */
#include "gamedata/charsheets/char_layer.h"

#include <gtest/gtest.h>

#include "engine/characters/cls_characters.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/host.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/gfx/bmp.h"
#include "platform/ui/message_box.h"
#include "tests/support/temp_dir.h"

namespace velna {
namespace {

class CharLayerTest : public ::testing::Test {
 protected:
  CharLayerTest() {
    host.DirectDraw = &dd;
    host.MessageBoxes = &boxes;
    host.ColorKey = 0x00FF00;
  }

  void WriteBitmap(const std::string& name, int32_t w, int32_t h) {
    std::vector<uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h), 1);
    dir.Write(name, gfx::WriteBmp8(w, h, rows, gfx::PaletteEntries{}));
  }

  // Members are built in declaration order, so boxes and fonts must stand before dd, whose
  // constructor takes both.
  ui::ScriptedMessageBoxes boxes;
  gfx::FontSystem fonts;
  DirectDrawObject dd{boxes, fonts};
  Host host;
  testsupport::TempDir dir;
  ui::TestPictureBox picChars{512, 256};
  ui::ScrollBar vsChars;
};

TEST_F(CharLayerTest, ThePickerShowsOneTilePerSheet) {
  // Nine sheets are one more than a row of eight 64-pixel tiles holds, which forces a second row.
  for (int i = 0; i < 9; ++i) WriteBitmap("chars/c" + std::to_string(i) + ".bmp", 1024, 64);
  WriteBitmap("intrface.bmp", 96, 32);
  fs::GameFolder game(dir.Path());
  CharacterSheets sheets;
  LoadCharacterImages(host, game, sheets, &picChars, &vsChars);

  EXPECT_EQ(host.CharImageSurfaces.size(), 9u);
  ASSERT_TRUE(sheets.CharLayer);
  clsLayer5& layer = *sheets.CharLayer;
  EXPECT_EQ(layer.vID(), "챠 레이어");
  EXPECT_TRUE(layer.Visible());
  EXPECT_TRUE(layer.VisibleSelCursor());
  EXPECT_FALSE(layer.VisibleOnCursor());
  EXPECT_TRUE(layer.UseKeyboardSelect());
  EXPECT_EQ(layer.SelectColor(), 255);
  EXPECT_EQ(layer.CursorColor(), 255);
  EXPECT_EQ(layer.DragAllow(), 255);
  EXPECT_EQ(layer.TileWidth(), 64);
  EXPECT_EQ(&layer.GetTileImageSurface(), sheets.ThumbnailSheet.get());
  EXPECT_EQ(layer.VS(), &vsChars);
  EXPECT_EQ(layer.WidthNumber(), 8);
  EXPECT_EQ(layer.HeightNumber(), 2);
  // The ninth sheet has index 8, so it lands in column 0 of row 1 and its cell holds 9.
  EXPECT_EQ(layer.GetLayer1(0, 1), 9);  // cell number n + 1 is sheet n
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace velna
